// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Extended on the x87 hardware: a long double, operated on inline, so that the
// compiler keeps the values in the FPU's registers.

#include <cmath>
#include <cstdint>
#include <cstring>

#include "calc/number/doubleenvironment.h"
#include "calc/number/extended_lnexp.h"
#include "calc/number/vectorstate.h"
#include "calc/number/x87.h"

namespace ionetta {

class Extended {
public:
    constexpr Extended() = default;
    constexpr Extended(double value) : m_value(value) {}
    constexpr Extended(int value) : m_value(value) {}
    constexpr Extended(std::int64_t value) : m_value(static_cast<long double>(value)) {}

    static constexpr Extended fromLongDouble(long double value) { return Extended(value, {}); }
    constexpr long double toLongDouble() const { return m_value; }

    double toDouble() const { return static_cast<double>(m_value); }
    std::int64_t toInteger() const { return x87::toInteger(m_value); }

    friend Extended operator+(Extended a, Extended b) {
        return fromLongDouble(a.m_value + b.m_value);
    }
    friend Extended operator-(Extended a, Extended b) {
        return fromLongDouble(a.m_value - b.m_value);
    }
    friend Extended operator*(Extended a, Extended b) {
        return fromLongDouble(a.m_value * b.m_value);
    }
    friend Extended operator/(Extended a, Extended b) {
        return fromLongDouble(a.m_value / b.m_value);
    }
    friend Extended operator-(Extended a) { return fromLongDouble(-a.m_value); }

    friend bool operator==(Extended a, Extended b) { return a.m_value == b.m_value; }
    friend bool operator<(Extended a, Extended b) { return a.m_value < b.m_value; }
    friend bool operator<=(Extended a, Extended b) { return a.m_value <= b.m_value; }
    friend bool operator>(Extended a, Extended b) { return a.m_value > b.m_value; }
    friend bool operator>=(Extended a, Extended b) { return a.m_value >= b.m_value; }

    friend Extended sqrt(Extended x) { return fromLongDouble(std::sqrt(x.m_value)); }
    friend Extended abs(Extended x) { return fromLongDouble(std::fabs(x.m_value)); }
    friend bool isInfinite(Extended x) { return std::isinf(x.m_value); }
    friend Extended roundToIntegral(Extended x) {
        return fromLongDouble(x87::roundToIntegral(x.m_value));
    }
    // F2XM1 and the addition of 1: two roundings, as the results are defined.
    friend Extended twoToPower(Extended f) {
        return fromLongDouble(x87::twoToPowerMinusOne(f.m_value) + 1);
    }
    friend Extended scaleByPowerOfTwo(Extended x, int n) {
        return fromLongDouble(x.m_value * powerOfTwo(n));
    }
    // The exponent of a normal value, from its bits.
    friend int binaryExponent(Extended x) {
        std::uint16_t signAndExponent = 0;
        std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&x.m_value) + 8,
                    sizeof signAndExponent);
        return (signAndExponent & 0x7FFF) - 16383;
    }
    // By the same steps as on MPFR (calc/number/extended_lnexp.cpp), not by FYL2X and
    // F2XM1, which are not correctly rounded.
    friend Extended ln(Extended x) { return naturalLogarithm(x); }
    friend Extended exp(Extended x) { return naturalExponential(x); }

private:
    struct Raw {};
    constexpr Extended(long double value, Raw) : m_value(value) {}

    // 2^n for the exponents of normal extended numbers, built from its bits: a
    // multiplication instead of the library's scaling routine.
    static long double powerOfTwo(int n) {
        static_assert(sizeof(long double) >= 10);
        long double power = 0;
        const std::uint64_t significand = std::uint64_t{1} << 63;
        const auto biasedExponent = static_cast<std::uint16_t>(n + 16383);
        std::memcpy(&power, &significand, sizeof significand);
        std::memcpy(reinterpret_cast<char*>(&power) + sizeof significand, &biasedExponent,
                    sizeof biasedExponent);
        return power;
    }

    long double m_value = 0;
};

constexpr Extended infinity() {
    return Extended::fromLongDouble(HUGE_VALL);
}

// The compiler rounds the literal to the nearest long double: once, to extended.
constexpr Extended operator""_ext(long double value) {
    return Extended::fromLongDouble(value);
}

inline void useProgramEnvironment() {
    x87::useProgramEnvironment();
    useDoubleEnvironment();
    clearVectorUpperHalves();
}

}  // namespace ionetta
