// SPDX-License-Identifier: GPL-3.0-or-later
// Writing number text from any 8 bytes taken as a double, with either decimal
// separator, and the integer roundings the sweep writes its rounded values with.
//
// Input: bytes 0-7 a double; bytes 8-15 a signed 64-bit integer; byte 16 picks
// the decimals (4 or 8) and a binary scale. Missing bytes count as zero.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "calc/number/errors.h"
#include "calc/number/numberreading.h"
#include "calc/number/numberwriting.h"
#include "fuzz/fuzzcheck.h"

namespace {

using ionetta::fuzz::check;
using ionetta::fuzz::fail;

constexpr std::array separators{'.', ','};
constexpr std::uint64_t tenToThe14 = 100'000'000'000'000ULL;
constexpr std::uint64_t tenToThe15 = 1'000'000'000'000'000ULL;
constexpr std::uint64_t tenToThe17 = 100'000'000'000'000'000ULL;
constexpr std::uint64_t tenToThe18 = 1'000'000'000'000'000'000ULL;

struct Input {
    double value = 0;
    std::int64_t units = 0;
    std::uint8_t choice = 0;
};

Input inputOf(const std::uint8_t* data, std::size_t size) {
    std::uint8_t bytes[17]{};
    std::memcpy(bytes, data, std::min(size, sizeof bytes));
    Input input;
    std::memcpy(&input.value, bytes, 8);
    std::memcpy(&input.units, bytes + 8, 8);
    input.choice = bytes[16];
    return input;
}

std::string described(double value, char separator) {
    char text[64];
    std::snprintf(text, sizeof text, "%a with separator '%c'", value, separator);
    return text;
}

// The text of a positive value whose first 18 significant digits are `leading`,
// the first of them in the place of 10^(exponent - 1): rounded to 15 digits by
// the 16th, trailing zeros dropped, in fixed notation from 0.0001 to below 10^15
// and in scientific notation elsewhere.
std::string textOfDigits(std::uint64_t leading, int exponent, char separator) {
    std::uint64_t rounded = leading / 1000 + ((leading / 100) % 10 >= 5 ? 1 : 0);
    if (rounded == tenToThe15) {
        rounded = tenToThe14;
        ++exponent;
    }
    std::string digits = std::to_string(rounded);
    digits.erase(digits.find_last_not_of('0') + 1);
    const int count = static_cast<int>(digits.size());
    if (exponent < -3 || exponent > 15) {
        std::string text = digits.substr(0, 1);
        if (count > 1) {
            text += separator + digits.substr(1);
        }
        return text + "E" + std::to_string(exponent - 1);
    }
    if (exponent <= 0) {
        return "0" + std::string(1, separator) + std::string(-exponent, '0') + digits;
    }
    if (count <= exponent) {
        return digits + std::string(exponent - count, '0');
    }
    return digits.substr(0, exponent) + separator + digits.substr(exponent);
}

// The texts a finite non-zero value may be written as. Its 18 leading digits come
// from a scaling in extended precision, which may leave the last of them one off
// the correctly rounded ones that the C library gives.
std::vector<std::string> acceptedTexts(double value, char separator) {
    char scientific[64];
    std::snprintf(scientific, sizeof scientific, "%.17e", std::fabs(value));
    std::string digits(1, scientific[0]);
    digits.append(scientific + 2, 17);
    const int exponent = std::atoi(std::strchr(scientific, 'e') + 1) + 1;
    const std::uint64_t nearest = std::stoull(digits);
    std::vector<std::string> texts;
    for (const std::uint64_t leading : {nearest - 1, nearest, nearest + 1}) {
        if (leading >= tenToThe17 && leading < tenToThe18) {
            texts.push_back((value < 0 ? "-" : "") + textOfDigits(leading, exponent, separator));
        }
    }
    return texts;
}

bool contains(const std::vector<std::string>& texts, std::string_view text) {
    for (const std::string& candidate : texts) {
        if (candidate == text) {
            return true;
        }
    }
    return false;
}

// Only the text of the largest doubles, rounded up to 15 digits, names a value
// beyond the double range.
bool isRoundedUpLargest(std::string_view text, char separator) {
    std::string largest = "1.79769313486232E308";
    largest[1] = separator;
    return text == largest || text == "-" + largest;
}

void checkWriting(double value, char separator) {
    const std::string text = ionetta::writeNumberText(value, separator);
    check(text.size() <= ionetta::maxNumberTextLength, "a number text is short",
          described(value, separator) + " gave " + text);
    if (!std::isfinite(value)) {
        return;
    }
    if (value == 0) {
        check(text == "0", "zero, of either sign, is written 0", described(value, separator));
        return;
    }
    check(contains(acceptedTexts(value, separator), text),
          "the text holds the value's leading digits rounded to 15",
          described(value, separator) + " gave " + text);
    double readBack = 0;
    try {
        readBack = ionetta::readNumberText(text, separator);
    } catch (const ionetta::OverflowError&) {
        check(isRoundedUpLargest(text, separator),
              "a written text reads back unless it was rounded past the largest double",
              described(value, separator) + " gave " + text);
        return;
    } catch (const ionetta::Error& error) {
        fail("a written text reads back",
             described(value, separator) + " gave " + text + ": " + error.what());
    }
    check(std::signbit(readBack) == std::signbit(value) && readBack != 0,
          "a written text reads back with its sign", described(value, separator) + " gave " + text);
    const std::string again = ionetta::writeNumberText(readBack, separator);
    check(again == text, "a written text reads back to a double written as the same text",
          described(value, separator) + " gave " + text + ", then " + again);
}

// The sweep writes its rounded values from their digits: the text must be that of
// the double the rounded value stands for.
void checkRoundedWriting(const ionetta::RoundedValue& rounded, char separator) {
    ionetta::NumberText direct;
    ionetta::writeNumberText(rounded, separator, direct);
    const std::string viaDouble = ionetta::writeNumberText(rounded.value(), separator);
    check(direct.view() == viaDouble, "a rounded value writes as the double it stands for",
          std::to_string(rounded.units) + " units of 10^-" + std::to_string(rounded.decimals) +
              " gave " + std::string(direct.view()) + ", the double " + viaDouble);
}

// Ties to even against the C library's rounding in the default mode, and the
// invalid operation exactly outside the signed 64-bit range.
void checkRoundHalfEven(long double value) {
    const long double nearest = std::nearbyintl(value);
    const bool fits = nearest >= -0x1p63L && nearest < 0x1p63L;
    char shownValue[64];
    std::snprintf(shownValue, sizeof shownValue, "%La", value);
    try {
        const std::int64_t rounded =
            ionetta::roundHalfEven(ionetta::Extended::fromLongDouble(value));
        check(fits && static_cast<long double>(rounded) == nearest,
              "rounding gives the nearest integer, ties to even", shownValue);
    } catch (const ionetta::InvalidOperationError&) {
        check(!fits, "rounding fails only outside the signed 64-bit range", shownValue);
    }
}

// The fixed-decimal rounding of a double: the product with 10^k formed in
// extended precision, then its nearest integer.
void checkRoundToDecimals(double value, int decimals) {
    const long double product = static_cast<long double>(value) * (decimals == 4 ? 1e4L : 1e8L);
    try {
        const ionetta::RoundedValue rounded = ionetta::roundToDecimals(value, decimals);
        check(rounded.decimals == decimals &&
                  std::fabs(static_cast<long double>(rounded.units) - product) <= 0.5L,
              "the fixed-decimal rounding is the nearest integer of the product",
              described(value, '.'));
    } catch (const ionetta::InvalidOperationError&) {
        check(!(std::fabs(product) < 0x1p62L),
              "the fixed-decimal rounding fails only outside the signed 64-bit range",
              described(value, '.'));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Input input = inputOf(data, size);
    const int decimals = (input.choice & 1) ? 8 : 4;
    for (const char separator : separators) {
        checkWriting(input.value, separator);
        checkRoundedWriting({input.units, decimals}, separator);
    }
    if (std::isfinite(input.value)) {
        checkRoundToDecimals(input.value, decimals);
    }
    // Binary scales from 2^-70 to 2^9 reach halves, exact ties and the ends of the
    // signed 64-bit range.
    const int scale = (input.choice >> 1) % 80 - 70;
    checkRoundHalfEven(std::ldexp(static_cast<long double>(input.units), scale));
    return 0;
}
