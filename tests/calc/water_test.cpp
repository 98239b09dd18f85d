// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/chem/water.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "calc/number/errors.h"
#include "calc/programtexts.h"

namespace ionetta {
namespace {

TEST(WaterConstants, TextsAtTemperatures) {
    struct Case {
        const char* name;
        double celsius;
        char separator;
        const char* a;
        const char* b;
    };
    const Case cases[] = {
        {"freezing point", 0.0, '.', "0.4883", "0.3241"},
        {"the start-up texts", 25.0, '.', "0.5092", "0.3286"},
        {"body temperature, a trailing zero kept", 37.0, '.', "0.5210", "0.3312"},
        {"body temperature, comma", 37.0, ',', "0,5210", "0,3312"},
        {"60 degrees", 60.0, '.', "0.5471", "0.3366"},
        {"boiling point", 100.0, '.', "0.6057", "0.3482"},
        {"negative zero is zero", -0.0, '.', "0.4883", "0.3241"},
        {"a fraction of a degree", 36.6, '.', "0.5206", "0.3311"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const WaterConstantTexts texts = waterConstantTexts(c.celsius, c.separator);
        EXPECT_EQ(texts.a, c.a);
        EXPECT_EQ(texts.b, c.b);
    }
}

// The unrounded values as the formula gives them in double arithmetic, so that a
// change in the order of the operations shows.
TEST(WaterConstants, UnroundedValues) {
    const WaterConstants at25 = waterConstants(25.0);
    EXPECT_NEAR(at25.a, 0.509163491, 1e-9);
    EXPECT_NEAR(at25.b, 0.328633247, 1e-9);
    const WaterConstants at100 = waterConstants(100.0);
    EXPECT_NEAR(at100.a, 0.605680023, 1e-9);
    EXPECT_NEAR(at100.b, 0.348209136, 1e-9);
}

TEST(WaterConstants, OutsideZeroToHundredIsAnError) {
    const double cases[] = {
        -0.001,
        100.001,
        -40.0,
        374.0,
        std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(),
    };
    for (double celsius : cases) {
        SCOPED_TRACE(celsius);
        EXPECT_THROW(waterConstantTexts(celsius, '.'), TemperatureRangeError);
    }
    try {
        waterConstants(101.0);
        FAIL() << "no error at 101 degrees";
    } catch (const TemperatureRangeError& error) {
        EXPECT_STREQ(error.what(),
                     "'101' is outside 0 to 100 degrees Celsius, where A and B of water are known");
    }
}

// A temperature as the user typed it: read as a field text, checked by the same
// range, quoted as typed.
TEST(WaterConstants, ReadingATemperatureText) {
    EXPECT_EQ(readWaterTemperature("37,5", ','), 37.5);
    EXPECT_EQ(readWaterTemperature(" 100 ", '.'), 100.0);
    EXPECT_THROW(readWaterTemperature("37,5", '.'), ConversionError);
    // A temperature writes a digit of its value and of its exponent.
    for (const char* text : {".", "10e-", "1e", "-.", "2e+"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(readWaterTemperature(text, '.'), ConversionError);
    }
    EXPECT_EQ(readWaterTemperature(".5e2", '.'), 50.0);
    // Beyond the range of numbers is outside the range of water, and says so.
    try {
        readWaterTemperature("1e400", '.', TemperatureUse::pitzerParameters);
        FAIL() << "no error at 1e400 degrees";
    } catch (const TemperatureRangeError& error) {
        EXPECT_STREQ(error.what(),
                     "'1e400' is outside 0 to 100 degrees Celsius, where the Pitzer parameters "
                     "are known");
    }
    try {
        readWaterTemperature("-0.5", '.');
        FAIL() << "no error at -0.5 degrees";
    } catch (const TemperatureRangeError& error) {
        EXPECT_STREQ(
            error.what(),
            "'-0.5' is outside 0 to 100 degrees Celsius, where A and B of water are known");
    }
}

// The Temperature dialog's prompt names the very range the reader takes, written
// with the separator it reads.
TEST(WaterConstants, ThePromptNamesTheRangeTheReaderTakes) {
    struct Case {
        char separator;
        const char* prompt;
        const char* lowest;
        const char* below;
        const char* highest;
        const char* above;
    };
    const Case cases[] = {
        {'.', "Temperature of the water, 0 to 100 \u00b0C:", "0", "-0.001", "100", "100.001"},
        {',', "Temperature of the water, 0 to 100 \u00b0C:", "0", "-0,001", "100", "100,001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("separator ") + c.separator);
        EXPECT_EQ(waterTemperaturePrompt(c.separator), c.prompt);
        EXPECT_EQ(readWaterTemperature(c.lowest, c.separator), minWaterTemperature);
        EXPECT_EQ(readWaterTemperature(c.highest, c.separator), maxWaterTemperature);
        EXPECT_THROW(readWaterTemperature(c.below, c.separator), TemperatureRangeError);
        EXPECT_THROW(readWaterTemperature(c.above, c.separator), TemperatureRangeError);
    }
    // A temperature text is read in decimal, not rounded through binary first: 1.005
    // is between 1.00 and 1.01 and gives neither's constants.
    const double read = readWaterTemperature("1.005", '.');
    EXPECT_GT(read, 1.0);
    EXPECT_LT(read, 1.01);
}

// The plot's shading starts where the extended Debye-Huckel equation's usual range
// ends, and its legend names that number with the page's or window's separator.
TEST(WaterConstants, ThePlotsUsualRangeIsTheEquations) {
    EXPECT_EQ(plotUsualRangeEnd(), 0.1);
    EXPECT_EQ(plotUsualRangeLegend('.'), "Beyond I \u2248 0.1 mol/L, the equation's usual range");
    EXPECT_EQ(plotUsualRangeLegend(','), "Beyond I \u2248 0,1 mol/L, the equation's usual range");
}

TEST(WaterConstants, TabulatedEveryFiveDegreesFromZeroToHundred) {
    EXPECT_EQ(tabulatedWaterTemperatures.front(), 0);
    EXPECT_EQ(tabulatedWaterTemperatures.back(), 100);
    for (std::size_t i = 1; i < tabulatedWaterTemperatures.size(); ++i) {
        EXPECT_EQ(tabulatedWaterTemperatures[i] - tabulatedWaterTemperatures[i - 1], 5);
    }
}

TEST(WaterConstants, DensityAndDielectricConstantOfPureWaterAgreeWithMeasurements) {
    // Density: Kell, J. Chem. Eng. Data 20, 97 (1975), Table I (kg/m^3); dielectric
    // constant: Malmberg and Maryott, J. Res. NBS 56, 1 (1956), Table 3.
    struct Case {
        double celsius;
        double density;
        double dielectric;
    };
    const Case cases[] = {
        {0, 999.8395, 87.74}, {4, 999.9720, 86.12}, {25, 997.0470, 78.30}, {100, 958.3637, 55.72}};
    useProgramEnvironment();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.celsius);
        EXPECT_NEAR(waterDensity(Extended(c.celsius)).toDouble(), c.density, 0.005);
        EXPECT_NEAR(waterDielectricConstant(Extended(c.celsius) + 273.15_ext).toDouble(),
                    c.dielectric, 0.3);
    }
}

}  // namespace
}  // namespace ionetta
