// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/chem/pitzer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "calc/number/errors.h"
#include "calc/number/numberreading.h"
#include "calc/solutioncommand.h"

namespace ionetta {
namespace {

Solution pitzer(const std::string& composition, const std::string& temperature = "25",
                char separator = '.') {
    SolutionInput input{composition, ActivityEquation::pitzer, "", "", separator};
    input.temperature = temperature;
    return computeSolution(input);
}

// The expected values below are printed by tests/calc/pitzer_reference.py, which
// computes them apart from the program.

TEST(Pitzer, OsmoticSlopeOfWater) {
    // Kell's density and Bradley and Pitzer's dielectric constant.
    struct Case {
        double celsius;
        double expected;
    };
    const Case cases[] = {{0, 0.376717}, {25, 0.391447}, {60, 0.418984}, {100, 0.460563}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.celsius);
        useProgramEnvironment();
        EXPECT_NEAR(osmoticSlope(c.celsius).toDouble(), c.expected, 5e-7);
    }
}

TEST(Pitzer, JAndItsDerivativeAgreeWithTheIntegralOfTheDefinition) {
    // J by Gauss-Legendre integration in y and J' by a Richardson difference of it,
    // over the x that solutions reach, 6 z z' A^phi sqrt(I), and beyond: far closer than
    // the 10^-6 the equations need.
    struct Case {
        double x;
        double j;
        double derivative;
    };
    const Case cases[] = {
        {1e-6, 2.232635730156439e-12, 4.298606978812158e-06},
        {1e-3, 1.082541677264502e-06, 1.999451546827796e-03},
        {0.05, 1.144264371772234e-03, 3.847521740141131e-02},
        {0.5, 4.350813778959393e-02, 1.271497774174973e-01},
        {1, 1.164372170644622e-01, 1.605269530808001e-01},
        {2, 2.941607828045391e-01, 1.906055182032939e-01},
        {5, 9.203538788881115e-01, 2.202490852014009e-01},
        {20, 4.454533383977887e+00, 2.423130663567075e-01},
        {80, 1.926387599838331e+01, 2.485376857011135e-01},
    };
    useProgramEnvironment();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        const ElectrostaticJ j = electrostaticJ(Extended(c.x));
        EXPECT_NEAR(j.j.toDouble() / c.j, 1, 1e-10);
        EXPECT_NEAR(j.derivative.toDouble() / c.derivative, 1, 1e-9);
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
    struct Case {
        const char* composition;
        int celsius;
        const char* meanGamma;
        const char* phi;
        const char* waterActivity;
    };
    const Case cases[] = {
        {"0.1 NaCl", 25, "0.7777", "0.9325", "0.9966"},
        {"1 NaCl", 25, "0.6572", "0.9364", "0.9668"},
        {"6 NaCl", 25, "0.9909", "1.2743", "0.7592"},
        {"1 NaCl", 0, "0.6354", "0.9165", "0.9675"},
        {"1 NaCl", 60, "0.653", "0.9420", "0.9666"},
        {"1 NaCl", 100, "0.6215", "0.9324", "0.9670"},
        {"2 KCl", 25, "0.5738", "0.9134", "0.9363"},
        {"1 CaCl2", 25, "0.4986", "1.0483", "0.9449"},
        {"0.5 CaCl2", 60, "0.411", "0.8957", "0.9761"},
        {"1 Na2SO4", 25, "0.2014", "0.6423", "0.9659"},
        {"0.5 Na2SO4", 100, "0.239", "0.6831", "0.9817"},
        {"0.5 MgSO4", 25, "0.0773", "0.5254", "0.9906"},
        {"1 MgSO4", 0, "0.0585", "0.5226", "0.9813"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.composition) + " at " + std::to_string(c.celsius));
        const Solution solution = pitzer(c.composition, std::to_string(c.celsius));
        ASSERT_EQ(solution.salts.size(), 1u);
        EXPECT_EQ(solution.salts[0].meanGamma, c.meanGamma);
        EXPECT_EQ(solution.osmoticCoefficient, c.phi);
        EXPECT_EQ(solution.waterActivity, c.waterActivity);
    }
}

TEST(Pitzer, MixturesWithAndWithoutTheHigherOrderElectrostaticTerms) {
    // The ions in the order of the composition; leaving E-theta out moves gamma of
    // Na+ in 3 NaCl + 1 CaCl2 by about 10 %, as the parameters were not fitted so.
    struct Case {
        const char* composition;
        int celsius;
        UnsymmetricalMixing mixing;
        std::vector<const char*> gammas;  // each ion's, then phi and a_w
    };
    const auto with = UnsymmetricalMixing::withHigherOrderTerms;
    const auto without = UnsymmetricalMixing::thetaAlone;
    const Case cases[] = {
        {"3 NaCl 1 CaCl2", 25, with, {"0.7749", "1.2090", "0.5187", "1.3150", "0.8080"}},
        {"3 NaCl 1 CaCl2", 25, without, {"0.8607", "1.1912", "0.7003", "1.3352", "0.8053"}},
        {"0.5 Na2SO4 0.5 NaCl", 60, with, {"0.5862", "0.0446", "0.5436", "0.7922", "0.9649"}},
        {"0.5 Na2SO4 0.5 NaCl", 60, without, {"0.5823", "0.0485", "0.6029", "0.8035", "0.9645"}},
        {"0.5 MgCl2 0.2 KCl 0.1 Na2SO4",
         0,
         with,
         {"0.1611", "0.8436", "0.4315", "0.5126", "0.0663", "0.9389", "0.9635"}},
        {"0.5 MgCl2 0.2 KCl 0.1 Na2SO4",
         0,
         without,
         {"0.1691", "0.8539", "0.4727", "0.5616", "0.0815", "0.9536", "0.9629"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.composition) +
                     (c.mixing == with ? " with E-theta" : " without E-theta"));
        useProgramEnvironment();
        const Composition composition = readComposition(c.composition, '.');
        std::vector<PitzerIon> ions;
        for (const IonAmount& amount : composition.ions) {
            ions.push_back({amount.ion, amount.concentration});
        }
        const PitzerResult result = pitzerSolution(ions, c.celsius, c.mixing);
        ASSERT_EQ(result.lnGamma.size() + 2, c.gammas.size());
        std::vector<double> values;
        for (const Extended& lnGamma : result.lnGamma) {
            values.push_back(exp(lnGamma).toDouble());
        }
        values.push_back(result.osmoticCoefficient.toDouble());
        values.push_back(result.waterActivity.toDouble());
        for (std::size_t i = 0; i < values.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(values[i], readNumberText(c.gammas[i], '.'), 0.5e-4 + 1e-9);
        }
    }
    // What the window and the command line show is the first of these.
    const Solution brine = pitzer("3 NaCl 1 CaCl2");
    EXPECT_EQ(brine.ions[0].gamma, "0.7749");
}

TEST(Pitzer, NoIonsInSolutionGiveTheLimits) {
    const Solution solution = pitzer("0 NaCl + 0 CaCl2");
    EXPECT_EQ(solution.ionicStrength, "0.00000000");
    EXPECT_EQ(solution.osmoticCoefficient, "1.0000");
    EXPECT_EQ(solution.waterActivity, "1.0000");
    for (const SolutionIon& ion : solution.ions) {
        SCOPED_TRACE(ion.formula);
        EXPECT_EQ(ion.gamma, "1");
        EXPECT_EQ(ion.log10Gamma, "0");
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
         {"H+ with SO4-2 forms HSO4- in water, which these equations do not form: no "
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
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.composition) + " at " + c.temperature);
        EXPECT_EQ(pitzer(c.composition, c.temperature).notes, c.notes);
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
    const std::string text = solutionText(pitzer("1 NaCl"));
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
        const double computed = readNumberText(pitzer(molality + " NaCl").salts[0].meanGamma, '.');
        // Within 0.5 % to 5.5 mol/kg, 1 % beyond.
        const double tolerance = (m <= 5.5 ? 0.005 : 0.01) * measured;
        EXPECT_NEAR(computed, measured, tolerance);
        ++rows;
    }
    EXPECT_GT(rows, 0);
}

}  // namespace
}  // namespace ionetta
