// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A copy for the many short texts of a table, such as a number text into its cell
// or into a results file's line: two overlapping word copies move them faster than
// a general copy of unknown length.

#include <cstddef>
#include <cstring>

namespace ionetta {

inline void copyShortBytes(char* to, const char* from, std::size_t size) {
    if (size >= 8 && size <= 16) {
        std::memcpy(to, from, 8);
        std::memcpy(to + size - 8, from + size - 8, 8);
    } else if (size >= 4 && size < 8) {
        std::memcpy(to, from, 4);
        std::memcpy(to + size - 4, from + size - 4, 4);
    } else if (size > 0) {
        // An empty view may hold no pointer at all, which memcpy must not be given.
        std::memcpy(to, from, size);
    }
}

}  // namespace ionetta
