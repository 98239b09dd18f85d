// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/number/numberreading.h"

#include <array>
#include <cmath>

#include "calc/number/errors.h"
#include "calc/number/numberwriting.h"

namespace ionetta {

namespace {

// Powers of ten as the nearest extended values, applied as at most three factors:
// 10^(n mod 32) (powersOfTenBelow32), 10^(32 * (n / 32 mod 16)) and
// 10^(512 * (n / 512)).
const std::array<Extended, 16> powersOfTenBy32{
    1e0_ext,   1e32_ext,  1e64_ext,  1e96_ext,  1e128_ext, 1e160_ext, 1e192_ext, 1e224_ext,
    1e256_ext, 1e288_ext, 1e320_ext, 1e352_ext, 1e384_ext, 1e416_ext, 1e448_ext, 1e480_ext,
};
const std::array<Extended, 10> powersOfTenBy512{
    1e0_ext,    1e512_ext,  1e1024_ext, 1e1536_ext, 1e2048_ext,
    1e2560_ext, 1e3072_ext, 1e3584_ext, 1e4096_ext, 1e4608_ext,
};

}  // namespace

Extended scaleByPowerOfTen(Extended value, long long n) {
    const bool divide = n < 0;
    const unsigned long long magnitude = divide ? -static_cast<unsigned long long>(n) : n;
    const auto apply = [&](const Extended& factor) {
        value = divide ? value / factor : value * factor;
    };
    if (magnitude % 32 != 0) {
        apply(powersOfTenBelow32[magnitude % 32]);
    }
    if ((magnitude / 32) % 16 != 0) {
        apply(powersOfTenBy32[(magnitude / 32) % 16]);
    }
    const unsigned long long bigIndex = magnitude / 512;
    if (bigIndex >= powersOfTenBy512.size()) {
        return value == 0 ? value : divide ? Extended(0.0) * value : value * infinity();
    }
    if (bigIndex != 0) {
        apply(powersOfTenBy512[bigIndex]);
    }
    return value;
}

namespace {

class TextReader {
public:
    explicit TextReader(std::string_view text) : m_text(text) {}

    bool atEnd() const { return m_pos == m_text.size(); }
    bool nextIs(char c) const { return !atEnd() && m_text[m_pos] == c; }
    bool nextIsDigit() const { return !atEnd() && isDigit(m_text[m_pos]); }
    int takeDigit() { return m_text[m_pos++] - '0'; }
    bool take(char c) {
        if (!nextIs(c)) {
            return false;
        }
        ++m_pos;
        return true;
    }
    void skipSpaces() {
        while (take(' ')) {
        }
    }
    // Takes "+" or "-"; true for "-".
    bool takeSign() { return !take('+') && take('-'); }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

// An exponent is read digit by digit only while it is below 500, so that an
// exponent of any length cannot overflow; digits left over make the text invalid.
// `digits` tells whether the exponent held any.
long long readExponent(TextReader& reader, bool& digits) {
    const bool negative = reader.takeSign();
    long long exponent = 0;
    digits = reader.nextIsDigit();
    while (exponent < 500 && reader.nextIsDigit()) {
        exponent = exponent * 10 + reader.takeDigit();
    }
    return negative ? -exponent : exponent;
}

// Gathers digits in an integer while they fit, which is faster than extended
// arithmetic and the same value: extended sums of integers below 2^64 are exact, and
// an integer below 2^63 converts exactly.
class DigitAccumulator {
public:
    void add(int digit) {
        if (m_inExtended) {
            m_extended = m_extended * 10 + digit;
        } else if (m_integer < integerDigitsLimit) {
            m_integer = m_integer * 10 + static_cast<std::int64_t>(digit);
        } else {
            m_extended = Extended(m_integer) * 10 + digit;
            m_inExtended = true;
        }
    }
    Extended value() const { return m_inExtended ? m_extended : Extended(m_integer); }

private:
    static constexpr std::int64_t integerDigitsLimit = 100'000'000'000'000'000;
    std::int64_t m_integer = 0;
    Extended m_extended = 0;
    bool m_inExtended = false;
};

// How much of a number a text must write: the fields read "." as 0 and "1e" as 1,
// as they always have; a number typed into a composition or a temperature holds a
// digit before or after its separator and one after its "e".
enum class Digits { asFieldsRead, required };

// The value of a number text in extended precision; false for a text that is not a
// number text.
bool readExtended(std::string_view text, char separator, Extended& value,
                  Digits digits = Digits::asFieldsRead) {
    TextReader reader(text);
    reader.skipSpaces();
    const bool negative = reader.takeSign();
    bool consumed = false;
    bool anyDigit = false;
    DigitAccumulator accumulator;
    while (reader.nextIsDigit()) {
        accumulator.add(reader.takeDigit());
        consumed = anyDigit = true;
    }
    long long fractionDigits = 0;
    if (reader.take(separator)) {
        consumed = true;
        while (reader.nextIsDigit()) {
            accumulator.add(reader.takeDigit());
            ++fractionDigits;
            anyDigit = true;
        }
    }
    if (!consumed || (digits == Digits::required && !anyDigit)) {
        return false;
    }
    const Extended significand = accumulator.value();
    long long exponent = 0;
    if (reader.take('E') || reader.take('e')) {
        bool exponentDigits = false;
        exponent = readExponent(reader, exponentDigits);
        if (digits == Digits::required && !exponentDigits) {
            return false;
        }
    }
    reader.skipSpaces();
    if (!reader.atEnd() || isInfinite(significand)) {
        return false;
    }
    const Extended magnitude = scaleByPowerOfTen(significand, exponent - fractionDigits);
    if (isInfinite(magnitude)) {
        return false;
    }
    value = negative ? -magnitude : magnitude;
    return true;
}

}  // namespace

double readNumberText(std::string_view text, char separator) {
    Extended value;
    if (!readExtended(text, separator, value)) {
        throw ConversionError(text);
    }
    return storeAsDouble(value);
}

double readWrittenNumber(std::string_view text, char separator) {
    Extended value;
    if (!readExtended(text, separator, value, Digits::required)) {
        throw ConversionError(text);
    }
    return storeAsDouble(value);
}

std::optional<double> readNumberTextIfAny(std::string_view text, char separator) noexcept {
    Extended value;
    if (!readExtended(text, separator, value)) {
        return std::nullopt;
    }
    const double stored = value.toDouble();
    if (std::isinf(stored)) {
        return std::nullopt;
    }
    return stored;
}

}  // namespace ionetta
