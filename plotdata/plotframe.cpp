// SPDX-License-Identifier: GPL-3.0-or-later
#include "plotdata/plotframe.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "calc/number/utf8.h"
#include "calc/programtexts.h"
#include "calc/state.h"
#include "plotdata/plotseries.h"

namespace ionetta {

namespace {

// The part of the curve's height added above and below it.
constexpr double heightMargin = 0.05;
// The longest field text the title shows whole, in characters.
constexpr std::size_t longestTitleText = 24;

// A range of one value still needs a width to be drawn.
AxisRange drawableRange(double low, double high) {
    if (high > low) {
        return {low, high};
    }
    const double margin = low == 0 ? 1 : std::fabs(low) * 0.1;
    return {low - margin, high + margin};
}

// Where each character of `text` begins, and its end.
std::vector<std::size_t> characterStarts(std::string_view text) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!isUtf8Continuation(text[i])) {
            starts.push_back(i);
        }
    }
    starts.push_back(text.size());
    return starts;
}

std::string shortTitleText(const std::string& text) {
    const std::vector<std::size_t> starts = characterStarts(text);
    const std::size_t characters = starts.size() - 1;
    if (characters <= longestTitleText) {
        return text;
    }
    const std::size_t keep = longestTitleText / 2 - 1;
    return text.substr(0, starts[keep]) + "\u2026" + text.substr(starts[characters - keep]);
}

}  // namespace

PlotFrame plotFrame(const PlotSeries& series) {
    const bool empty = series.points.empty();
    const AxisRange x = empty ? AxisRange{0, 1} : drawableRange(series.xMin, series.xMax);
    AxisRange y = empty ? AxisRange{0, 1} : drawableRange(series.yMin, series.yMax);
    const double margin = (y.high - y.low) * heightMargin;
    y.low -= margin;
    y.high += margin;
    const double usualRangeEnd = plotUsualRangeEnd();
    return {x, y, x.high > usualRangeEnd, {std::max(usualRangeEnd, x.low), x.high}};
}

std::string plotTitle(const CalculatorState& state) {
    return "z = " + shortTitleText(state.text(Field::zvalue)) +
           ",  A = " + shortTitleText(state.text(Field::ParamA)) +
           ",  B = " + shortTitleText(state.text(Field::ParamB)) +
           ",  10\u2078\u00d7\u00e5 = " + shortTitleText(state.text(Field::Radius));
}

std::string plotCurveName(std::int64_t rowsPlotted) {
    return "\u03b3 (" + std::to_string(rowsPlotted) + " rows)";
}

}  // namespace ionetta
