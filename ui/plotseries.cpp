#include "ui/plotseries.h"

#include <algorithm>
#include <optional>

#include "calc/numbers.h"
#include "calc/resultstable.h"

namespace ionetta::ui {

namespace {

// Calls `visit(x, y)` for each row that is a point of the curve, in row order,
// while it returns true.
template <typename Visit>
void visitPoints(const ResultsTable& table, char separator, Visit visit) {
    const int rows = table.rowCount();
    for (int row = table.fixedRowCount(); row < rows; ++row) {
        const std::optional<double> x = readNumberTextIfAny(table.cell(0, row), separator);
        if (!x) {
            continue;
        }
        const std::optional<double> y = readNumberTextIfAny(table.cell(1, row), separator);
        if (y && !visit(*x, *y)) {
            return;
        }
    }
}

}  // namespace

bool hasPlotPoint(const ResultsTable& table, char separator) {
    bool found = false;
    visitPoints(table, separator, [&](double, double) {
        found = true;
        return false;
    });
    return found;
}

PlotSeries readPlotSeries(const ResultsTable& table, char separator, int columns) {
    PlotSeries series;
    bool any = false;
    visitPoints(table, separator, [&](double x, double) {
        series.xMin = any ? std::min(series.xMin, x) : x;
        series.xMax = any ? std::max(series.xMax, x) : x;
        any = true;
        return true;
    });
    if (!any) {
        return series;
    }
    MinMaxDecimator decimator(series.xMin, series.xMax, columns);
    visitPoints(table, separator, [&](double x, double y) {
        decimator.add(x, y);
        return true;
    });
    series.points = decimator.points();
    series.rowsPlotted = decimator.pointsAdded();
    const auto [lowest, highest] =
        std::minmax_element(series.points.begin(), series.points.end(),
                            [](const PlotPoint& a, const PlotPoint& b) { return a.y < b.y; });
    series.yMin = lowest->y;
    series.yMax = highest->y;
    return series;
}

}  // namespace ionetta::ui
