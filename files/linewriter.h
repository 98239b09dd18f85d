// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Text lines into an OutputFile: each line ended by CR LF, each text in the
// files' character set, collected in a large buffer that goes to the file's
// writer thread whole. A sweep's table has millions of short lines, so a text that
// needs no conversion (any text under a UTF-8 locale, plain ASCII under an 8-bit
// one) is copied straight into the buffer.

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "calc/number/shortcopy.h"
#include "calc/sweep/bytebuffer.h"
#include "files/charset.h"
#include "files/outputfile.h"

namespace ionetta {

class LineWriter {
public:
    static constexpr std::size_t bufferSize = std::size_t{1} << 20;

    LineWriter(OutputFile& file, Charset& charset);

    // A text in the files' character set.
    void text(std::string_view utf8) {
        if (m_charset.passesUnchanged(utf8)) {
            bytes(utf8);
        } else {
            convertedText(utf8);
        }
    }
    // Bytes already in the files' character set (the layout's own ASCII).
    void bytes(std::string_view raw) {
        if (raw.size() > bufferSize - m_buffer.size()) {
            largeBytes(raw);
            return;
        }
        copyShortBytes(m_buffer.roomFor(raw.size()), raw.data(), raw.size());
        m_buffer.grow(raw.size());
    }
    void endLine() { bytes("\r\n"); }

    // Hands everything collected to the file.
    void flush();

private:
    void convertedText(std::string_view utf8);
    void largeBytes(std::string_view raw);

    OutputFile& m_file;
    Charset& m_charset;
    ByteBuffer m_buffer;
    std::string m_converted;
};

}  // namespace ionetta
