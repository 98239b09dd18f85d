// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/sweep/fastpoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "calc/commands.h"

namespace ionetta {
namespace {

struct PointCase {
    const char* name;
    IonParameters ion;
    double min;
    double interval;
    std::int32_t point;
};

constexpr IonParameters startupIon{1, 0.5092, 0.3286, 4.0};
constexpr IonParameters divalentIon{2, 0.5092, 0.3286, 4.0};

// Points within a unit or two in the last place of a rounding boundary, where plain
// double precision gives the other text: the coefficient just beside a half-way point
// of its fourth decimal (the ionic strength is min itself), the ionic strength
// beside one of its eighth, where the stores through extended precision decide.
const PointCase coefficientBoundaryCases[] = {
    {"z 1, 0.63285", startupIon, 0x1.48971c88e6bap-1, 0.001, 1},
    {"z 1, 0.97695", startupIon, 0x1.b55f31a0dcdf6p-12, 0.001, 1},
    {"z 2, 0.15555", divalentIon, 0x1.6008c7fb2f3bep-1, 0.001, 1},
    {"z 2, 0.22955", divalentIon, 0x1.240f291db9abp-2, 0.001, 1},
    {"z 2, 0.44045", divalentIon, 0x1.a62019a7b68d3p-5, 0.001, 1},
    {"z 3, 0.10005", {3, 0.5115, 0.3291, 9}, 0x1.7b858953688cfp-2, 0.001, 1},
    {"z -1, 0.58475", {-1, 0.5092, 0.3286, 3.5}, 0x1.ddee5debb8608p-1, 0.001, 1},
    {"z 4, 0.01215", {4, 0.52, 0.33, 11}, 0x1.f69a606825fffp+0, 0.001, 1},
    // Far from 1, where the double path's error grows with the exponent.
    {"z 2, 0.05655", divalentIon, 0x1.3c02e5a21d86dp+3, 0.001, 1},
    {"z 4, 0.00015", {4, 0.5092, 0.3286, 4.0}, 0x1.8048b6680ea0ep+0, 0.001, 1},
    {"z 4, 0.00095", {4, 0.5092, 0.3286, 4.0}, 0x1.0c56c216bb074p-1, 0.001, 1},
    {"z 6, 0.00015", {6, 0.5092, 0.3286, 4.0}, 0x1.5254b6b10798fp-4, 0.001, 1},
    {"z 5, 0.00025", {5, 0.51, 0.33, 2.0}, 0x1.edf341e187ddep-4, 0.001, 1},
};
const PointCase strengthBoundaryCases[] = {
    {"step 5E-9 from 0", startupIon, 0, 5e-9, 15414},
    {"step 5E-9 from 0.001", startupIon, 0.001, 5e-9, 11988},
    {"step -5E-9 from 2.5", startupIon, 2.5, -5e-9, 16274},
    {"step 2.5E-9 from 0.5", startupIon, 0.5, 2.5e-9, 42123},
    {"step 1E-9 from 0.1", startupIon, 0.1, 1e-9, 267416},
    {"step -1E-10 from 0.001", startupIon, 0.001, -1e-10, 242351},
    {"step -3E-9 from 0.3", startupIon, 0.3, -3e-9, 194686},
    {"step 7E-10 from 0.7", startupIon, 0.7, 7e-10, 1850051},
    {"step -1.5E-8 from 0.001", startupIon, 0.001, -1.5e-8, 6008},
};

using PointCases = std::span<const PointCase>;
const PointCases boundaryCaseKinds[] = {coefficientBoundaryCases, strengthBoundaryCases};

SweepPlan planOf(const PointCase& c, PointPath path) {
    return {{c.min, c.interval, c.point},
            ActivityCoefficient(c.ion.z, c.ion.a, c.ion.b, c.ion.r),
            '.',
            path};
}

// A point's row as formSweepRows forms it, or the failure's message.
struct FormedPoint {
    std::string texts;
    std::size_t exactPoints;
};

FormedPoint formPoint(const PointCase& c, PointPath path) {
    SweepRow row[1];
    const PointsOutcome formed = formSweepRows(planOf(c, path), c.point, c.point + 1, row);
    if (formed.failure) {
        try {
            std::rethrow_exception(formed.failure);
        } catch (const Error& error) {
            return {error.what(), formed.exactPoints};
        }
    }
    return {std::string(row[0].ionicStrength.view()) + " " + std::string(row[0].coefficient.view()),
            formed.exactPoints};
}

std::string textsOf(const PointNumbers& numbers) {
    NumberText strength;
    NumberText coefficient;
    writeNumberText(numbers.ionicStrength, '.', strength);
    writeNumberText(numbers.coefficient, '.', coefficient);
    return std::string(strength.view()) + " " + std::string(coefficient.view());
}

// With the proven bound, each of these points is left to the exact steps, which
// give the same texts as the exact steps alone.
TEST(FastPoints, GiveTheExactTextsBesideEveryKindOfRoundingBoundary) {
    for (const PointCases cases : boundaryCaseKinds) {
        for (const PointCase& c : cases) {
            SCOPED_TRACE(c.name);
            const FormedPoint fast = formPoint(c, PointPath::fastWhereProven);
            EXPECT_EQ(fast.texts, formPoint(c, PointPath::exactOnly).texts);
            EXPECT_EQ(fast.exactPoints, 1u);
        }
    }
}

// The cases above are sharp: a shortcut that takes the double values nearer a
// boundary than the proven bound allows writes another text for some case of each
// kind, whether it drops the bound or keeps a 128th of it (the coefficient's bound
// allows the C library's exp eight units, most of that room).
TEST(FastPoints, ATooTightBoundIsCaughtBesideTheBoundaries) {
    for (const double boundScale : {0.0, 1.0 / 128}) {
        SCOPED_TRACE(boundScale);
        for (const PointCases cases : boundaryCaseKinds) {
            int caught = 0;
            for (const PointCase& c : cases) {
                const FastPoints planted(c.ion, c.min, c.interval, boundScale);
                PointNumbers numbers;
                if (planted.compute(c.point, numbers) &&
                    textsOf(numbers) != formPoint(c, PointPath::exactOnly).texts) {
                    ++caught;
                }
            }
            EXPECT_GE(caught, 1);
        }
    }
}

// Ordinary sweeps take the double path for every point, or nearly every one, and
// give the exact steps' texts.
TEST(FastPoints, TakeTheOrdinaryPoints) {
    struct Case {
        const char* name;
        PointCase sweep;  // `point` is the number of points
        std::size_t mostExactPoints;
    };
    const Case cases[] = {
        {"start-up sweep", {"", startupIon, 0, 0.001, 1001}, 0},
        {"10^5 points of 10^-7", {"", startupIon, 0, 1e-7, 100'000}, 0},
        {"descending, z 3", {"", {3, 0.5115, 0.3291, 9}, 2, -0.0000173, 100'000}, 1000},
        {"odd step and start", {"", {-2, 0.4918, 0.3248, 6}, 0.0123, 0.0000037, 100'000}, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int32_t points = c.sweep.point;
        std::vector<SweepRow> fast(static_cast<std::size_t>(points));
        std::vector<SweepRow> exact(fast.size());
        const PointsOutcome formed =
            formSweepRows(planOf(c.sweep, PointPath::fastWhereProven), 1, points + 1, fast);
        ASSERT_EQ(formSweepRows(planOf(c.sweep, PointPath::exactOnly), 1, points + 1, exact).count,
                  fast.size());
        ASSERT_EQ(formed.count, fast.size());
        EXPECT_LE(formed.exactPoints, c.mostExactPoints);
        for (std::size_t i = 0; i < fast.size(); ++i) {
            ASSERT_EQ(fast[i].ionicStrength.view(), exact[i].ionicStrength.view()) << i;
            ASSERT_EQ(fast[i].coefficient.view(), exact[i].coefficient.view()) << i;
        }
    }
}

// Errors and values outside the ordinary range are the exact steps' alone.
TEST(FastPoints, LeaveErrorsAndExtremesToTheExactSteps) {
    const PointCase cases[] = {
        {"negative ionic strength", startupIon, -0.5, 0.1, 1},
        {"descending a hair below zero", startupIon, 1, -0.1, 11},
        {"zero denominator", {1, 0.5092, -0.25, 4.0}, 1, 0.1, 1},
        {"negative size term", {1, 0.5092, -0.25, 4.0}, 0.5, 0.1, 1},
        {"gamma beyond the double range", {1, -1000, 0, 0}, 1, 0.1, 1},
        {"gamma above e^20", {1, -30, 0.3286, 4.0}, 1, 0.1, 1},
        {"charge beyond 2^100", {0x1p101, 0.5092, 0.3286, 4.0}, 0.1, 0.1, 1},
        {"subnormal A", {1, 1e-310, 0.3286, 4.0}, 0.1, 0.1, 1},
        {"tiny ionic strength", startupIon, 1e-300, 1e-301, 2},
        {"ionic strength beyond 10^7", startupIon, 2e7, 1, 1},
        {"infinite step", startupIon, 0.1, INFINITY, 2},
        {"not-a-number start", startupIon, NAN, 0.1, 1},
        {"eight-decimal exact tie", startupIon, 0, 0.001953125, 2},
        {"eight-decimal product above the tie", startupIon, 0, 0.000000005, 2},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.name);
        const FormedPoint fast = formPoint(c, PointPath::fastWhereProven);
        EXPECT_EQ(fast.texts, formPoint(c, PointPath::exactOnly).texts);
        EXPECT_EQ(fast.exactPoints, 1u);
    }
}

}  // namespace
}  // namespace ionetta
