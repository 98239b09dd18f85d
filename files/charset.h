// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The character set of the files this program writes and reads: the one of the
// process's locale (LC_CTYPE), set once at start-up. Texts inside the program are
// UTF-8; under a UTF-8 locale they go out byte for byte, under an 8-bit locale each
// character the set lacks becomes its closest look-alike, or "?" when there is none.

#include <iconv.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace ionetta {

// The length of the plain ASCII text `text` begins with, eight bytes at a time: the
// table's texts are short and there are millions.
inline std::size_t asciiRunLength(std::string_view text) noexcept {
    std::size_t length = 0;
    for (; length + 8 <= text.size(); length += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + length, 8);
        if ((word & 0x8080808080808080ULL) != 0) {
            break;
        }
    }
    while (length < text.size() && static_cast<unsigned char>(text[length]) < 0x80) {
        ++length;
    }
    return length;
}

class Charset {
public:
    // The character set of the locale in force now.
    static Charset ofLocale();

    // A character set by its iconv name, such as "UTF-8" or "ISO-8859-1".
    explicit Charset(std::string name);
    ~Charset();
    Charset(Charset&& other) noexcept;
    Charset& operator=(Charset&&) = delete;
    Charset(const Charset&) = delete;
    Charset& operator=(const Charset&) = delete;

    const std::string& name() const noexcept { return m_name; }

    // True when `text` needs no conversion: every text under UTF-8, plain ASCII
    // under any set that shares ASCII. Checked per text so that the table's
    // number texts never reach the converter.
    bool passesUnchanged(std::string_view text) const noexcept {
        return m_isUtf8 || (m_sharesAscii && isAscii(text));
    }

    // True when every plain ASCII text passes unchanged, so that texts known to be
    // ASCII, such as a sweep's numbers, need no look at all.
    bool passesAsciiUnchanged() const noexcept { return m_isUtf8 || m_sharesAscii; }

    // Appends `utf8` in this character set to `out`.
    void encode(std::string_view utf8, std::string& out);
    // `bytes` in this character set as UTF-8; a byte the set does not define
    // becomes "?".
    std::string decode(std::string_view bytes);
    // The same, taking over the bytes when they need no conversion.
    std::string decode(std::string&& bytes);

    static bool isAscii(std::string_view text) noexcept {
        return asciiRunLength(text) == text.size();
    }

private:
    void convert(iconv_t converter, std::string_view input, bool inputIsUtf8, std::string& out);
    void tabulateSingleBytes();

    std::string m_name;
    bool m_isUtf8 = false;
    bool m_sharesAscii = false;
    iconv_t m_encoder = invalidConverter();
    iconv_t m_decoder = invalidConverter();
    // For a set of one byte per character: the UTF-8 text of each byte from 0x80.
    std::vector<std::string> m_upperByteTexts;

    static iconv_t invalidConverter() noexcept { return reinterpret_cast<iconv_t>(-1); }
};

}  // namespace ionetta
