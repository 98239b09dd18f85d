#include "charset.h"

#include <langinfo.h>
#include <strings.h>

#include <cerrno>
#include <utility>

namespace ionetta {

namespace {

bool namesUtf8(const std::string& name) {
    return strcasecmp(name.c_str(), "UTF-8") == 0 || strcasecmp(name.c_str(), "UTF8") == 0;
}

bool isContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// A character the converter cannot take costs one "?": its lead byte and the
// continuation bytes after it, or a single byte when the text is 8-bit.
std::size_t unconvertibleLength(const char* at, std::size_t left, bool isUtf8) {
    std::size_t length = 1;
    if (isUtf8) {
        while (length < left && length < 4 && isContinuation(at[length])) {
            ++length;
        }
    }
    return length;
}

std::size_t asciiRunLength(std::string_view text) {
    std::size_t length = 0;
    while (length < text.size() && static_cast<unsigned char>(text[length]) < 0x80) {
        ++length;
    }
    return length;
}

// Room for the converter to write into; returns where the free space starts.
char* grow(std::string& out, std::size_t room, std::size_t& freeBytes) {
    const std::size_t used = out.size();
    out.resize(used + room);
    freeBytes = room;
    return out.data() + used;
}

void shrinkTo(std::string& out, const char* end) {
    out.resize(static_cast<std::size_t>(end - out.data()));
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
      m_decoder(std::exchange(other.m_decoder, invalidConverter())) {}

void Charset::encode(std::string_view utf8, std::string& out) {
    if (m_isUtf8) {
        out.append(utf8);
        return;
    }
    convert(m_encoder, utf8, true, out);
}

std::string Charset::decode(std::string_view bytes) {
    if (m_isUtf8) {
        return std::string(bytes);
    }
    std::string out;
    convert(m_decoder, bytes, false, out);
    return out;
}

// ASCII runs skip the converter when the set shares ASCII; what is left goes
// through it. A converter that could not be opened (a locale whose set the
// system cannot convert) leaves ASCII and turns everything else into "?".
void Charset::convert(iconv_t converter, std::string_view input, bool inputIsUtf8,
                      std::string& out) {
    const bool canConvert = converter != invalidConverter();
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
        std::size_t outLeft = 0;
        char* outAt = grow(out, inLeft * 4 + 16, outLeft);
        const std::size_t result = iconv(converter, &in, &inLeft, &outAt, &outLeft);
        const int error = errno;
        if (result != static_cast<std::size_t>(-1)) {
            iconv(converter, nullptr, nullptr, &outAt, &outLeft);
        }
        shrinkTo(out, outAt);
        input.remove_prefix(input.size() - inLeft);
        if (result == static_cast<std::size_t>(-1) && error != E2BIG) {
            // No look-alike, or a broken sequence: the set's default character.
            out += '?';
            input.remove_prefix(unconvertibleLength(input.data(), input.size(), inputIsUtf8));
        }
    }
}

}  // namespace ionetta
