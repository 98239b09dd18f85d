// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/number/numberwriting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "calc/number/errors.h"

namespace ionetta {
namespace {
struct WriteCase {
    const char* name;
    double value;
    const char* expected;
};

TEST(WriteNumberText, GeneralFormatWith15Digits) {
    const WriteCase cases[] = {
        {"zero", 0.0, "0"},
        {"negative zero", -0.0, "0"},
        {"one", 1.0, "1"},
        {"four decimals", 0.7696, "0.7696"},
        {"smallest fixed", 0.0001, "0.0001"},
        {"largest scientific below", 0.00005, "5E-5"},
        {"thousandth", 0.001, "0.001"},
        {"nearest double of 0.003", 0.003, "0.003"},
        {"fraction", 12.5, "12.5"},
        {"negative", -0.5, "-0.5"},
        {"largest fixed", 999999999999999.0, "999999999999999"},
        {"smallest scientific above", 1e15, "1E15"},
        {"tiny", 1e-10, "1E-10"},
        {"eight decimals", 1e-8, "1E-8"},
        {"15 digits kept", 1.0 / 3.0, "0.333333333333333"},
        {"16th digit rounds up", 2.0 / 3.0, "0.666666666666667"},
        {"carry into a new digit", 0.9999999999999999, "1"},
        {"sum with binary error", 0.1 + 0.2, "0.3"},
        {"whole number with zeros", 1234500.0, "1234500"},
        {"largest double", 1.7976931348623157e308, "1.79769313486232E308"},
        {"smallest denormal", 4.9406564584124654e-324, "4.94065645841247E-324"},
        {"negative scientific", -2.5e-7, "-2.5E-7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(writeNumberText(c.value, '.'), c.expected);
    }
}

TEST(WriteNumberText, UsesTheGivenSeparator) {
    EXPECT_EQ(writeNumberText(0.7696, ','), "0,7696");
    EXPECT_EQ(writeNumberText(0.00005, ','), "5E-5");
    EXPECT_EQ(writeNumberText(-1.25e-20, ','), "-1,25E-20");
}

TEST(WriteNumberText, TextReadsBackToTheSameText) {
    for (double value : {0.7696, 1e-8, 0.00195312, 123.456, 6.02214076e23, 1.0 / 7.0}) {
        SCOPED_TRACE(value);
        const std::string text = writeNumberText(value, '.');
        EXPECT_EQ(writeNumberText(readNumberText(text, '.'), '.'), text);
    }
}

struct RoundCase {
    const char* name;
    double value;
    int decimals;
    const char* expected;
};

TEST(FixedDecimalRounding, GoesHalfEvenOnTheExtendedProduct) {
    const RoundCase cases[] = {
        {"exact tie down to even", 0.03125, 4, "0.0312"},
        {"exact tie up to even", 0.09375, 4, "0.0938"},
        // The extended product of the double nearest 0.00025 lies just above 2.5;
        // a double product would be the tie and give 0.0002.
        {"extended product above the tie", 0.00025, 4, "0.0003"},
        {"eight decimals above the tie", 0.000000005, 8, "1E-8"},
        {"eight decimals exact tie", 0.001953125, 8, "0.00195312"},
        {"negative", -0.76956, 4, "-0.7696"},
        {"negative rounds to zero", -0.00004, 4, "0"},
        {"coefficient", 0.769582056336497, 4, "0.7696"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(writeNumberText(roundToDecimals(c.value, c.decimals).value(), '.'), c.expected);
    }
}

// The sweep writes rounded values from their digits; the text must be the one the
// general writer gives for the stored double.
TEST(FixedDecimalRounding, TextFromTheDigitsEqualsTheTextOfTheDouble) {
    std::mt19937_64 random(20261215);
    std::vector<std::int64_t> units;
    for (std::int64_t n = -2000; n <= 3'000'000; ++n) {
        units.push_back(n);
    }
    for (int i = 0; i < 300'000; ++i) {
        const auto digits = static_cast<std::int64_t>(random() % 1'000'000'000'000'000);
        units.push_back(i % 2 ? digits : -digits);
        units.push_back(digits / static_cast<std::int64_t>(random() % 1'000'000 + 1));
    }
    for (std::int64_t n : {999'999'999'999'999LL, 1'000'000'000'000'000LL,
                           4'611'686'018'427'387'904LL, -9'223'372'036'854'775'807LL}) {
        units.push_back(n);
    }
    NumberText fromDigits;
    NumberText fromDouble;
    for (int decimals : {4, 8}) {
        for (std::int64_t n : units) {
            const RoundedValue rounded{n, decimals};
            writeNumberText(rounded, '.', fromDigits);
            writeNumberText(rounded.value(), '.', fromDouble);
            ASSERT_EQ(fromDigits.view(), fromDouble.view()) << n << " units of 1e-" << decimals;
        }
    }
}

// 2^63 units is 922337203685477.5808 at four decimals and 92233720368.54775808 at
// eight: a result past that is named with its value, one beyond the range of
// numbers or none as such.
TEST(FixedDecimalRounding, AResultThatCannotBeShownIsNamed) {
    struct Case {
        double value;
        int decimals;
        char separator;
        const char* message;
    };
    const Case cases[] = {
        {1e15, 4, '.',
         "the activity coefficient of Na+, 1E15, is too large to show with four "
         "decimals"},
        {-922337203685478, 4, '.',
         "the activity coefficient of Na+, -922337203685478, is too "
         "large to show with four decimals"},
        {9.3e10, 8, ',',
         "the activity coefficient of Na+, 93000000000, is too large to show "
         "with eight decimals"},
        {1.5e11, 8, ',',
         "the activity coefficient of Na+, 150000000000, is too large to show "
         "with eight decimals"},
        {HUGE_VAL, 4, '.', "the activity coefficient of Na+ lies beyond the range of numbers"},
        {-HUGE_VAL, 8, '.', "the activity coefficient of Na+ lies beyond the range of numbers"},
        {NAN, 4, '.', "the activity coefficient of Na+ is no number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            roundForShowing(c.value, c.decimals, "the activity coefficient of Na+", c.separator);
            ADD_FAILURE() << "no error";
        } catch (const ResultRangeError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
    EXPECT_EQ(roundForShowing(922337203685477, 4, "x", '.').units, 9223372036854770000);
    EXPECT_EQ(roundForShowing(92233720368.5, 8, "x", '.').units, 9223372036850000000);
    EXPECT_EQ(roundForShowing(-0.00004, 4, "x", '.').units, 0);
}

TEST(FixedDecimalRounding, ProductsOutsideTheIntegerRangeAreInvalid) {
    EXPECT_THROW(roundTo4Decimals(1e15), InvalidOperationError);
    EXPECT_THROW(roundToDecimals(-1e11, 8), InvalidOperationError);
    EXPECT_NO_THROW(roundTo4Decimals(9e14));
    EXPECT_THROW(roundHalfEven(0x1p63_ext), InvalidOperationError);
    EXPECT_EQ(roundHalfEven(-0x1p63_ext), INT64_MIN);
    EXPECT_EQ(roundHalfEven(2.5_ext), 2);
    EXPECT_EQ(roundHalfEven(-3.5_ext), -4);
}

}  // namespace
}  // namespace ionetta
