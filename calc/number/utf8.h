// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one UTF-8 fact the program needs when it cuts or skips characters.

namespace ionetta {

// A byte that continues a character begun by an earlier byte.
inline bool isUtf8Continuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace ionetta
