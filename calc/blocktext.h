// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What Copy puts on the clipboard from the results table, in the window and the
// web page alike: a block of cells as lines of TAB-separated texts, exactly as the
// grid shows them, which a spreadsheet pastes as a block of cells.

#include <string_view>

#include "calc/resultstable.h"

namespace ionetta {

// A rectangle of cells in table coordinates: row 0 is the header row.
struct CellBlock {
    int firstColumn;
    int lastColumn;
    int firstRow;
    int lastRow;

    bool isEmpty() const { return firstRow > lastRow || firstColumn > lastColumn; }
    bool isOneCell() const { return firstRow == lastRow && firstColumn == lastColumn; }
};

// Appends the lines of the block's rows first to last to `text` (a std::string or
// a QByteArray): cells separated by TAB, each row ended by a line feed, except
// that a block of one cell is its text alone, so that it pastes into an edit box
// as it is. Cell texts are numbers and captions, which hold neither TABs nor line
// ends. A sweep's rows are formed by `engine`.
template <typename Text>
void appendBlockText(const ResultsTable& table, const CellBlock& block, int first, int last,
                     Text& text, SweepEngine& engine = inOrderSweepEngine()) {
    const bool oneCell = block.isOneCell();
    table.readRows(
        first, last + 1,
        [&](std::string_view column0, std::string_view column1) {
            const std::string_view cells[] = {column0, column1};
            for (int column = block.firstColumn; column <= block.lastColumn; ++column) {
                if (column != block.firstColumn) {
                    text.push_back('\t');
                }
                text.append(cells[column].data(), cells[column].size());
            }
            if (!oneCell) {
                text.push_back('\n');
            }
        },
        engine);
}

}  // namespace ionetta
