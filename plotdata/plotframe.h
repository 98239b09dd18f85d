// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The plot's rules, which the window's plot and the page's draw alike: the ranges
// the axes span, the shading of the ionic strengths beyond the equation's usual
// range, the title, the curve's legend and how many digits the axes' numbers show.
// Only numbers and texts here; each plot draws them with its own widgets.

#include <cstdint>
#include <string>

namespace ionetta {

class CalculatorState;
struct PlotSeries;

struct AxisRange {
    double low;
    double high;

    friend bool operator==(const AxisRange&, const AxisRange&) = default;
};

struct PlotFrame {
    AxisRange x;
    // The curve's height with a margin above and below, so that its ends stay off
    // the frame.
    AxisRange y;
    // The ionic strengths beyond the usual range, drawn shaded when the axis
    // reaches there.
    bool shaded;
    AxisRange shading;
};

// The frame for `series`: its values as they span, one value given a width of its
// own, and no points the unit square.
PlotFrame plotFrame(const PlotSeries& series);

// The title: z, A, B and 10⁸×å as their field texts stand, the way the results file
// writes them, each long one shortened in the middle so that the title stays one line.
std::string plotTitle(const CalculatorState& state);

// The curve's legend, "γ (1001 rows)".
std::string plotCurveName(std::int64_t rowsPlotted);

// The axes' numbers show at most this many significant digits, with the program's
// decimal separator.
inline constexpr int plotTickDigits = 4;

}  // namespace ionetta
