// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// session/: what a front end that is not Qt binds (the web page's Worker today): the
// calculator state and its commands behind a narrow API, sweeps, saves and copies in
// slices so that the front end can read a Cancel between them, every failure turned
// into the error box's text, and the records the front end is handed. It knows no
// binding (no emscripten, no Qt): web/core.cpp binds it for the page.

#include <string>

#include "calc/failure.h"
#include "calc/state.h"

namespace ionetta::session {

// What a command leaves for the front end: the error box's text (empty after
// success) and, for a text that could not be read, the name of the field to take
// the user to.
struct Outcome {
    std::string error;
    std::string field;
};

// Runs `command`; its failure becomes the Outcome by the core's one rule.
template <typename Command>
Outcome runCommand(Command&& command) {
    try {
        command();
        return {};
    } catch (...) {
        const FailureReport failure = describeCurrentFailure(outOfMemoryMessage);
        return {failure.text, failure.field ? std::string(fieldName(*failure.field)) : ""};
    }
}

}  // namespace ionetta::session
