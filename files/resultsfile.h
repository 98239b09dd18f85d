// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The files layer: the results file of the save command and the folder memory,
// in standard C++ and POSIX. It knows the calculator state but no window; the
// window shows the save dialog and hands the chosen path to saveResults() (files/save.h).
//
// A results file holds five lines with the parameter field texts as they stand,
// two empty lines and one TAB-separated line per table row, each line ended by
// CR LF, in the character set of the process's locale.

#include <span>
#include <string>
#include <string_view>

#include "calc/state.h"
#include "calc/sweep/sweeprows.h"
#include "files/charset.h"
#include "files/linewriter.h"
#include "files/outputfile.h"

namespace ionetta {

// Writes a results file line by line, so that the command-line companion can
// stream rows without keeping a table. As a sink of a sweep's rows it takes them
// as their finished lines, formed by the engine's threads, which go to the
// file's writer thread in whole buffers.
class ResultsFileWriter final : public SweepRowSink, public SweepBytesSink {
public:
    // Replaces the file at `path` (or the one its link leads to) on commit().
    explicit ResultsFileWriter(const std::string& path);
    // Writes to a descriptor the caller opened and closes, such as standard
    // output; `name` stands for it in error messages.
    ResultsFileWriter(int descriptor, std::string name);

    // The five parameter lines and the two empty lines.
    void writeParameters(const CalculatorState& state);
    // Those lines and every row of the table, rows 0 to the last, a sweep's rows
    // formed by `engine`.
    void writeTable(const CalculatorState& state, SweepEngine& engine);

    void writeRow(std::string_view ionicStrength, std::string_view coefficient) {
        m_lines.text(ionicStrength);
        m_lines.bytes("\t");
        m_lines.text(coefficient);
        m_lines.endLine();
    }

    void appendRows(std::span<const SweepRow> rows) override;
    // A sweep's texts are ASCII: where the files' character set keeps ASCII as it
    // is, their lines are formed on any thread without a converter.
    SweepBytesSink* asBytesSink() noexcept override {
        return m_charset.passesAsciiUnchanged() ? this : nullptr;
    }
    void encodeRows(std::span<const SweepRow> rows, ByteBuffer& bytes) const override;
    void takeBytes(ByteBuffer& bytes) override;

    // Until this succeeds, a file at the path is left as it was.
    void commit();

private:
    OutputFile m_file;
    Charset m_charset;
    LineWriter m_lines;
};

// The file of writeTable at `path`.
void writeResultsFile(const CalculatorState& state, const std::string& path,
                      SweepEngine& engine = inOrderSweepEngine());

}  // namespace ionetta
