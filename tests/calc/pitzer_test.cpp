// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/chem/pitzer.h"

#include <gtest/gtest.h>

#include <charconv>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "calc/number/errors.h"
#include "calc/number/numberreading.h"
#include "calc/solutioncommand.h"

namespace ionetta {
namespace {

// The texts the window and the command line show.
SolutionCells pitzer(const std::string& composition, const std::string& temperature = "25",
                     char separator = '.') {
    SolutionInput input{composition, ActivityEquation::pitzer, "", "", separator};
    input.temperature = temperature;
    return solutionCells(computeSolution(input));
}

// The expected values: the rows of one kind of tests/calc/pitzer-cases.tsv, which
// tests/calc/pitzer_reference.py writes, computing them apart from the program; each
// row's fields after the kind.
std::vector<std::vector<std::string>> referenceCases(const std::string& kind) {
    std::ifstream file(IONETTA_SOURCE_DIR "/tests/calc/pitzer-cases.tsv");
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(file, line)) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string field; std::getline(cells, field, '\t');) {
            fields.push_back(field);
        }
        if (!fields.empty() && fields[0] == kind) {
            rows.emplace_back(fields.begin() + 1, fields.end());
        }
    }
    if (rows.empty()) {
        ADD_FAILURE() << "no " << kind << " rows in tests/calc/pitzer-cases.tsv";
    }
    return rows;
}

// A number of the file, read apart from the program's own reading.
double number(const std::string& text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_TRUE(error == std::errc() && end == text.data() + text.size()) << text;
    return value;
}

TEST(Pitzer, OsmoticSlopeOfWater) {
    // Kell's density and Bradley and Pitzer's dielectric constant.
    for (const auto& c : referenceCases("aphi")) {
        ASSERT_EQ(c.size(), 2u);
        SCOPED_TRACE(c[0]);
        useProgramEnvironment();
        EXPECT_NEAR(osmoticSlope(number(c[0])).toDouble(), number(c[1]), 5e-7);
    }
}

TEST(Pitzer, JAndItsDerivativeAgreeWithTheIntegralOfTheDefinition) {
    // J by Gauss-Legendre integration in y and J' by a Richardson difference of it,
    // over the x that solutions reach, 6 z z' A^phi sqrt(I), and beyond: far closer than
    // the 10^-6 the equations need.
    useProgramEnvironment();
    for (const auto& c : referenceCases("j")) {
        ASSERT_EQ(c.size(), 3u);
        SCOPED_TRACE(c[0]);
        const ElectrostaticJ j = electrostaticJ(Extended(number(c[0])));
        EXPECT_NEAR(j.j.toDouble() / number(c[1]), 1, 1e-10);
        EXPECT_NEAR(j.derivative.toDouble() / number(c[2]), 1, 1e-9);
    }
    const ElectrostaticJ zero = electrostaticJ(Extended(0));
    EXPECT_EQ(zero.j.toDouble(), 0);
    EXPECT_EQ(zero.derivative.toDouble(), 0);
}

TEST(Pitzer, JByItsSeriesIsTheIntegralToTwelveDigitsForEveryX) {
    // 20-digit values printed by calc/chem/electrostaticj_fit.py --check, which takes
    // the integrals in 50-digit decimal arithmetic: on both sides of each range's
    // bounds (1, 1024, 2^60) and far beyond where solutions reach.
    // Where J lies below the double range, the case gives J / x^2.
    struct Case {
        double x;
        double j;
        double derivative;
        bool jOverXSquared = false;
    };
    const Case cases[] = {
        {1e-300, 1.15059302935512643854e+2, 2.29951939204358621042e-298, true},
        {1e-6, 2.23263573015894237717e-12, 4.29860697834048793865e-6},
        {0.05, 1.14426437177220093852e-3, 3.84752173997528706130e-2},
        {0.999, 1.16276713487267137785e-1, 1.60480192342230028731e-1},
        {1, 1.16437217064462337432e-1, 1.60526953074947316682e-1},
        {1.001, 1.16597767375487657674e-1, 1.60573660019531051599e-1},
        {5, 9.20353878888111252301e-1, 2.20249085194539115646e-1},
        {80, 1.92638759983833132028e+1, 2.48537685700014837948e-1},
        {1023, 2.54820066456310246274e+2, 2.49959799446516278030e-1},
        {1025, 2.55319986173734038074e+2, 2.49959917882116691370e-1},
        {1e5, 2.49990032903438380804e+4, 2.49999975972271771192e-1},
        {1e12, 2.49999999999000000005e+11, 2.49999999999999999995e-1},
        {1e18, 2.49999999999999999000e+17, 2.50000000000000000000e-1},
    };
    useProgramEnvironment();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        const Extended x(c.x);
        const ElectrostaticJ j = electrostaticJ(x);
        EXPECT_NEAR((c.jOverXSquared ? j.j / x / x : j.j).toDouble() / c.j, 1, 1e-12);
        EXPECT_NEAR(j.derivative.toDouble() / c.derivative, 1, 1e-12);
    }
    // And against the integrals of the definition, where they hold 19 digits.
    for (double x = 1e-8; x <= 10; x *= 1.37) {
        SCOPED_TRACE(x);
        const ElectrostaticJ series = electrostaticJ(Extended(x));
        const ElectrostaticJ integral = electrostaticJByIntegral(Extended(x));
        EXPECT_LT(abs(series.j / integral.j - 1).toDouble(), 1e-15);
        EXPECT_LT(abs(series.derivative / integral.derivative - 1).toDouble(), 1e-15);
    }
}

TEST(Pitzer, SingleSaltsOfEachChargeTypeAtTemperatures) {
    // gamma+- and phi by the single-electrolyte forms, a_w from phi.
    for (const auto& c : referenceCases("salt")) {
        ASSERT_EQ(c.size(), 5u);
        SCOPED_TRACE(c[0] + " at " + c[1]);
        const SolutionCells solution = pitzer(c[0], c[1]);
        ASSERT_EQ(solution.salts.size(), 1u);
        EXPECT_EQ(solution.salts[0][1], c[2]);
        EXPECT_EQ(solution.osmoticCoefficient, c[3]);
        EXPECT_EQ(solution.waterActivity, c[4]);
    }
}

TEST(Pitzer, MixturesWithAndWithoutTheHigherOrderElectrostaticTerms) {
    // The ions in the order of the composition; leaving E-theta out moves gamma of
    // Na+ in 3 NaCl + 1 CaCl2 by about 10 %, as the parameters were not fitted so.
    for (const auto& c : referenceCases("mixture")) {
        ASSERT_GT(c.size(), 5u);
        ASSERT_TRUE(c[2] == "with" || c[2] == "without");
        const UnsymmetricalMixing mixing = c[2] == "with"
                                               ? UnsymmetricalMixing::withHigherOrderTerms
                                               : UnsymmetricalMixing::thetaAlone;
        SCOPED_TRACE(c[0] + " " + c[2] + " E-theta at " + c[1]);
        const std::vector<std::string> gammas(c.begin() + 3, c.end());
        useProgramEnvironment();
        const Composition composition = readComposition(c[0], '.');
        std::vector<PitzerIon> ions;
        for (const IonAmount& amount : composition.ions) {
            ions.push_back({amount.ion, amount.concentration});
        }
        const PitzerResult result = pitzerSolution(ions, number(c[1]), mixing);
        ASSERT_EQ(result.lnGamma.size() + 2, gammas.size());
        std::vector<double> values;
        for (const Extended& lnGamma : result.lnGamma) {
            values.push_back(exp(lnGamma).toDouble());
        }
        values.push_back(result.osmoticCoefficient.toDouble());
        values.push_back(result.waterActivity.toDouble());
        for (std::size_t i = 0; i < values.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(values[i], readNumberText(gammas[i], '.'), 0.5e-4 + 1e-9);
        }
    }
    // What the window and the command line show is the first of these.
    const SolutionCells brine = pitzer("3 NaCl 1 CaCl2");
    EXPECT_EQ(brine.ions[0][5], "0.7749");
}

TEST(Pitzer, NoIonsInSolutionGiveTheLimits) {
    const SolutionCells solution = pitzer("0 NaCl + 0 CaCl2");
    EXPECT_EQ(solution.ionicStrength, "0.00000000");
    EXPECT_EQ(solution.osmoticCoefficient, "1.0000");
    EXPECT_EQ(solution.waterActivity, "1.0000");
    for (const auto& ion : solution.ions) {
        SCOPED_TRACE(ion[0]);
        EXPECT_EQ(ion[5], "1");
        EXPECT_EQ(ion[6], "0");
    }
}

TEST(Pitzer, NotesForWhatTheParameterSetDoesNotCover) {
    struct Case {
        const char* composition;
        const char* temperature;
        std::vector<std::string> notes;
    };
    const Case cases[] = {
        {"0.01 CaCO3", "25", {"no Pitzer parameters for Ca+2 with CO3-2: taken as 0"}},
        // theta and psi the data does not list are zero with no note.
        {"0.1 KBr 0.1 MgSO4", "25", {}},
        {"0.1 H2SO4",
         "25",
         {"H2SO4 is taken as fully dissociated, all 2 of its protons as H+, as only the strong "
          "acids are (HCl, HBr, HI, HNO3, HClO4, and the first proton of H2SO4)",
          "H+ with SO4-2 forms HSO4- in water, which these equations do not form: no "
          "speciation"}},
        {"0.1 NaHCO3 0.01 HCl",
         "25",
         {"no Pitzer parameters for H+ with HCO3-: taken as 0",
          "H+ with HCO3- forms CO2(aq) in water, which these equations do not form: no "
          "speciation"}},
        {"0.1 MgCl2 0.01 NaOH",
         "25",
         {"no Pitzer parameters for Mg+2 with OH-: taken as 0",
          "OH- with Mg+2 forms MgOH+ in water, which these equations do not form: no "
          "speciation"}},
        {"6.5 NaCl",
         "25",
         {"I = 6.50000000 mol/kg lies beyond the usual range of the Pitzer equations, about 6 "
          "mol/kg (Harvie, Moller and Weare 1984)"}},
        // Na-Cl has temperature terms; Fe-Cl does not.
        {"1 NaCl", "60", {}},
        {"0.1 FeCl2",
         "60",
         {"some of the Pitzer parameters in use have no temperature terms and are taken at "
          "their 25 degree values: B0 Cl- Fe+2, B1 Cl- Fe+2, C0 Cl- Fe+2"}},
        {"0.1 FeCl2", "25", {}},
    };
    // Calcite (K near 10^-8.5), brucite (near 10^-11) and halite (6.13 mol/kg) lie far
    // below these products: their notes name what the solution would precipitate.
    const std::map<std::string, std::string> precipitating = {
        {"0.01 CaCO3", "Calcite"}, {"0.1 MgCl2 0.01 NaOH", "Brucite"}, {"6.5 NaCl", "Halite"}};
    const std::string supersaturated = "supersaturated with ";
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.composition) + " at " + c.temperature);
        std::vector<std::string> notes = pitzer(c.composition, c.temperature).notes;
        const auto found = precipitating.find(c.composition);
        if (found != precipitating.end()) {
            ASSERT_FALSE(notes.empty());
            EXPECT_EQ(notes.back().substr(0, supersaturated.size() + found->second.size() + 2),
                      supersaturated + found->second + " (");
            notes.pop_back();
        }
        EXPECT_EQ(notes, c.notes);
    }
}

TEST(Pitzer, UnknownIonsTemperaturesAndUnitsAreRefused) {
    EXPECT_THROW(
        {
            try {
                pitzer("0.1 NaNO3");
            } catch (const CompositionError& error) {
                EXPECT_STREQ(error.what(),
                             "the Pitzer equations: the parameter set has no data for NO3- "
                             "(nitrate); they know H+, Li+, Na+, K+, Cl-, Br-, OH-, HCO3-, "
                             "Mg+2, Ca+2, Mn+2, Fe+2, Sr+2, Ba+2, CO3-2, SO4-2");
                throw;
            }
        },
        CompositionError);
    // The range refused is the parameters', not A and B's, which Pitzer does not use.
    try {
        pitzer("1 NaCl", "100.5");
        FAIL();
    } catch (const TemperatureRangeError& error) {
        EXPECT_STREQ(error.what(),
                     "'100.5' is outside 0 to 100 degrees Celsius, where the Pitzer parameters "
                     "are known");
    }
    EXPECT_THROW(pitzer("1 NaCl", "warm"), ConversionError);
    // The error that names the unit says mol/kg.
    try {
        pitzer("NaCl 1");
        FAIL();
    } catch (const CompositionError& error) {
        EXPECT_STREQ(error.what(),
                     "the term 'NaCl': a term begins with its concentration in mol/kg");
    }
    // A and B are not read: the main window's texts may be anything.
    EXPECT_NO_THROW(computeSolution({"1 NaCl", ActivityEquation::pitzer, "x", "", '.'}));
}

TEST(Pitzer, TheUnitOfEveryTextFollowsTheEquation) {
    EXPECT_EQ(ionicStrengthLabel(ActivityEquation::pitzer), "Ionic strength (mol/kg):");
    EXPECT_EQ(ionicStrengthLabel(ActivityEquation::davies), "Ionic strength (mol/L):");
    EXPECT_EQ(solutionIonColumns(ActivityEquation::pitzer)[2], "mol/kg");
    EXPECT_EQ(solutionIonColumns(ActivityEquation::truesdellJones)[2], "mol/L");
    EXPECT_NE(compositionHelp(ActivityEquation::pitzer).find("in mol/kg of water,"),
              std::string::npos);
    EXPECT_NE(compositionHelp(ActivityEquation::extendedDebyeHuckel).find("in mol/L,"),
              std::string::npos);
    const std::string text = solutionText(pitzer("1 NaCl"), ActivityEquation::pitzer);
    EXPECT_NE(text.find("\nion\tz\tmol/kg\tsize\tb\tgamma\tlog10 gamma\n"), std::string::npos);
    EXPECT_NE(text.find("concentrations in mol/kg of water"), std::string::npos);
}

// Hamer and Wu's measured gamma+- of NaCl at 25 degrees, from the data file.
TEST(Pitzer, SodiumChlorideAgreesWithHamerAndWu) {
    std::ifstream file(IONETTA_SOURCE_DIR "/data/nacl-hamer-wu-1972.tsv");
    ASSERT_TRUE(file);
    std::string line;
    int rows = 0;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#' || line.starts_with("m ")) {
            continue;
        }
        std::istringstream fields(line);
        std::string molality;
        double measured = 0;
        fields >> molality >> measured;
        SCOPED_TRACE(molality);
        const double m = readNumberText(molality, '.');
        const double computed = readNumberText(pitzer(molality + " NaCl").salts[0][1], '.');
        // Within 0.5 % to 5.5 mol/kg, 1 % beyond.
        const double tolerance = (m <= 5.5 ? 0.005 : 0.01) * measured;
        EXPECT_NEAR(computed, measured, tolerance);
        ++rows;
    }
    EXPECT_GT(rows, 0);
}

}  // namespace
}  // namespace ionetta
