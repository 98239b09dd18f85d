// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The files layer: the results file of the save command and the folder memory,
// in standard C++ and POSIX. It knows the calculator state but no window; the
// window shows the save dialog and hands the chosen path to saveResults() (files/save.h).
//
// A results file holds five lines with the parameter field texts as they stand,
// two empty lines and one TAB-separated line per table row, each line ended by
// CR LF, in the character set of the process's locale.

#include <string>
#include <string_view>

#include "calc/state.h"
#include "files/charset.h"
#include "files/linewriter.h"
#include "files/outputfile.h"

namespace ionetta {

// Writes a results file line by line, so that the command-line companion can
// stream rows without keeping a table.
class ResultsFileWriter {
public:
    // Replaces the file at `path` (or the one its link leads to) on commit().
    explicit ResultsFileWriter(const std::string& path);
    // Writes to a descriptor the caller opened and closes, such as standard
    // output; `name` stands for it in error messages.
    ResultsFileWriter(int descriptor, std::string name);

    // The five parameter lines and the two empty lines.
    void writeParameters(const CalculatorState& state);

    void writeRow(std::string_view ionicStrength, std::string_view coefficient) {
        m_lines.text(ionicStrength);
        m_lines.bytes("\t");
        m_lines.text(coefficient);
        m_lines.endLine();
    }

    // Until this succeeds, a file at the path is left as it was.
    void commit();

private:
    OutputFile m_file;
    Charset m_charset;
    LineWriter m_lines;
};

// The parameters and every row of the table, rows 0 to the last, a sweep's rows
// formed by `engine`.
void writeResultsFile(const CalculatorState& state, const std::string& path,
                      SweepEngine& engine = inOrderSweepEngine());

}  // namespace ionetta
