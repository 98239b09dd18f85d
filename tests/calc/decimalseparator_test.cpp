// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/number/decimalseparator.h"

#include <gtest/gtest.h>

#include <string_view>

namespace ionetta {
namespace {

TEST(DecimalSeparator, FollowsTheLocalesPointWhenItCanBeOne) {
    struct Case {
        const char* name;
        std::string_view localePoint;
        char expected;
    };
    const Case cases[] = {
        {"full stop (C, English)", ".", '.'},
        {"comma (German, French)", ",", ','},
        {"other punctuation", "'", '\''},
        {"Arabic decimal separator, two bytes in UTF-8 (Pashto)", "\xd9\xab", '.'},
        {"one byte beyond ASCII (a Latin-1 middle dot)", "\xb7", '.'},
        {"empty", "", '.'},
        {"two ASCII characters", ",,", '.'},
        {"digit", "0", '.'},
        {"letter of the exponent", "E", '.'},
        {"minus sign", "-", '.'},
        {"blank", " ", '.'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decimalSeparatorFor(c.localePoint), c.expected);
    }
}

TEST(DecimalSeparator, IsOneAsciiCharacterNoNumberTextHoldsOtherwise) {
    for (const char accepted : {'.', ',', '\'', '/', ':', ';', '_', '~', '!', '#'}) {
        SCOPED_TRACE(accepted);
        EXPECT_TRUE(canBeDecimalSeparator(accepted));
    }
    for (const char refused :
         {'0', '9', '+', '-', 'e', 'E', 'x', 'Z', ' ', '\t', '\n', '\0', '\x7f', '\x80', '\xff'}) {
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(refused)));
        EXPECT_FALSE(canBeDecimalSeparator(refused));
    }
}

}  // namespace
}  // namespace ionetta
