// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Arithmetic environments other code of the same thread may leave behind, for the
// tests that every command and every sweep thread sets the program's own.

#include <cstdint>

#if defined(IONETTA_ARITHMETIC_MPFR)
#include <mpfr.h>
#endif

namespace ionetta::testing {

// The double arithmetic's modes another library may leave: each of the directed
// roundings, the first with subnormals flushed to zero.
inline void disturbTheDoubleArithmetic(int variant) {
#if defined(__x86_64__) || (defined(__i386__) && defined(__SSE2__))
    const std::uint32_t foreignControls[] = {0x3F80 | 0x8040, 0x7F80, 0x5F80};
    asm volatile("ldmxcsr %0" : : "m"(foreignControls[variant % 3]));
#elif defined(__aarch64__)
    const std::uint64_t foreignControls[] = {(std::uint64_t{3} << 22) | (std::uint64_t{1} << 24),
                                             std::uint64_t{2} << 22, std::uint64_t{1} << 22};
    asm volatile("msr fpcr, %0" : : "r"(foreignControls[variant % 3]));
#else
    (void)variant;
#endif
}

// Whether the double arithmetic rounds to nearest and keeps subnormals, as the
// program sets it.
inline bool doubleArithmeticIsTheProgramsOwn() {
#if defined(__x86_64__) || (defined(__i386__) && defined(__SSE2__))
    std::uint32_t control = 0;
    asm volatile("stmxcsr %0" : "=m"(control));
    return (control & ~std::uint32_t{0x3F}) == 0x1F80;
#elif defined(__aarch64__)
    std::uint64_t control = 0;
    asm volatile("mrs %0, fpcr" : "=r"(control));
    return control == 0;
#else
    return true;
#endif
}

#if defined(IONETTA_ARITHMETIC_MPFR)
// MPFR's exponent range as other code of the same thread may leave it: one too
// narrow for the roundings' products, and the library's default, which has no
// subnormals.
inline void disturbTheArithmetic(int variant) {
    mpfr_set_emin(variant == 0 ? -10 : mpfr_get_emin_min());
    mpfr_set_emax(variant == 0 ? 10 : mpfr_get_emax_max());
    disturbTheDoubleArithmetic(variant);
}
inline constexpr int disturbances = 2;
#else
// x87 control words another library may leave: a 53-bit or 24-bit significand, or
// rounding towards zero.
inline void disturbTheArithmetic(int variant) {
    const std::uint16_t foreignControlWords[] = {0x027F, 0x0C7F, 0x047F};
    asm volatile("fldcw %0" : : "m"(foreignControlWords[variant]));
    disturbTheDoubleArithmetic(variant);
}
inline constexpr int disturbances = 3;
#endif

}  // namespace ionetta::testing
