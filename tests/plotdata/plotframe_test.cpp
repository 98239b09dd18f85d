// SPDX-License-Identifier: GPL-3.0-or-later
#include "plotdata/plotframe.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "calc/state.h"
#include "plotdata/plotseries.h"

namespace ionetta {
namespace {

struct Span {
    double xMin;
    double xMax;
    double yMin;
    double yMax;
};

// The rows tests/plotdata/plotframe_reference.py prints.
TEST(PlotFrame, WidensOneValueAddsTheMarginAndShadesBeyondTheUsualRange) {
    struct Case {
        const char* name;
        std::optional<Span> span;  // none: no points
        AxisRange x;
        AxisRange y;
        bool shaded;
        AxisRange shading;
    };
    // clang-format off
    const Case cases[] = {
        {"a sweep to 1", {{0x0.0p+0, 0x1.0000000000000p+0, 0x1.3333333333333p-1, 0x1.0000000000000p+0}}, {0x0.0p+0, 0x1.0000000000000p+0}, {0x1.28f5c28f5c28fp-1, 0x1.051eb851eb852p+0}, true, {0x1.999999999999ap-4, 0x1.0000000000000p+0}},
        {"within the usual range", {{0x0.0p+0, 0x1.999999999999ap-5, 0x1.999999999999ap-1, 0x1.0000000000000p+0}}, {0x0.0p+0, 0x1.999999999999ap-5}, {0x1.947ae147ae148p-1, 0x1.028f5c28f5c29p+0}, false, {0x1.999999999999ap-4, 0x1.999999999999ap-5}},
        {"one point at 0", {{0x0.0p+0, 0x0.0p+0, 0x1.0000000000000p+0, 0x1.0000000000000p+0}}, {-0x1.0000000000000p+0, 0x1.0000000000000p+0}, {0x1.c7ae147ae147bp-1, 0x1.1c28f5c28f5c3p+0}, true, {0x1.999999999999ap-4, 0x1.0000000000000p+0}},
        {"one point beyond the range", {{0x1.0000000000000p-1, 0x1.0000000000000p-1, -0x1.0000000000000p-2, -0x1.0000000000000p-2}}, {0x1.ccccccccccccdp-2, 0x1.199999999999ap-1}, {-0x1.1c28f5c28f5c3p-2, -0x1.c7ae147ae147bp-3}, true, {0x1.ccccccccccccdp-2, 0x1.199999999999ap-1}},
        {"starting beyond the range", {{0x1.999999999999ap-3, 0x1.999999999999ap-2, 0x1.6666666666666p-1, 0x1.8000000000000p-1}}, {0x1.999999999999ap-3, 0x1.999999999999ap-2}, {0x1.651eb851eb852p-1, 0x1.8147ae147ae14p-1}, true, {0x1.999999999999ap-3, 0x1.999999999999ap-2}},
        {"no points", {}, {0x0.0p+0, 0x1.0000000000000p+0}, {-0x1.999999999999ap-5, 0x1.0cccccccccccdp+0}, true, {0x1.999999999999ap-4, 0x1.0000000000000p+0}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlotSeries series;
        if (c.span) {
            series.points = {{c.span->xMin, c.span->yMin}, {c.span->xMax, c.span->yMax}};
            series.xMin = c.span->xMin;
            series.xMax = c.span->xMax;
            series.yMin = c.span->yMin;
            series.yMax = c.span->yMax;
        }
        const PlotFrame frame = plotFrame(series);
        EXPECT_EQ(frame.x, c.x);
        EXPECT_EQ(frame.y, c.y);
        EXPECT_EQ(frame.shaded, c.shaded);
        EXPECT_EQ(frame.shading, c.shading);
    }
}

TEST(PlotFrame, TitleShortensALongFieldTextInTheMiddleByCharacters) {
    struct Case {
        const char* name;
        const char* zvalue;
        const char* title;
    };
    const Case cases[] = {
        {"start-up texts", "1", "z = 1,  A = 0.5092,  B = 0.3286,  10⁸×å = 4.0"},
        {"24 characters, whole", "123456789012345678901234",
         "z = 123456789012345678901234,  A = 0.5092,  B = 0.3286,  10⁸×å = 4.0"},
        {"25 characters", "1234567890123456789012345",
         "z = 12345678901…56789012345,  A = 0.5092,  B = 0.3286,  10⁸×å = 4.0"},
        {"25 characters of two bytes each", "ååååååååååååååååååååååååå",
         "z = ååååååååååå…ååååååååååå,  A = 0.5092,  B = 0.3286,  10⁸×å = 4.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CalculatorState state;
        state.setText(Field::zvalue, c.zvalue);
        EXPECT_EQ(plotTitle(state), c.title);
    }
}

TEST(PlotFrame, CurveNameCountsTheRows) {
    EXPECT_EQ(plotCurveName(1001), "γ (1001 rows)");
    EXPECT_EQ(plotCurveName(0), "γ (0 rows)");
}

}  // namespace
}  // namespace ionetta
