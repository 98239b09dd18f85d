// SPDX-License-Identifier: GPL-3.0-or-later
#include "plotdata/plotseries.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "calc/number/extended.h"
#include "calc/number/numberreading.h"
#include "calc/sweep/resultstable.h"
#include "platform/workerpool.h"

namespace ionetta {

namespace {

// Reads rows one after another. A table's number cells are mostly the plain decimals
// a sweep writes, which the quick reader takes; and a sweep's coefficient, written
// with four decimals, changes only every few rows, so that a γ text like the one of
// the row before is not read again.
class RowReader {
public:
    explicit RowReader(char separator) : m_separator(separator) {}

    std::optional<PlotPoint> point(std::string_view xText, std::string_view yText) {
        const std::optional<double> x = readNumberTextIfAnyFast(xText, m_separator);
        if (!x) {
            return std::nullopt;
        }
        if (yText != m_lastYText) {
            const std::optional<double> y = readNumberTextIfAnyFast(yText, m_separator);
            m_lastYText.assign(yText);
            m_lastYIsNumber = y.has_value();
            m_lastY = y.value_or(0);
        }
        if (!m_lastYIsNumber) {
            return std::nullopt;
        }
        return PlotPoint{*x, m_lastY};
    }

    std::optional<PlotPoint> point(const ResultsTable& table, int row) {
        return point(table.cell(0, row), table.cell(1, row));
    }

private:
    char m_separator;
    // The empty text is no number.
    std::string m_lastYText;
    bool m_lastYIsNumber = false;
    double m_lastY = 0;
};

// The lowest and highest x of the points read; the first of equal ones, as a reading
// in row order keeps it. Empty until a point is included.
struct XRange {
    double min = std::numeric_limits<double>::infinity();
    double max = -std::numeric_limits<double>::infinity();

    void include(const XRange& later) {
        if (later.min < min) {
            min = later.min;
        }
        if (later.max > max) {
            max = later.max;
        }
    }
    friend bool operator==(const XRange&, const XRange&) = default;
};

// The x of the first and of the last point, searched from either end of the rows
// that hold texts.
std::optional<XRange> rangeOfEnds(const ResultsTable& table, char separator) {
    RowReader reader(separator);
    const int rows = table.rowCount();
    for (int top = table.firstRowWithText(table.fixedRowCount()); top >= 0 && top < rows;
         top = table.firstRowWithText(top + 1)) {
        if (const std::optional<PlotPoint> head = reader.point(table, top)) {
            for (int bottom = table.lastRowWithText(rows);;
                 bottom = table.lastRowWithText(bottom)) {
                if (const std::optional<PlotPoint> tail = reader.point(table, bottom)) {
                    return XRange{std::min(head->x, tail->x), std::max(head->x, tail->x)};
                }
            }
        }
    }
    return std::nullopt;
}

struct Decimation {
    MinMaxDecimator columns;
    XRange pointsRange;
};

// Enough rows that taking a part costs nothing beside reading it; several parts for
// each thread, so that one held up by another program's work leaves the rest to the
// others.
constexpr int fewestRowsPerPart = 65'536;
constexpr unsigned partsPerThread = 4;

Decimation decimateRows(const ResultsTable& table, char separator, int firstRow, int endRow,
                        Decimation part) {
    XRange& range = part.pointsRange;
    RowReader reader(separator);
    table.readRows(firstRow, endRow, [&](std::string_view x, std::string_view y) {
        if (const std::optional<PlotPoint> point = reader.point(x, y)) {
            part.columns.add(point->x, point->y);
            range.include({point->x, point->x});
        }
    });
    return part;
}

// The rows decimated into `columns` columns over `over`, which is to hold every
// point of the table.
Decimation decimateRows(const ResultsTable& table, char separator, XRange over, int columns,
                        WorkerPool& pool) {
    const int firstRow = table.fixedRowCount();
    const std::int64_t rows = std::max(table.rowCount() - firstRow, 0);
    const auto partCount = static_cast<int>(std::clamp<std::int64_t>(
        rows / fewestRowsPerPart, 1, std::int64_t{pool.threadCount()} * partsPerThread));
    const Decimation empty{MinMaxDecimator(over.min, over.max, columns), XRange{}};
    std::vector<Decimation> parts(static_cast<std::size_t>(partCount), empty);
    std::atomic<int> nextPart = 0;
    pool.run([&](unsigned) {
        // The texts are read in the arithmetic they were written in, and the control
        // word is each thread's own.
        useProgramEnvironment();
        for (int index = nextPart++; index < partCount; index = nextPart++) {
            const auto partRow = [&](int part) {
                return static_cast<int>(firstRow + rows * part / partCount);
            };
            Decimation& part = parts[static_cast<std::size_t>(index)];
            part =
                decimateRows(table, separator, partRow(index), partRow(index + 1), std::move(part));
        }
    });
    Decimation merged = std::move(parts.front());
    for (auto part = parts.begin() + 1; part != parts.end(); ++part) {
        merged.columns.merge(part->columns);
        merged.pointsRange.include(part->pointsRange);
    }
    return merged;
}

}  // namespace

bool hasPlotPoint(const ResultsTable& table, char separator) {
    return rangeOfEnds(table, separator).has_value();
}

PlotSeries readPlotSeries(const ResultsTable& table, char separator, int columns,
                          WorkerPool& pool) {
    PlotSeries series;
    const std::optional<XRange> ends = rangeOfEnds(table, separator);
    if (!ends) {
        return series;
    }
    Decimation decimation = decimateRows(table, separator, *ends, columns, pool);
    if (decimation.pointsRange != *ends) {
        decimation = decimateRows(table, separator, decimation.pointsRange, columns, pool);
    }
    series.points = decimation.columns.points();
    series.rowsPlotted = decimation.columns.pointsAdded();
    series.xMin = decimation.pointsRange.min;
    series.xMax = decimation.pointsRange.max;
    const auto [lowest, highest] =
        std::minmax_element(series.points.begin(), series.points.end(),
                            [](const PlotPoint& a, const PlotPoint& b) { return a.y < b.y; });
    series.yMin = lowest->y;
    series.yMax = highest->y;
    return series;
}

}  // namespace ionetta
