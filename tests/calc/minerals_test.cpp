// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/chem/minerals.h"

#include <gtest/gtest.h>

#include <string>

#include "calc/number/errors.h"

namespace ionetta {
namespace {

TEST(Minerals, LogKAtTemperatureForEachFormTheDataGives) {
    // Printed by tests/calc/minerals_reference.py at 0, 25, 60 and 100 degrees:
    // Gypsum by its analytical expression (-4.6005 at 25, not its log_k of -4.58),
    // Brucite by van 't Hoff in kcal/mol, Artinite in kJ/mol, Magnesite with no unit
    // (kJ/mol), Bloedite with a delta_h of 0, Burkeite by its log_k alone.
    struct Case {
        const char* name;
        double logK[4];
        LogKForm form;
    };
    const Case cases[] = {
        {"Artinite",
         {21.7444787336, 19.6600000000, 17.2673074816, 15.0824143154},
         LogKForm::vantHoff},
        {"Bloedite",
         {-2.3470000000, -2.3470000000, -2.3470000000, -2.3470000000},
         LogKForm::vantHoff},
        {"Brucite",
         {-11.2053775096, -10.8800000000, -10.5065117411, -10.1654600019},
         LogKForm::vantHoff},
        {"Burkeite",
         {-0.7720000000, -0.7720000000, -0.7720000000, -0.7720000000},
         LogKForm::constant},
        {"Gypsum",
         {-4.6275859740, -4.6005226491, -4.7058667365, -4.9587901216},
         LogKForm::analytical},
        {"Magnesite",
         {-7.7350834669, -7.8340000000, -7.9475424627, -8.0512240468},
         LogKForm::vantHoff},
    };
    const double celsius[] = {0, 25, 60, 100};
    useProgramEnvironment();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Mineral& mineral = findMineral(c.name);
        EXPECT_EQ(mineral.form, c.form);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(mineral.log10K(celsius[i]).toDouble(), c.logK[i], 1e-9);
        }
    }
}

TEST(Minerals, ReactionsHoldTheirIonsAndWaterOfCrystallisation) {
    const Mineral& gypsum = findMineral("gypsum");
    EXPECT_EQ(gypsum.name, "Gypsum");
    EXPECT_EQ(gypsum.solid, "CaSO4:2H2O");
    ASSERT_EQ(gypsum.ions.size(), 2u);
    EXPECT_EQ(gypsum.ions[0].ion->formula, "Ca+2");
    EXPECT_EQ(gypsum.ions[1].ion->formula, "SO4-2");
    EXPECT_EQ(gypsum.water, 2);
    EXPECT_FALSE(gypsum.involvesCarbonateOrPh());

    // Huntite consumes H+: a negative coefficient on the solid's side.
    const Mineral& huntite = findMineral("HUNTITE");
    EXPECT_EQ(huntite.ions[0].ion->formula, "H+");
    EXPECT_EQ(huntite.ions[0].coefficient, -4);
    EXPECT_TRUE(huntite.involvesCarbonateOrPh());
    EXPECT_EQ(findMineral("Sylvite").lines, "432-436");
}

TEST(Minerals, AnUnknownNameSuggestsTheClosest) {
    try {
        findMineral("gipsum");
        FAIL() << "no error";
    } catch (const UnknownMineralError& error) {
        EXPECT_NE(std::string(error.what()).find("the closest are Gypsum"), std::string::npos)
            << error.what();
    }
}

TEST(Minerals, DamagedRowsAreRefusedWithTheirLine) {
    const std::string header =
        "mineral\tsolid\treaction\tlog_k\tdelta_h\tA1\tA2\tA3\tA4\tA5\tA6\tlines\n";
    const char* rows[] = {
        "X\tNaCl\t1 Na+ 1 Xx-\t1.5\t\t\t\t\t\t\t\t1-2\n",       // unknown ion
        "X\tNaCl\t1 Na+ 1\t1.5\t\t\t\t\t\t\t\t1-2\n",           // odd reaction
        "X\tNaCl\t1 Na+ 1 Cl-\t1.5\t3 cal\t\t\t\t\t\t\t1-2\n",  // unknown unit
        "X\tNaCl\t1 Na+ 1 Cl-\t\t\t\t\t\t\t\t\t1-2\n",          // no log K at all
        "X\tNaCl\t1 Na+ 1 Cl-\t1.5\t\t\t\t\t\t\t1-2\n",         // a field short
    };
    for (const char* row : rows) {
        SCOPED_TRACE(row);
        EXPECT_THROW(parseMineralTable(header + row), IonTableError);
    }
    EXPECT_EQ(parseMineralTable(header + "X\tNaCl\t1 Na+ 1 Cl-\t1.5\t2 kcal\t\t\t\t\t\t\t1-2\n")
                  .front()
                  .deltaH,
              2 * 4.184);
}

}  // namespace
}  // namespace ionetta
