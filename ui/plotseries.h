#pragma once

// The curve the plot draws from the results table: γ (column 1) against the ionic
// strength (column 0) of each row below the table's fixed header row whose two cells
// are number texts with the window's decimal separator. Other rows (a header left as
// an ordinary row, empty cells) are skipped. Plain C++, no Qt.

#include <cstdint>
#include <vector>

#include "ui/decimation.h"

namespace ionetta {
class ResultsTable;
class WorkerPool;
}  // namespace ionetta

namespace ionetta::ui {

struct PlotSeries {
    // Decimated into the columns asked for: at most two points a column.
    std::vector<PlotPoint> points;
    // How many rows of the table the curve stands for.
    std::int64_t rowsPlotted = 0;
    double xMin = 0;
    double xMax = 0;
    double yMin = 0;
    double yMax = 0;
};

// Whether any row would be plotted; stops at the first such row.
bool hasPlotPoint(const ResultsTable& table, char separator);

// Reads the rows in parts that the pool's threads take in turn, each part decimated
// on its own and the parts' columns merged in row order: the same series as one
// thread reading row after row. The columns span the x of the first and the last
// point, which bound the rows of any sweep; only a table with points beyond them is
// read again over its whole range. No copy of the values is kept, so that a table
// of any size needs only the columns' memory.
PlotSeries readPlotSeries(const ResultsTable& table, char separator, int columns, WorkerPool& pool);
// The same on the calling thread alone.
PlotSeries readPlotSeries(const ResultsTable& table, char separator, int columns);

}  // namespace ionetta::ui
