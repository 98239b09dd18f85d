// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/charset.h"

#include <langinfo.h>
#include <strings.h>

#include <cerrno>
#include <utility>

#include "calc/number/utf8.h"

namespace ionetta {

namespace {

bool namesUtf8(const std::string& name) {
    return strcasecmp(name.c_str(), "UTF-8") == 0 || strcasecmp(name.c_str(), "UTF8") == 0;
}

// A character the converter cannot take costs one "?": its lead byte and the
// continuation bytes after it, or a single byte when the text is 8-bit.
std::size_t unconvertibleLength(const char* at, std::size_t left, bool isUtf8) {
    std::size_t length = 1;
    if (isUtf8) {
        while (length < left && length < 4 && isUtf8Continuation(at[length])) {
            ++length;
        }
    }
    return length;
}

}  // namespace

Charset Charset::ofLocale() {
    return Charset(nl_langinfo(CODESET));
}

Charset::Charset(std::string name) : m_name(std::move(name)), m_isUtf8(namesUtf8(m_name)) {
    if (m_isUtf8) {
        return;
    }
    // TRANSLIT gives the look-alike ("EUR" for the euro sign in ASCII).
    m_encoder = iconv_open((m_name + "//TRANSLIT").c_str(), "UTF-8");
    m_decoder = iconv_open("UTF-8", m_name.c_str());
    std::string ascii;
    for (char c = 1; c < 0x7F; ++c) {
        ascii += c;
    }
    std::string converted;
    convert(m_encoder, ascii, true, converted);
    m_sharesAscii = converted == ascii;
    tabulateSingleBytes();
}

// Decoding a one-byte set is a lookup per byte, however many bytes the set
// leaves undefined. A byte that starts a longer character shows a set of more
// than one byte per character, which keeps the converter.
void Charset::tabulateSingleBytes() {
    if (!m_sharesAscii || m_decoder == invalidConverter()) {
        return;
    }
    std::vector<std::string> texts;
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        char in[1] = {static_cast<char>(byte)};
        char out[8];
        char* inAt = in;
        char* outAt = out;
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof out;
        iconv(m_decoder, nullptr, nullptr, nullptr, nullptr);
        if (iconv(m_decoder, &inAt, &inLeft, &outAt, &outLeft) != static_cast<std::size_t>(-1)) {
            texts.emplace_back(out, static_cast<std::size_t>(outAt - out));
        } else if (errno == EILSEQ) {
            texts.emplace_back("?");
        } else {
            return;
        }
    }
    m_upperByteTexts = std::move(texts);
}

Charset::~Charset() {
    if (m_encoder != invalidConverter()) {
        iconv_close(m_encoder);
    }
    if (m_decoder != invalidConverter()) {
        iconv_close(m_decoder);
    }
}

Charset::Charset(Charset&& other) noexcept
    : m_name(std::move(other.m_name)),
      m_isUtf8(other.m_isUtf8),
      m_sharesAscii(other.m_sharesAscii),
      m_encoder(std::exchange(other.m_encoder, invalidConverter())),
      m_decoder(std::exchange(other.m_decoder, invalidConverter())),
      m_upperByteTexts(std::move(other.m_upperByteTexts)) {}

void Charset::encode(std::string_view utf8, std::string& out) {
    if (m_isUtf8) {
        out.append(utf8);
        return;
    }
    convert(m_encoder, utf8, true, out);
}

std::string Charset::decode(std::string&& bytes) {
    if (m_isUtf8) {
        return std::move(bytes);
    }
    return decode(std::string_view(bytes));
}

std::string Charset::decode(std::string_view bytes) {
    if (m_isUtf8) {
        return std::string(bytes);
    }
    std::string out;
    if (m_upperByteTexts.empty()) {
        convert(m_decoder, bytes, false, out);
        return out;
    }
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        const std::size_t ascii = asciiRunLength(bytes);
        out.append(bytes.substr(0, ascii));
        bytes.remove_prefix(ascii);
        if (!bytes.empty()) {
            out += m_upperByteTexts[static_cast<unsigned char>(bytes.front()) - 0x80];
            bytes.remove_prefix(1);
        }
    }
    return out;
}

// ASCII runs skip the converter when the set shares ASCII; what is left goes
// through it, a piece at a time, so that a text full of characters without a
// look-alike costs time in proportion to its length. A converter that could not
// be opened (a locale whose set the system cannot convert) leaves ASCII and turns
// everything else into "?".
void Charset::convert(iconv_t converter, std::string_view input, bool inputIsUtf8,
                      std::string& out) {
    const bool canConvert = converter != invalidConverter();
    char piece[16 * 1024];
    while (!input.empty()) {
        if (m_sharesAscii || !canConvert) {
            const std::size_t ascii = asciiRunLength(input);
            out.append(input.substr(0, ascii));
            input.remove_prefix(ascii);
            if (input.empty()) {
                break;
            }
        }
        if (!canConvert) {
            out += '?';
            input.remove_prefix(unconvertibleLength(input.data(), input.size(), inputIsUtf8));
            continue;
        }
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(input.data());
        std::size_t inLeft = input.size();
        char* outAt = piece;
        std::size_t outLeft = sizeof piece;
        const std::size_t result = iconv(converter, &in, &inLeft, &outAt, &outLeft);
        const int error = errno;
        if (inLeft == 0) {
            iconv(converter, nullptr, nullptr, &outAt, &outLeft);
        }
        out.append(piece, static_cast<std::size_t>(outAt - piece));
        input.remove_prefix(input.size() - inLeft);
        if (result == static_cast<std::size_t>(-1) && error != E2BIG) {
            // No look-alike, or a broken sequence: the set's default character.
            out += '?';
            input.remove_prefix(unconvertibleLength(input.data(), input.size(), inputIsUtf8));
        }
    }
}

}  // namespace ionetta
