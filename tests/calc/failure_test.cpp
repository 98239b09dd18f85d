// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/failure.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

#include "calc/commands.h"
#include "calc/number/errors.h"

namespace ionetta {
namespace {

FailureReport reportOf(const std::function<void()>& raise, std::string_view outOfMemoryText) {
    try {
        raise();
    } catch (...) {
        return describeCurrentFailure(outOfMemoryText);
    }
    ADD_FAILURE() << "nothing was raised";
    return {};
}

// Every front end's failure as the user reads it; the two texts for memory running
// out are the window's and the page's ("Out of memory."), and ionetta-cli's ("Not
// enough memory.").
TEST(FailureTest, EachFailureHasItsText) {
    struct Case {
        const char* name;
        std::function<void()> raise;
        std::string_view outOfMemoryText;
        FailureReport expected;
    };
    const Case cases[] = {
        {"memory running out, in the window's words",
         [] { throw std::bad_alloc(); },
         outOfMemoryMessage,
         {"Out of memory.", {}, false}},
        {"memory running out, in ionetta-cli's words",
         [] { throw std::bad_alloc(); },
         notEnoughMemoryMessage,
         {"Not enough memory.", {}, false}},
        {"a field text that is no number names its field",
         [] { throw FieldConversionError(ConversionError("x1"), Field::Radius); },
         outOfMemoryMessage,
         {"'x1' is not a valid number.", Field::Radius, false}},
        {"the program's error, with its full stop",
         [] { throw OverflowError(); },
         outOfMemoryMessage,
         {"Floating-point overflow.", {}, false}},
        {"a message that ends in a full stop keeps it alone",
         [] { throw std::runtime_error("Stopped."); },
         outOfMemoryMessage,
         {"Stopped.", {}, false}},
        {"a cancel the user asked for is no failure",
         [] { throw SweepCancelledError(); },
         outOfMemoryMessage,
         {"", {}, true}},
        {"something that is no exception",
         [] { throw 42; },
         outOfMemoryMessage,
         {"Unknown error.", {}, false}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const FailureReport report = reportOf(test.raise, test.outOfMemoryText);
        EXPECT_EQ(report.text, test.expected.text);
        EXPECT_EQ(report.field, test.expected.field);
        EXPECT_EQ(report.cancelled, test.expected.cancelled);
    }
}

}  // namespace
}  // namespace ionetta
