// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The results grid as a screen reader reads it: a table with the table's row count
// and each row at its own index, the header row's texts as its column headers.

namespace ionetta::ui {

// Lets Qt's accessibility find the grid's table; once for the whole program.
void installResultsGridAccessible();

// A shown cell's index among the accessible table's children (the header row's
// cells come first while it is shown); -1 beyond the children an index can count.
int accessibleChildIndex(bool headerRowShown, int column, int row);

}  // namespace ionetta::ui
