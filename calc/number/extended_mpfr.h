// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Extended on GNU MPFR, for processors without the x87 format: precision 64, the
// x87 exponent range (set per thread by useProgramEnvironment) and every rounded
// result passed through mpfr_subnormalize, so that values below the normal range
// lose significand bits exactly as x87 subnormals do. The significand lives inside
// the value (MPFR's custom interface): no value ever touches the heap.

#include <cstdint>
// MPFR declares its intmax_t functions only after <stdint.h>.
#include <stdint.h>

#include <gmp.h>
#include <mpfr.h>

#include "calc/number/doubleenvironment.h"
#include "calc/number/extended_lnexp.h"
#include "calc/number/vectorstate.h"

namespace ionetta {

class Extended {
public:
    static constexpr mpfr_prec_t precision = 64;
    // The x87 limits in MPFR's convention (significand in [1/2, 1)): the largest
    // finite value is just below 2^16384, the smallest subnormal is 2^-16445.
    static constexpr mpfr_exp_t largestExponent = 16384;
    static constexpr mpfr_exp_t smallestExponent = -16444;

    Extended() { mpfr_custom_init_set(m_value, MPFR_ZERO_KIND, 0, precision, m_limbs); }
    Extended(double value) : Extended() { mpfr_set_d(m_value, value, MPFR_RNDN); }
    Extended(int value) : Extended() { mpfr_set_si(m_value, value, MPFR_RNDN); }
    Extended(std::int64_t value) : Extended() { mpfr_set_sj(m_value, value, MPFR_RNDN); }
    Extended(const Extended& other) : m_value{other.m_value[0]} { copyLimbs(other); }
    Extended& operator=(const Extended& other) {
        m_value[0] = other.m_value[0];
        copyLimbs(other);
        return *this;
    }

    // A constant's text, read with one rounding to nearest (base 10, or base 16
    // with the 0x prefix).
    static Extended fromText(const char* text) {
        Extended result;
        mpfr_strtofr(result.m_value, text, nullptr, 0, MPFR_RNDN);
        return result;
    }

    double toDouble() const { return mpfr_get_d(m_value, MPFR_RNDN); }
    std::int64_t toInteger() const {
        // The x87 store gives the integer indefinite, the smallest integer, for a value
        // it cannot represent.
        if (!mpfr_fits_intmax_p(m_value, MPFR_RNDN)) {
            return INT64_MIN;
        }
        return mpfr_get_sj(m_value, MPFR_RNDN);
    }

    friend Extended operator+(const Extended& a, const Extended& b) {
        return rounded(mpfr_add, a, b);
    }
    friend Extended operator-(const Extended& a, const Extended& b) {
        return rounded(mpfr_sub, a, b);
    }
    friend Extended operator*(const Extended& a, const Extended& b) {
        return rounded(mpfr_mul, a, b);
    }
    friend Extended operator/(const Extended& a, const Extended& b) {
        return rounded(mpfr_div, a, b);
    }
    friend Extended operator-(const Extended& a) {
        Extended result;
        mpfr_neg(result.m_value, a.m_value, MPFR_RNDN);
        return result;
    }

    friend bool operator==(const Extended& a, const Extended& b) {
        return mpfr_equal_p(a.m_value, b.m_value);
    }
    friend bool operator<(const Extended& a, const Extended& b) {
        return mpfr_less_p(a.m_value, b.m_value);
    }
    friend bool operator<=(const Extended& a, const Extended& b) {
        return mpfr_lessequal_p(a.m_value, b.m_value);
    }
    friend bool operator>(const Extended& a, const Extended& b) {
        return mpfr_greater_p(a.m_value, b.m_value);
    }
    friend bool operator>=(const Extended& a, const Extended& b) {
        return mpfr_greaterequal_p(a.m_value, b.m_value);
    }

    friend Extended sqrt(const Extended& x) { return rounded(mpfr_sqrt, x); }
    friend Extended abs(const Extended& x) {
        Extended result;
        mpfr_abs(result.m_value, x.m_value, MPFR_RNDN);
        return result;
    }
    friend bool isInfinite(const Extended& x) { return mpfr_inf_p(x.m_value); }
    // An integral value is never subnormal: no second rounding.
    friend Extended roundToIntegral(const Extended& x) {
        Extended result;
        mpfr_rint(result.m_value, x.m_value, MPFR_RNDN);
        return result;
    }
    // Correctly rounded; the x87's F2XM1 and addition of 1 can differ from it in the
    // last bit, which the results' roundings do not see.
    friend Extended twoToPower(const Extended& f) { return rounded(mpfr_exp2, f); }
    friend Extended scaleByPowerOfTwo(const Extended& x, int n) {
        Extended result;
        result.subnormalize(mpfr_mul_2si(result.m_value, x.m_value, n, MPFR_RNDN));
        return result;
    }
    // MPFR's exponent of a normal value, whose significand is in [1/2, 1).
    friend int binaryExponent(const Extended& x) {
        return static_cast<int>(mpfr_get_exp(x.m_value)) - 1;
    }
    // By the same steps as on the x87 (calc/number/extended_lnexp.cpp): mpfr_log and
    // mpfr_exp round correctly, which the x87 cannot match bit for bit.
    friend Extended ln(const Extended& x) { return naturalLogarithm(x); }
    friend Extended exp(const Extended& x) { return naturalExponential(x); }
    friend Extended infinity() {
        Extended result;
        mpfr_set_inf(result.m_value, 1);
        return result;
    }

private:
    static constexpr int limbCount = (precision + GMP_NUMB_BITS - 1) / GMP_NUMB_BITS;

    void copyLimbs(const Extended& other) {
        for (int i = 0; i < limbCount; ++i) {
            m_limbs[i] = other.m_limbs[i];
        }
        mpfr_custom_move(m_value, m_limbs);
    }
    void subnormalize(int ternary) { mpfr_subnormalize(m_value, ternary, MPFR_RNDN); }

    template <typename Operation>
    static Extended rounded(Operation operation, const Extended& a, const Extended& b) {
        Extended result;
        result.subnormalize(operation(result.m_value, a.m_value, b.m_value, MPFR_RNDN));
        return result;
    }
    template <typename Operation>
    static Extended rounded(Operation operation, const Extended& x) {
        Extended result;
        result.subnormalize(operation(result.m_value, x.m_value, MPFR_RNDN));
        return result;
    }

    mpfr_t m_value;
    mp_limb_t m_limbs[limbCount];
};

Extended infinity();

inline Extended operator""_ext(const char* text) {
    return Extended::fromText(text);
}

inline void useProgramEnvironment() {
    mpfr_set_emin(Extended::smallestExponent);
    mpfr_set_emax(Extended::largestExponent);
    useDoubleEnvironment();
    clearVectorUpperHalves();
}

// The program's main thread starts in this environment, as an x87 starts with the
// program's control word; other threads set it themselves.
inline const bool mainThreadInProgramEnvironment = (useProgramEnvironment(), true);

}  // namespace ionetta
