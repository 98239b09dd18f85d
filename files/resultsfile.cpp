// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/resultsfile.h"

#include <cstring>
#include <utility>

namespace ionetta {

ResultsFileWriter::ResultsFileWriter(const std::string& path)
    : m_file(path), m_charset(Charset::ofLocale()), m_lines(m_file, m_charset) {}

ResultsFileWriter::ResultsFileWriter(int descriptor, std::string name)
    : m_file(descriptor, std::move(name)),
      m_charset(Charset::ofLocale()),
      m_lines(m_file, m_charset) {}

void ResultsFileWriter::writeParameters(const CalculatorState& state) {
    m_lines.text("Z value = ");
    m_lines.text(state.text(Field::zvalue));
    m_lines.endLine();
    m_lines.text("Param A = ");
    m_lines.text(state.text(Field::ParamA));
    m_lines.endLine();
    m_lines.text("Param B = ");
    m_lines.text(state.text(Field::ParamB));
    m_lines.endLine();
    // "10<8>xa" stands for the ion size as typed: 10^8 times a.
    m_lines.text("Radius = ");
    m_lines.text(state.text(Field::Radius));
    m_lines.text("    10<8>xa ");
    m_lines.endLine();
    m_lines.text("min, max, interval = ");
    m_lines.text(state.text(Field::Imin));
    m_lines.text(", ");
    m_lines.text(state.text(Field::Imax));
    m_lines.text(", ");
    m_lines.text(state.text(Field::Iinterval));
    m_lines.endLine();
    m_lines.endLine();
    m_lines.endLine();
}

void ResultsFileWriter::appendRows(std::span<const SweepRow> rows) {
    for (const SweepRow& row : rows) {
        writeRow(row.ionicStrength.view(), row.coefficient.view());
    }
}

// Each text is copied whole from its fixed-size array, which is quicker than a copy
// of its own length, and the next text is laid over what lies past its end; the
// room asked for holds the longest lines.
void ResultsFileWriter::encodeRows(std::span<const SweepRow> rows, ByteBuffer& bytes) const {
    constexpr std::size_t longestLine = 2 * maxNumberTextLength + 3;
    char* const start = bytes.roomFor(rows.size() * longestLine);
    char* end = start;
    for (const SweepRow& row : rows) {
        std::memcpy(end, row.ionicStrength.bytes, maxNumberTextLength);
        end += row.ionicStrength.size;
        *end++ = '\t';
        std::memcpy(end, row.coefficient.bytes, maxNumberTextLength);
        end += row.coefficient.size;
        *end++ = '\r';
        *end++ = '\n';
    }
    bytes.grow(static_cast<std::size_t>(end - start));
}

// The lines written one by one before the rows go first.
void ResultsFileWriter::takeBytes(ByteBuffer& bytes) {
    m_lines.flush();
    m_file.handOver(bytes);
}

void ResultsFileWriter::commit() {
    m_lines.flush();
    m_file.commit();
}

void ResultsFileWriter::writeTable(const CalculatorState& state, SweepEngine& engine) {
    writeParameters(state);
    const ResultsTable& table = state.table();
    table.readRows(
        0, table.rowCount(),
        [this](std::string_view first, std::string_view second) { writeRow(first, second); }, *this,
        engine);
}

void writeResultsFile(const CalculatorState& state, const std::string& path, SweepEngine& engine) {
    ResultsFileWriter writer(path);
    writer.writeTable(state, engine);
    writer.commit();
}

}  // namespace ionetta
