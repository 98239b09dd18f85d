// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/linewriter.h"

namespace ionetta {

LineWriter::LineWriter(OutputFile& file, Charset& charset) : m_file(file), m_charset(charset) {
    m_buffer.reserve(bufferSize);
}

void LineWriter::flush() {
    if (m_buffer.empty()) {
        return;
    }
    m_file.handOver(m_buffer);
    m_buffer.reserve(bufferSize);
}

void LineWriter::convertedText(std::string_view utf8) {
    m_converted.clear();
    m_charset.encode(utf8, m_converted);
    bytes(m_converted);
}

// A text longer than the free room: fill the buffer, hand it over, and hand
// anything the buffer could not hold at all straight to the file.
void LineWriter::largeBytes(std::string_view raw) {
    const std::size_t room = bufferSize - m_buffer.size();
    m_buffer.append(raw.substr(0, room));
    raw.remove_prefix(room);
    flush();
    if (raw.size() >= bufferSize) {
        m_file.write(raw);
        return;
    }
    m_buffer.append(raw);
}

}  // namespace ionetta
