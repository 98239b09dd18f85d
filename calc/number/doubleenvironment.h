// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The environment of the processor's double arithmetic, which the sweep's double
// path (calc/sweep/fastpoint.cpp) computes in and its bound assumes: rounding to nearest,
// subnormals kept (no flush to zero), every exception masked. A library may change
// it for the thread that calls it (SSE's MXCSR on x86-64, FPCR on arm64);
// useProgramEnvironment sets it back with the extended arithmetic's own.
// WebAssembly's arithmetic has no modes to set.

#include <cstdint>

namespace ionetta {

inline void useDoubleEnvironment() {
#if defined(__x86_64__) || (defined(__i386__) && defined(__SSE2__))
    // Round to nearest (bits 13 and 14 clear), no flush to zero (15) and no
    // denormals-are-zero (6), every exception masked (7 to 12); the exception flags
    // (0 to 5) kept. Written only when it differs: reading it is the cheaper.
    std::uint32_t control = 0;
    asm volatile("stmxcsr %0" : "=m"(control));
    const std::uint32_t program = (control & 0x3F) | 0x1F80;
    if (control != program) {
        asm volatile("ldmxcsr %0" : : "m"(program));
    }
#elif defined(__aarch64__)
    // Round to nearest (RMode 0), no flush to zero, no default NaN, no traps: 0.
    std::uint64_t control = 0;
    asm volatile("mrs %0, fpcr" : "=r"(control));
    if (control != 0) {
        asm volatile("msr fpcr, %0" : : "r"(std::uint64_t{0}));
    }
#endif
}

}  // namespace ionetta
