// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one rule by which a command's failure becomes what the user is told: every
// front end (the window's command guard, ionetta-cli, the page's session) catches
// whatever a command raised and asks describeCurrentFailure for the error report's
// text and the field to take the user to. Each front end keeps its own words for
// memory running out, named here.

#include <optional>
#include <string>
#include <string_view>

#include "calc/state.h"

namespace ionetta {

// What the window and the web page report when memory runs out.
inline constexpr std::string_view outOfMemoryMessage = "Out of memory";
// What ionetta-cli reports when memory runs out.
inline constexpr std::string_view notEnoughMemoryMessage = "Not enough memory";
// A failure that is none of the program's nor the standard library's.
inline constexpr std::string_view unknownFailureMessage = "Unknown error";

struct FailureReport {
    // The error report's text, reportText's full stop included.
    std::string text;
    // The field whose text could not be read, for the user to retype.
    std::optional<Field> field;
    // A command the user stopped (SweepCancelledError): no failure to report.
    bool cancelled = false;
};

// The exception being handled, as the user is told of it; for use inside a catch
// block. `outOfMemoryText` is the front end's words for std::bad_alloc.
FailureReport describeCurrentFailure(std::string_view outOfMemoryText = outOfMemoryMessage);

}  // namespace ionetta
