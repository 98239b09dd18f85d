// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/number/numberreading.h"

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
#include "calc/number/numberwriting.h"

namespace ionetta {
namespace {

struct ReadCase {
    const char* name;
    const char* text;
    double expected;
};

TEST(ReadNumberText, AcceptsNumberTexts) {
    const ReadCase cases[] = {
        {"plain", "0.5092", 0.5092},
        {"blanks around", "   0.5092  ", 0.5092},
        {"plus sign", "+4.0", 4.0},
        {"minus sign", "-2", -2.0},
        {"digit and separator", "5.", 5.0},
        {"separator and digit", ".5", 0.5},
        {"lone separator", ".", 0.0},
        {"lone separator with exponent", ".e5", 0.0},
        {"exponent without digits", "1e", 1.0},
        {"exponent sign without digits", "1e+", 1.0},
        {"negative exponent sign without digits", "1e-", 1.0},
        {"negative exponent", "2E-3", 0.002},
        {"fraction and exponent", "1.5e3", 1500.0},
        {"exponent with leading zeros", "1e0000000000002", 100.0},
        {"below the double range", "1e-400", 0.0},
        {"many leading zeros", "0000000000000000000000000.25", 0.25},
        // Formed in extended precision and stored again, this text lands one unit
        // in the last place above the nearest double.
        {"double rounding", "0.152878", 0x1.391819d2391d6p-3},
        {"nearest double", "0.001", 0.001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readNumberText(c.text, '.'), c.expected);
    }
}

TEST(ReadNumberText, KeepsTheSignOfZero) {
    EXPECT_TRUE(std::signbit(readNumberText("-.", '.')));
    EXPECT_TRUE(std::signbit(readNumberText("-0", '.')));
    EXPECT_FALSE(std::signbit(readNumberText("0", '.')));
}

TEST(ReadNumberText, RejectsTextsThatAreNoNumber) {
    const char*
        cases[] =
            {
                "",     " ",     "abc", "0.5092a", "1,000",  "\t1",    "1\t",
                "0. 5", "1..2",  "+",   "-",       "+-1",    "e5",     "-e5",
                "1e5x", "1e+-2", "1 2", "1e5001",  "1e5000", "1e4999",  // exponent read whole, but
                                                                        // the scaling leaves the
                                                                        // extended range
            };
    for (const char* text : cases) {
        SCOPED_TRACE(std::string("text '") + text + "'");
        EXPECT_THROW(readNumberText(text, '.'), ConversionError);
    }
}

// A number written outside the fields writes a digit of its value and of any
// exponent; the fields keep reading "." as 0 and "1e" as 1.
TEST(ReadWrittenNumber, RefusesTextsThatWriteNoDigit) {
    struct Case {
        const char* text;
        double asFieldsRead;
    };
    const Case refused[] = {
        {".", 0},   {"-.", -0.0}, {"+.", 0},  {"1e", 1},
        {"1e+", 1}, {"10e-", 10}, {".e5", 0}, {"1.E", 1},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.text);
        EXPECT_THROW(readWrittenNumber(c.text, '.'), ConversionError);
        EXPECT_EQ(readNumberText(c.text, '.'), c.asFieldsRead);
    }
    const Case read[] = {
        {"5.", 5},    {".5", 0.5},  {"1e5", 1e5}, {"1e+5", 1e5},
        {"10e-1", 1}, {" 25 ", 25}, {"-0", -0.0}, {"1E0", 1},
    };
    for (const Case& c : read) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(readWrittenNumber(c.text, '.'), c.asFieldsRead);
    }
    EXPECT_EQ(readWrittenNumber(",5", ','), 0.5);
    EXPECT_THROW(readWrittenNumber(",", ','), ConversionError);
    EXPECT_THROW(readWrittenNumber("1e400", '.'), OverflowError);
}

TEST(ReadNumberText, ReportsNumbersBeyondTheDoubleRangeAsOverflow) {
    for (const char* text : {"1e400", "1e500", "-1e500", "2e308"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(readNumberText(text, '.'), OverflowError);
    }
}

TEST(ReadNumberText, UsesTheGivenSeparatorOnly) {
    EXPECT_EQ(readNumberText("0,7696", ','), 0.7696);
    EXPECT_THROW(readNumberText("0.7696", ','), ConversionError);
    EXPECT_THROW(readNumberText("0,7696", '.'), ConversionError);
}

TEST(ReadNumberText, ConversionMessageQuotesTheText) {
    const auto messageFor = [](const std::string& text) {
        try {
            readNumberText(text, '.');
        } catch (const ConversionError& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(messageFor("abc"), "'abc' is not a valid number");
    EXPECT_EQ(messageFor(""), "'' is not a valid number");
    const std::string longText = "1" + std::string(1'000'000, 'x') + "9";
    const std::string message = messageFor(longText);
    EXPECT_LT(message.size(), 300u);
    EXPECT_EQ(message.substr(0, 3), "'1x");
    EXPECT_NE(message.find("x9'"), std::string::npos);
    EXPECT_NE(message.find("1000002"), std::string::npos);
}

TEST(ReadNumberText, HandlesAMillionCharacterTexts) {
    EXPECT_THROW(readNumberText(std::string(1'000'000, '9'), '.'), ConversionError);
    EXPECT_THROW(readNumberText(std::string(1'000'000, ' '), '.'), ConversionError);
    EXPECT_EQ(readNumberText("0." + std::string(1'000'000, '0') + "1", '.'), 0.0);
}

TEST(ReadNumberTextIfAny, AgreesWithReadNumberText) {
    const struct {
        const char* text;
        char separator;
        std::optional<double> expected;
    } cases[] = {
        {"0.5092", '.', 0.5092},
        {"  -2E-3 ", '.', -0.002},
        {"0,7696", ',', 0.7696},
        {"0.152878", '.', 0x1.391819d2391d6p-3},
        {"1e-400", '.', 0.0},
        {"", '.', std::nullopt},
        {"Ionic Strength", '.', std::nullopt},
        {"0,7696", '.', std::nullopt},
        {"1e5000", '.', std::nullopt},
        // Beyond the double range: readNumberText reports an overflow.
        {"1e400", '.', std::nullopt},
        {"-2e308", '.', std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("text '") + c.text + "'");
        const std::optional<double> value = readNumberTextIfAny(c.text, c.separator);
        EXPECT_EQ(value, c.expected);
        if (value) {
            EXPECT_EQ(*value, readNumberText(c.text, c.separator));
        } else {
            EXPECT_ANY_THROW(readNumberText(c.text, c.separator));
        }
    }
}

// What the quick reader gives, checked against the full reader: the same double to
// the bit (the sign of zero included) wherever it answers, and through the fallback
// the same answer as readNumberTextIfAny for every text.
struct QuickReading {
    bool plain;
    std::optional<double> value;
};

QuickReading readQuickly(std::string_view text, char separator) {
    double plainValue = 0;
    const bool plain = readPlainDecimal(text, separator, plainValue);
    return {plain, readNumberTextIfAnyFast(text, separator)};
}

void expectSameReading(std::string_view text, char separator) {
    const std::optional<double> full = readNumberTextIfAny(text, separator);
    double plainValue = 0;
    if (readPlainDecimal(text, separator, plainValue)) {
        ASSERT_TRUE(full) << "'" << text << "'";
        ASSERT_EQ(std::bit_cast<std::uint64_t>(plainValue), std::bit_cast<std::uint64_t>(*full))
            << "'" << text << "' with '" << separator << "'";
    }
    const std::optional<double> fast = readNumberTextIfAnyFast(text, separator);
    ASSERT_EQ(fast.has_value(), full.has_value()) << "'" << text << "'";
    if (fast) {
        ASSERT_EQ(std::bit_cast<std::uint64_t>(*fast), std::bit_cast<std::uint64_t>(*full))
            << "'" << text << "' with '" << separator << "'";
    }
}

TEST(ReadPlainDecimal, AnswersForPlainDecimalsOnly) {
    const struct {
        const char* text;
        char separator;
        bool plain;
        std::optional<double> expected;
    } cases[] = {
        {"0.7696", '.', true, 0.7696},
        {"0,7696", ',', true, 0.7696},
        {"-0.5", '.', true, -0.5},
        {"12", '.', true, 12.0},
        {"0.00195312", '.', true, 0.00195312},
        {"0.152878", '.', true, 0x1.391819d2391d6p-3},
        {"123456789.012345678", '.', true, 123456789.012345678},
        {"1000000000.000000001", '.', false, 1e9},
        {"5E-5", '.', false, 0.00005},
        {" 0.5", '.', false, 0.5},
        {"+0.5", '.', false, 0.5},
        {".5", '.', false, 0.5},
        {"5.", '.', false, 5.0},
        {"0,7696", '.', false, std::nullopt},
        {"0.7696", ',', false, std::nullopt},
        {"-", '.', false, std::nullopt},
        {"", '.', false, std::nullopt},
        {"Ionic Strength", '.', false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("text '") + c.text + "'");
        const QuickReading reading = readQuickly(c.text, c.separator);
        EXPECT_EQ(reading.plain, c.plain);
        EXPECT_EQ(reading.value, c.expected);
        expectSameReading(c.text, c.separator);
    }
    EXPECT_TRUE(std::signbit(*readNumberTextIfAnyFast("-0.0", '.')));
}

// Every text of up to five characters from the symbols number texts are made of.
TEST(ReadPlainDecimal, AgreesWithTheFullReaderOnEveryShortText) {
    constexpr std::string_view symbols = "0123456789.,-+E ";
    std::string text;
    const auto visit = [&](auto& self, std::size_t length) -> void {
        for (char separator : {'.', ','}) {
            expectSameReading(text, separator);
        }
        if (length == 5 || ::testing::Test::HasFatalFailure()) {
            return;
        }
        for (char symbol : symbols) {
            text.push_back(symbol);
            self(self, length + 1);
            text.pop_back();
        }
    };
    visit(visit, 0);
}

// Every value of up to six digits with its separator at every place, as both
// sweep columns write them (four and eight decimals among them), and the ionic
// strengths of a sweep in steps of 1e-8.
TEST(ReadPlainDecimal, AgreesWithTheFullReaderOnEverySixDigitDecimal) {
    std::string text;
    for (int digits = 0; digits < 1'000'000; ++digits) {
        const std::string whole = std::to_string(digits);
        const std::string padded = std::string(6 - whole.size(), '0') + whole;
        for (std::size_t point = 1; point <= 6; ++point) {
            text = padded.substr(0, point);
            if (point < 6) {
                text += "." + padded.substr(point);
            }
            ASSERT_TRUE(readQuickly(text, '.').plain) << text;
            ASSERT_NO_FATAL_FAILURE(expectSameReading(text, '.'));
        }
    }
    NumberText written;
    for (std::int64_t units = 0; units <= 2'000'000; ++units) {
        writeNumberText(RoundedValue{units, 8}, ',', written);
        ASSERT_NO_FATAL_FAILURE(expectSameReading(written.view(), ','));
    }
}

// Up to 20 digits, so that texts just past the quick reader's reach fall back.
TEST(ReadPlainDecimal, AgreesWithTheFullReaderOnRandomDecimals) {
    std::mt19937_64 random(1215);
    std::string text;
    for (int i = 0; i < 1'000'000; ++i) {
        const std::size_t digitCount = random() % 20 + 1;
        text.clear();
        if (random() % 2 == 0) {
            text.push_back('-');
        }
        const std::size_t point = random() % (digitCount + 1);
        for (std::size_t d = 0; d < digitCount; ++d) {
            if (d == point && d != 0) {
                text.push_back('.');
            }
            // Leading zeros and nines at times, to reach both ends of each length.
            const auto kind = random() % 8;
            text.push_back(kind == 0   ? '0'
                           : kind == 1 ? '9'
                                       : static_cast<char>('0' + random() % 10));
        }
        ASSERT_NO_FATAL_FAILURE(expectSameReading(text, '.')) << text;
    }
}

}  // namespace
}  // namespace ionetta
