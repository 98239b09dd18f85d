// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/chem/density.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calc/chem/solution.h"
#include "calc/number/errors.h"

namespace ionetta {
namespace {

// The expected values below are printed by tests/calc/density_reference.py, which
// computes them apart from the program in 40-digit decimal arithmetic.

// Pure water's density as the script gives Kell's, at the temperatures the cases
// take: the model is tested on the same water the script takes.
Extended scriptWaterDensity(Extended celsius) {
    struct Point {
        double celsius;
        Extended density;  // kg/m^3
    };
    static const Point points[] = {
        {0, 999.83952_ext},
        {5, 999.96382124947716_ext},
        {25, 997.04489541791546_ext},
        {80, 971.79778269157943_ext},
    };
    for (const Point& point : points) {
        if (Extended(point.celsius) == celsius) {
            return point.density;
        }
    }
    ADD_FAILURE() << "the cases give no water density at " << celsius.toDouble();
    return 1000;
}

std::vector<SaltConcentration> saltsOf(const std::string& composition) {
    return densitySalts(
        readComposition(composition, '.', equationInfo(ActivityEquation::pitzer).unit));
}

SolutionDensity density(const std::string& composition, ConcentrationScale scale, double celsius) {
    return solutionDensity(saltsOf(composition), scale, celsius, scriptWaterDensity);
}

void expectRelativelyNear(Extended value, double expected, double tolerance) {
    EXPECT_NEAR(value.toDouble() / expected, 1, tolerance) << value.toDouble();
}

// The extended steps agree with the script's 40 digits to the double's last bits.
constexpr double referenceTolerance = 1e-15;

TEST(Density, OfSaltsFromTheirMolalities) {
    struct Case {
        const char* composition;  // mol/kg of water
        double celsius;
        double density;                  // kg/L
        std::vector<double> molarities;  // mol/L, one per salt
    };
    const Case cases[] = {
        {"1 NaCl", 0, 1.0412421610315448, {0.98374241677126438}},
        {"1 NaCl", 25, 1.0361224000783817, {0.97890538058328846}},
        {"1 NaCl", 80, 1.0089781019174044, {0.95326005188474127}},
        // The hydrate's water is solvent: the solution of its anhydrous salt.
        {"1 CaCl2\u00b76H2O", 25, 1.0814557403879785, {0.97341626872247140}},
        {"0.48 NaCl + 0.05 MgCl2 + 0.03 Na2SO4 + 0.01 KCl + 0.01 CaCl2",
         25,
         1.0248132649464293,
         {0.47347582275329780, 0.049320398203468521, 0.029592238922081112, 0.0098640796406937041,
          0.0098640796406937041}},
        {"0.5 NaCl + 0.2 MgSO4", 0, 1.0442736923204344, {0.49571475405436547, 0.19828590162174619}},
        {"1 NaCl + 0.5 CaCl2 + 0.2 KCl",
         80,
         1.0564420685809533,
         {0.93585110300149026, 0.46792555150074513, 0.18717022060029805}},
        // Double salts count as their salts, each times its count.
        {"0.5 KCl\u00b7MgCl2\u00b76H2O",
         25,
         1.0557471930643219,
         {0.48656653089207799, 0.48656653089207799}},
        {"0.1 K2SO4.2MgSO4", 25, 1.0341571502116655, {0.099294878277761183, 0.19858975655552237}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.composition) + " at " + std::to_string(c.celsius));
        useProgramEnvironment();
        const SolutionDensity result = density(c.composition, ConcentrationScale::molal, c.celsius);
        expectRelativelyNear(result.density, c.density, referenceTolerance);
        ASSERT_EQ(result.molarities.size(), c.molarities.size());
        for (std::size_t i = 0; i < c.molarities.size(); ++i) {
            expectRelativelyNear(result.molarities[i], c.molarities[i], referenceTolerance);
        }
        EXPECT_TRUE(result.notes.empty());
    }
}

TEST(Density, MolalitiesOfGivenMolarities) {
    struct Case {
        const char* composition;  // mol/L of solution
        double celsius;
        std::vector<double> molalities;
        double density;
    };
    const Case cases[] = {
        {"5.3017 NaCl", 25, {6.0000372296278717}, 1.1934955489140733},
        {"2 CaCl2", 25, {2.1180046527487590}, 1.1662649888948016},
        {"1 NaCl + 0.5 CaCl2 + 0.2 KCl",
         80,
         {1.0715518842940174, 0.53577594214700872, 0.21431037685880349},
         1.0620829264877699},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.composition);
        useProgramEnvironment();
        const SolutionDensity result = density(c.composition, ConcentrationScale::molar, c.celsius);
        expectRelativelyNear(result.density, c.density, referenceTolerance);
        ASSERT_EQ(result.molalities.size(), c.molalities.size());
        for (std::size_t i = 0; i < c.molalities.size(); ++i) {
            expectRelativelyNear(result.molalities[i], c.molalities[i], referenceTolerance);
        }
    }
}

TEST(Density, OfSodiumChlorideAgreesWithMeasuredDensities) {
    // 1 / v of the CRC Handbook's table of the volumetric properties of aqueous
    // sodium chloride (from Rogers and Pitzer, J. Phys. Chem. Ref. Data 11, 15, 1982),
    // at 1 bar. The model agrees within 0.3 kg/m^3 at 25 degrees and within 1 kg/m^3
    // at 0 and 80.
    struct Case {
        double molality;
        double celsius;
        double specificVolume;  // cm^3/g
        double tolerance;       // kg/L
    };
    const Case cases[] = {
        {0.1, 25, 0.998834, 3e-4}, {0.5, 25, 0.983185, 3e-4}, {1, 25, 0.965038, 3e-4},
        {2, 25, 0.932590, 3e-4},   {3, 25, 0.904339, 3e-4},   {4, 25, 0.879457, 3e-4},
        {5, 25, 0.857301, 3e-4},   {1, 0, 0.959525, 1e-3},    {1, 80, 0.9909, 1e-3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.molality) + " mol/kg at " + std::to_string(c.celsius));
        useProgramEnvironment();
        const SolutionDensity result =
            density(std::to_string(c.molality) + " NaCl", ConcentrationScale::molal, c.celsius);
        EXPECT_NEAR(result.density.toDouble(), 1 / c.specificVolume, c.tolerance);
    }
}

TEST(Density, NotesATemperatureOrMassFractionBeyondTheFittedRange) {
    struct Note {
        const char* formula;
        DensityRange range;
        double low;
        double high;
    };
    struct Case {
        const char* composition;  // mol/kg of water
        double celsius;
        double density;
        std::vector<Note> notes;
    };
    const double naclLargest = 0.26589930421877;  // 6.1969 mol/kg
    const Case cases[] = {
        {"0.1 KCl", 5, 1.0047319920458336, {}},
        {"0.1 KCl", 0, 1.0046529102803759, {{"KCl", DensityRange::temperature, 5, 125}}},
        {"6.19 NaCl", 25, 1.1984275540905100, {}},
        {"6.2 NaCl",
         25,
         1.1986853676656937,
         {{"NaCl", DensityRange::massFraction, 0, naclLargest}}},
        // In a mixture the mass fraction of all solutes, 0.31, is NaCl's range too.
        {"2 NaCl + 3 CaCl2",
         25,
         1.2756461382901907,
         {{"NaCl", DensityRange::massFraction, 0, naclLargest}}},
        // Each solute's own range: 0.2731 is past KCl's 0.2643 too.
        {"0.1 KCl + 6.3 NaCl",
         0,
         1.2188648522251855,
         {{"KCl", DensityRange::temperature, 5, 125},
          {"KCl", DensityRange::massFraction, 0, 0.264280379722009},
          {"NaCl", DensityRange::massFraction, 0, naclLargest}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.composition) + " at " + std::to_string(c.celsius));
        useProgramEnvironment();
        const SolutionDensity result = density(c.composition, ConcentrationScale::molal, c.celsius);
        expectRelativelyNear(result.density, c.density, referenceTolerance);
        ASSERT_EQ(result.notes.size(), c.notes.size());
        for (std::size_t i = 0; i < c.notes.size(); ++i) {
            const DensityRangeNote& note = result.notes[i];
            EXPECT_EQ(note.solute->formula, c.notes[i].formula);
            EXPECT_EQ(note.range, c.notes[i].range);
            EXPECT_EQ(note.low, c.notes[i].low);
            EXPECT_EQ(note.high, c.notes[i].high);
            EXPECT_EQ(note.value, note.range == DensityRange::temperature
                                      ? c.celsius
                                      : result.soluteMassFraction.toDouble());
        }
    }
}

TEST(Density, RangeNotesNameTheSoluteAndItsRange) {
    useProgramEnvironment();
    const SolutionDensity result = density("0.1 KCl + 6.3 NaCl", ConcentrationScale::molal, 0);
    ASSERT_EQ(result.notes.size(), 3U);
    EXPECT_EQ(densityRangeNoteText(result.notes[0], ','),
              "the density of KCl at 0 \u00b0C is extrapolated: Laliberte's parameters for KCl "
              "were fitted from 5 to 125 \u00b0C");
    EXPECT_EQ(densityRangeNoteText(result.notes[1], ','),
              "the density of KCl at a mass fraction of all solutes of 0,2731 is extrapolated: "
              "Laliberte's parameters for KCl were fitted up to 0,2643");
    // 1 - w_w = 375.691 / 1375.691 g/g.
    EXPECT_EQ(densityRangeNoteText(result.notes[2], ','),
              "the density of NaCl at a mass fraction of all solutes of 0,2731 is extrapolated: "
              "Laliberte's parameters for NaCl were fitted up to 0,2659");
}

TEST(Density, RefusesWhatTheTableDoesNotList) {
    struct Case {
        const char* composition;
        const char* message;
    };
    const Case cases[] = {
        {"0.1 Na+", "the term '0.1 Na+': an ion alone has no density"},
        {"0.1 NaCl + 0.05 SO4-2", "the term '0.05 SO4-2': an ion alone has no density"},
        {"0.1 LiBr", "the term '0.1 LiBr': Laliberte's density table lists no LiBr"},
        {"0.1 NaCl.CsCl", "the term '0.1 NaCl.CsCl': Laliberte's density table lists no CsCl"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.composition);
        useProgramEnvironment();
        try {
            saltsOf(c.composition);
            ADD_FAILURE() << "no error";
        } catch (const CompositionError& error) {
            EXPECT_TRUE(std::string(error.what()).starts_with(c.message)) << error.what();
        }
    }
}

TEST(Density, RefusesMoreSaltThanALitreHolds) {
    // 50 mol/L of NaCl would be 2.9 kg of it in a litre.
    useProgramEnvironment();
    EXPECT_THROW(density("50 NaCl", ConcentrationScale::molar, 25), CompositionError);
}

TEST(Density, MolarAndMolalScalesGoRoundTripForEverySalt) {
    // Every salt of the table at a twentieth of its largest mass fraction and at the
    // largest (0.9 where that is 1): molalities to molarities and back, and those
    // molarities to molalities and back.
    for (const DensitySolute& solute : densityTable()) {
        if (solute.salt.cation == nullptr) {
            continue;
        }
        for (const double share : {0.05, 1.0}) {
            for (const double celsius : {0.0, 25.0, 80.0}) {
                SCOPED_TRACE(solute.formula + " at " + std::to_string(share) + " of its largest " +
                             "mass fraction, " + std::to_string(celsius));
                useProgramEnvironment();
                const Extended w = Extended(std::min(solute.maxMassFraction, 0.9) * share);
                const Extended molality = w * 1000 / (solute.molarMass * (1 - w));
                const auto at = [&](Extended amount, ConcentrationScale scale) {
                    return solutionDensity({{&solute, amount}}, scale, celsius, scriptWaterDensity);
                };
                const Extended molarity = at(molality, ConcentrationScale::molal).molarities[0];
                const Extended back = at(molarity, ConcentrationScale::molar).molalities[0];
                EXPECT_NEAR((back / molality).toDouble(), 1, 1e-15);
                EXPECT_NEAR(
                    (at(back, ConcentrationScale::molal).molarities[0] / molarity).toDouble(), 1,
                    1e-15);
            }
        }
    }
}

TEST(Density, TableRowsAreChecked) {
    const std::string header =
        "solute\tformula\tmolar_mass\tc0\tc1\tc2\tc3\tc4\tmin_t\tmax_t\tmax_w\tpoints\tline\n";
    const std::string nacl =
        "Sodium Chloride\tNaCl\t58.45\t-0.0049\t0.0068\t0.44\t0.0019\t3\t0\t140\t"
        "0.2659\t869\t82\n";
    const std::vector<DensitySolute> table = parseDensityTable(header + nacl);
    ASSERT_EQ(table.size(), 1U);
    EXPECT_EQ(table[0].salt.cation->formula, "Na+");
    EXPECT_EQ(table[0].salt.anion->formula, "Cl-");
    EXPECT_EQ(table[0].line, 82U);

    const std::string refused[] = {
        nacl,                                                                 // no header
        header + "Sodium Chloride\tNaCl\t58.45\n",                            // too few fields
        header + nacl + nacl,                                                 // twice
        header + "Sodium Chloride\tNaCl\tx" + nacl.substr(nacl.find("\t-")),  // no number
    };
    for (const std::string& text : refused) {
        SCOPED_TRACE(text);
        EXPECT_THROW(parseDensityTable(text), IonTableError);
    }
}

}  // namespace
}  // namespace ionetta
