// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What Copy puts on the clipboard from the results grid: a block of cells as lines
// of TAB-separated texts, exactly as the grid shows them, which a spreadsheet
// pastes as a block of cells.

#include <QByteArray>

#include "calc/sweeprows.h"

class QMimeData;

namespace ionetta {
class ResultsTable;
}

namespace ionetta::ui {

// A rectangle of cells in table coordinates: row 0 is the header row.
struct CellBlock {
    int firstColumn;
    int lastColumn;
    int firstRow;
    int lastRow;
};

// The block's texts: cells separated by TAB, each row ended by a line end; a single
// cell is its text alone, so that it pastes into an edit box as it is. Cell texts
// are numbers and captions, which hold neither TABs nor line ends.
// A sweep's rows are formed by `engine`.
QByteArray tabSeparatedText(const ResultsTable& table, const CellBlock& block,
                            SweepEngine& engine = inOrderSweepEngine());

// The text as plain text and as tab-separated values, one buffer shared by both.
QMimeData* tabSeparatedMimeData(const QByteArray& text);

}  // namespace ionetta::ui
