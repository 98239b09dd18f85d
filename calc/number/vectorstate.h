// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Code built for AVX (some of the libraries a window loads) can leave the upper
// halves of the vector registers in use. Until they are cleared, every SSE
// instruction of this program's double precision path waits on them, which makes
// it several times slower. Clearing them changes no value the program holds.

namespace ionetta {

inline void clearVectorUpperHalves() {
#if defined(__x86_64__) || defined(__i386__)
    static const bool hasAvx = __builtin_cpu_supports("avx");
    if (hasAvx) {
        asm volatile("vzeroupper");
    }
#endif
}

}  // namespace ionetta
