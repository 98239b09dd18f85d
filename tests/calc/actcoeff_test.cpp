// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/chem/actcoeff.h"

#include <gtest/gtest.h>

#include <cmath>

#include "calc/number/errors.h"
#include "calc/number/numberwriting.h"

namespace ionetta {
namespace {

// The equation evaluated independently, through a power of ten.
long double referenceCoefficient(double z, double a, double b, double r, double i) {
    const long double s = std::sqrt(static_cast<long double>(i));
    return std::pow(10.0L, -(a * z * z * s) / (1 + b * r * s));
}

// The coefficient's exact double, the same on every processor and in both
// arithmetics; next to the equation evaluated independently, which carries ln 10
// to more digits than the thirteen of the rule, so it agrees only closely.
TEST(Actcoeff, GivesTheRulesExactDouble) {
    struct Case {
        double z, a, b, r, i;
        double gamma;
    };
    const Case cases[] = {
        {1, 0.5092, 0.3286, 4.0, 0.1, 0x1.8a06a8c71b7c8p-1},   // 0.769582…
        {2, 0.5092, 0.3286, 4.0, 0.1, 0x1.672fad50c02d3p-2},   // 0.350768…
        {3, 0.5092, 0.3286, 9.0, 0.5, 0x1.6e7b1d971009dp-4},   // 0.0894729…
        {1, 0.5092, 0.3286, 4.0, 1e-6, 0x1.ff669cdc1f4ffp-1},  // 0.998830…
        {1, 0.5, 0.33, 3.0, 10.0, 0x1.a8261ccfbaaaep-2},       // 0.414208…
    };
    useProgramEnvironment();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.i);
        EXPECT_EQ(actcoeff(c.z, c.a, c.b, c.r, c.i), c.gamma);
        EXPECT_NEAR(c.gamma, referenceCoefficient(c.z, c.a, c.b, c.r, c.i), 1e-12);
    }
}

TEST(Actcoeff, ZeroIonicStrengthGivesExactlyOne) {
    EXPECT_EQ(actcoeff(1, 0.5092, 0.3286, 4.0, 0.0), 1.0);
    EXPECT_EQ(actcoeff(-3, 12.0, -7.0, 1e10, 0.0), 1.0);
    EXPECT_EQ(actcoeff(2, 0.5092, 0.3286, 4.0, -0.0), 1.0);
}

TEST(Actcoeff, ChargeSignDoesNotMatter) {
    EXPECT_EQ(actcoeff(-2, 0.5092, 0.3286, 4.0, 0.1), actcoeff(2, 0.5092, 0.3286, 4.0, 0.1));
}

TEST(Actcoeff, RaisesTheFloatingPointConditions) {
    EXPECT_THROW(actcoeff(1, 0.5092, 0.3286, 4.0, -0.001), InvalidOperationError);
    // 1 + B * a * sqrt(I) = 0
    EXPECT_THROW(actcoeff(1, 0.5092, -0.25, 4.0, 1.0), DivisionByZeroError);
    EXPECT_THROW(actcoeff(1, 0.0, -0.25, 4.0, 1.0), InvalidOperationError);
    EXPECT_THROW(actcoeff(0, 0.5092, -0.25, 4.0, 1.0), InvalidOperationError);
    // -log10(gamma) itself beyond the double range
    EXPECT_THROW(actcoeff(1e10, 1e300, 0.0, 0.0, 1.0), OverflowError);
    // gamma beyond the double range
    EXPECT_THROW(actcoeff(1, -1000.0, 0.0, 0.0, 1.0), OverflowError);
    EXPECT_THROW(actcoeff(1, -1e300, 0.0, 0.0, 1.0), OverflowError);
}

TEST(Actcoeff, UnderflowIsSilent) {
    EXPECT_EQ(actcoeff(1, 1e300, 0.0, 0.0, 1.0), 0.0);
    EXPECT_EQ(writeNumberText(roundTo4Decimals(actcoeff(1, 1000.0, 0.0, 0.0, 1.0)), '.'), "0");
    // A denormal result is kept, not flushed: 10^-320 to the last bit a denormal has.
    useProgramEnvironment();
    EXPECT_EQ(actcoeff(1, 320.0, 0.0, 0.0, 1.0), 0x0.00000000007e8p-1022);
}

}  // namespace
}  // namespace ionetta
