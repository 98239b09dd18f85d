// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/number/fixedtext.h"

#include <gtest/gtest.h>

#include "calc/number/extended.h"

namespace ionetta {
namespace {

// Every decimal kept and never E notation, from the program's own rounding.
TEST(FixedDecimalsText, AllDecimalsInFixedNotation) {
    struct Case {
        double value;
        int decimals;
        char separator;
        const char* text;
    };
    const Case cases[] = {
        {0.045, 8, '.', "0.04500000"},
        {0.01, 8, ',', "0,01000000"},
        {0.00001, 8, '.', "0.00001000"},      // the number writer gives 1E-5
        {0.000000005, 8, '.', "0.00000001"},  // the extended product lies above the tie
        {0.001953125, 8, '.', "0.00195312"},  // an exact tie goes to the even neighbour
        {0, 8, '.', "0.00000000"},
        {12.5, 4, '.', "12.5000"},
        {0.521, 4, '.', "0.5210"},
        {-0.04, 4, '.', "-0.0400"},
        {6, 1, ',', "6,0"},
        {3, 0, '.', "3"},
    };
    useProgramEnvironment();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(writeFixedDecimalsText(roundToDecimals(c.value, c.decimals), c.separator),
                  c.text);
    }
}

}  // namespace
}  // namespace ionetta
