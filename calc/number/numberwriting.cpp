// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/number/numberwriting.h"

#include <array>
#include <cmath>
#include <cstring>
#include <utility>

#include "calc/number/errors.h"

namespace ionetta {

namespace {

struct DecimalDigits {
    std::uint64_t digits;  // the 15 significant digits, without trailing zeros
    int digitCount;
    int exponent;  // the value is 0.d1d2... * 10^exponent
};

// 10^0 to 10^15 as integers, for the digits of number texts.
constexpr auto powersOfTen = [] {
    std::array<std::uint64_t, 16> powers{};
    std::uint64_t power = 1;
    for (std::uint64_t& entry : powers) {
        entry = power;
        power *= 10;
    }
    return powers;
}();
constexpr std::uint64_t tenToThe17 = 100'000'000'000'000'000ULL;
constexpr std::uint64_t tenToThe18 = 1'000'000'000'000'000'000ULL;
constexpr std::uint64_t tenToThe14 = 100'000'000'000'000ULL;
constexpr std::uint64_t tenToThe15 = 1'000'000'000'000'000ULL;

// The first 18 significant digits of a positive finite value, as an integer.
std::uint64_t leadingDigits(Extended magnitude, int scale) {
    // A first guess of the scale may give up to 10^19, past the signed range: the
    // store then gives 2^63, which is too large as well and so still asks for a
    // smaller scale.
    return static_cast<std::uint64_t>(
        roundToIntegral(scaleByPowerOfTen(magnitude, scale)).toInteger());
}

DecimalDigits significantDigits(double value) {
    const Extended magnitude = abs(Extended(value));
    // log10(2) underestimates slightly, so the first guess is off by at most one.
    int scale = 17 - static_cast<int>(std::floor(std::ilogb(value) * 0.30102999566398119521));
    std::uint64_t digits = leadingDigits(magnitude, scale);
    for (int attempt = 0; attempt < 3 && (digits < tenToThe17 || digits >= tenToThe18); ++attempt) {
        scale += digits < tenToThe17 ? 1 : -1;
        digits = leadingDigits(magnitude, scale);
    }
    int exponent = 18 - scale;
    // 18 digits to 15 by the 16th digit alone.
    std::uint64_t rounded = digits / 1000;
    if ((digits / 100) % 10 >= 5) {
        ++rounded;
    }
    if (rounded == tenToThe15) {
        rounded = tenToThe14;
        ++exponent;
    }
    int digitCount = 15;
    while (rounded % 10 == 0) {
        rounded /= 10;
        --digitCount;
    }
    return {rounded, digitCount, exponent};
}

constexpr char twoDigitTexts[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The `count` lowest decimal digits of `digits`, most significant first.
void spellDigits(std::uint64_t digits, int count, char* out) {
    while (count >= 2) {
        count -= 2;
        std::memcpy(out + count, twoDigitTexts + 2 * (digits % 100), 2);
        digits /= 100;
    }
    if (count == 1) {
        out[0] = static_cast<char>('0' + digits % 10);
    }
}

// Writes through a local cursor: stores into the text's bytes could otherwise alias
// its size and force a reload after every character. Digits are spelled in place,
// never through a scratch buffer, whose narrow stores a wide copy would have to wait
// for.
class TextWriter {
public:
    explicit TextWriter(NumberText& out) : m_out(out), m_next(out.bytes) {}
    ~TextWriter() { m_out.size = static_cast<std::uint8_t>(m_next - m_out.bytes); }
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    void put(char c) { *m_next++ = c; }
    void put(std::string_view text) {
        std::memcpy(m_next, text.data(), text.size());
        m_next += text.size();
    }
    // The `count` lowest digits of `digits`, with leading zeros where needed.
    void putDigits(std::uint64_t digits, int count) {
        spellDigits(digits, count, m_next);
        m_next += count;
    }
    void dropTrailingZeros() {
        while (m_next[-1] == '0') {
            --m_next;
        }
    }
    void putZeros(int count) {
        std::memset(m_next, '0', static_cast<std::size_t>(count));
        m_next += count;
    }

private:
    NumberText& m_out;
    char* m_next;
};

int decimalDigitCount(std::uint64_t value) {
    int count = 1;
    while (count < static_cast<int>(powersOfTen.size()) &&
           value >= powersOfTen[static_cast<std::size_t>(count)]) {
        ++count;
    }
    return count;
}

void writeExponent(int exponent, TextWriter& writer) {
    writer.put('E');
    if (exponent < 0) {
        writer.put('-');
    }
    const auto magnitude = static_cast<std::uint64_t>(std::abs(exponent));
    writer.putDigits(magnitude, decimalDigitCount(magnitude));
}

void writeDecimal(const DecimalDigits& decimal, char separator, TextWriter& writer) {
    const int count = decimal.digitCount;
    const int e = decimal.exponent;
    if (e > 15 || e < -3) {
        const std::uint64_t rest = powersOfTen[static_cast<std::size_t>(count - 1)];
        writer.putDigits(decimal.digits / rest, 1);
        if (count > 1) {
            writer.put(separator);
            writer.putDigits(decimal.digits % rest, count - 1);
        }
        writeExponent(e - 1, writer);
    } else if (e <= 0) {
        writer.put('0');
        writer.put(separator);
        writer.putZeros(-e);
        writer.putDigits(decimal.digits, count);
    } else if (count <= e) {
        writer.putDigits(decimal.digits, count);
        writer.putZeros(e - count);
    } else {
        const std::uint64_t fraction = powersOfTen[static_cast<std::size_t>(count - e)];
        writer.putDigits(decimal.digits / fraction, e);
        writer.put(separator);
        writer.putDigits(decimal.digits % fraction, count - e);
    }
}

}  // namespace

void raiseOverflow() {
    throw OverflowError();
}

void raiseInvalidOperation() {
    throw InvalidOperationError();
}

double RoundedValue::value() const {
    return (Extended(units) / decimalMultiplier(decimals)).toDouble();
}

namespace {

std::string decimalsInWords(int decimals) {
    static constexpr std::array<std::string_view, 16> words = {
        "no",    "one",  "two", "three",  "four",   "five",     "six",      "seven",
        "eight", "nine", "ten", "eleven", "twelve", "thirteen", "fourteen", "fifteen"};
    return decimals >= 0 && decimals < 16 ? std::string(words[static_cast<std::size_t>(decimals)])
                                          : std::to_string(decimals);
}

}  // namespace

RoundedValue roundForShowing(double value, int decimals, std::string_view quantity,
                             char separator) {
    if (std::isnan(value)) {
        throw ResultRangeError(std::string(quantity) + " is no number");
    }
    if (std::isinf(value)) {
        throw ResultRangeError(std::string(quantity) + " lies beyond the range of numbers");
    }
    try {
        return roundToDecimals(value, decimals);
    } catch (const InvalidOperationError&) {
        throw ResultRangeError(std::string(quantity) + ", " + writeNumberText(value, separator) +
                               ", is too large to show with " + decimalsInWords(decimals) +
                               " decimals");
    }
}

double roundTo4Decimals(double value) {
    return roundToDecimals(value, 4).value();
}

void writeNumberText(double value, char separator, NumberText& out) {
    TextWriter writer(out);
    if (std::isnan(value)) {
        writer.put("NAN");
        return;
    }
    if (std::signbit(value) && value != 0) {
        writer.put('-');
    }
    if (std::isinf(value)) {
        writer.put("INF");
        return;
    }
    if (value == 0) {
        writer.put('0');
        return;
    }
    writeDecimal(significantDigits(value), separator, writer);
}

// Fixed notation straight from the units: the whole part, then the decimals without
// their trailing zeros.
void writeFixed(std::uint64_t magnitude, int decimals, char separator, TextWriter& writer) {
    // The sweep's two roundings divide by a constant, which is a multiplication.
    const auto split = [&](std::uint64_t scale) {
        return std::pair{magnitude / scale, magnitude % scale};
    };
    const auto [whole, fraction] = decimals == 8 ? split(100'000'000)
                                   : decimals == 4
                                       ? split(10'000)
                                       : split(powersOfTen[static_cast<std::size_t>(decimals)]);
    writer.putDigits(whole, decimalDigitCount(whole));
    if (fraction == 0) {
        return;
    }
    writer.put(separator);
    writer.putDigits(fraction, decimals);
    // A digit of the fraction is not zero, so this stops before the separator.
    writer.dropTrailingZeros();
}

// A value with at most 15 significant digits, stored as the double nearest to it or
// its neighbour, writes as exactly those digits: the double's error is far below half
// a unit of the 16th digit, which is all the 15-digit rounding looks at.
void writeNumberText(const RoundedValue& rounded, char separator, NumberText& out) {
    const std::uint64_t magnitude =
        rounded.units < 0 ? -static_cast<std::uint64_t>(rounded.units) : rounded.units;
    if (magnitude >= tenToThe15) {
        writeNumberText(rounded.value(), separator, out);
        return;
    }
    TextWriter writer(out);
    if (magnitude == 0) {
        writer.put('0');
        return;
    }
    if (rounded.units < 0) {
        writer.put('-');
    }
    // 0.0001 and above is written in fixed notation.
    if (magnitude * 10'000 >= powersOfTen[static_cast<std::size_t>(rounded.decimals)]) {
        writeFixed(magnitude, rounded.decimals, separator, writer);
        return;
    }
    int digitCount = decimalDigitCount(magnitude);
    const int exponent = digitCount - rounded.decimals;
    std::uint64_t digits = magnitude;
    while (digits % 10 == 0) {
        digits /= 10;
        --digitCount;
    }
    writeDecimal({digits, digitCount, exponent}, separator, writer);
}

std::string writeNumberText(double value, char separator) {
    NumberText text;
    writeNumberText(value, separator, text);
    return std::string(text.view());
}

}  // namespace ionetta
