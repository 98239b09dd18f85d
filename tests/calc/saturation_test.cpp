// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/chem/saturation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calc/chem/saturationtext.h"
#include "calc/number/errors.h"

namespace ionetta {
namespace {

std::vector<PitzerIon> ionsOf(const std::string& composition) {
    return pitzerIonsOf(composition, '.');
}

const std::string seawater =
    "0.4884 Na+ 0.606 Cl- 0.084 Mg+2 0.04 SO4-2 0.0107 Ca+2 0.0106 K+ 0.0024 HCO3-";

// The expected values are printed by tests/calc/saturation_reference.py, which
// solves the same equations apart from the program.

TEST(Saturation, SolubilitiesOfSingleSaltsHydratesAndMixtures) {
    // Halite at three temperatures; gypsum in water and through its maximum in NaCl
    // solutions; mirabilite and thenardite on either side of their transition near
    // 32 degrees (the hydrate the less soluble below it, the anhydrous salt above);
    // a solution supersaturated with gypsum, which precipitates (x < 0).
    struct Case {
        const char* mineral;
        const char* composition;
        double celsius;
        double dissolved;
        double molality;
    };
    const Case cases[] = {
        {"Halite", "", 0, 6.1319455512, 6.1319455512},
        {"Halite", "", 25, 6.1291137375, 6.1291137375},
        {"Halite", "", 100, 6.7240631551, 6.7240631551},
        {"Gypsum", "", 25, 0.0150610736, 0.0150529050},
        {"Gypsum", "1 NaCl", 25, 0.0454727653, 0.0453983842},
        {"Gypsum", "3 NaCl", 25, 0.0577918001, 0.0576717120},
        {"Gypsum", "5 NaCl", 25, 0.0521447915, 0.0520470053},
        {"Gypsum", "0.05 CaCl2 0.05 Na2SO4", 25, -0.0281006160, -0.0281290962},
        {"Mirabilite", "", 20, 1.8305391301, 1.3765762789},
        {"Thenardite", "", 20, 3.8212597982, 3.8212597982},
        {"Mirabilite", "", 35, 20.0721055725, 4.3483330717},
        {"Thenardite", "", 35, 3.4980090157, 3.4980090157},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mineral) + " in " + c.composition);
        useProgramEnvironment();
        const SolubilityResult result =
            solubility(findMineral(c.mineral), ionsOf(c.composition), c.celsius);
        ASSERT_TRUE(result.saturates);
        EXPECT_NEAR(result.dissolved.toDouble(), c.dissolved, 1e-8 * std::max(1.0, c.dissolved));
        EXPECT_NEAR(result.molality.toDouble(), c.molality, 1e-8 * std::max(1.0, c.molality));
        // The saturated solution is at SI = 0.
        const PitzerResult saturated = pitzerSolution(result.saturated, c.celsius);
        EXPECT_NEAR(saturationOf(findMineral(c.mineral), result.saturated, saturated, c.celsius)
                        .saturationIndex.toDouble(),
                    0, 1e-8);
    }
}

TEST(Saturation, HaliteAndGypsumAgreeWithMeasuredSolubilities) {
    // 6.15 mol/kg of halite and 0.0154 mol/kg of gypsum in water at 25 degrees
    // (Linke and Seidell, Solubilities of Inorganic Compounds, 4th ed.; Marshall and
    // Slusher, J. Phys. Chem. 70, 4015 (1966)), as far as the parameter set reaches.
    useProgramEnvironment();
    EXPECT_NEAR(solubility(findMineral("halite"), {}, 25).molality.toDouble(), 6.15, 0.005 * 6.15);
    EXPECT_NEAR(solubility(findMineral("gypsum"), {}, 25).molality.toDouble(), 0.0154,
                0.03 * 0.0154);
}

TEST(Saturation, SeawaterIndicesAndTheOrderOfTheTable) {
    struct Case {
        const char* mineral;
        double saturationIndex;
    };
    const Case cases[] = {
        {"Gypsum", -0.5615614807},     {"Anhydrite", -0.8933394847}, {"Halite", -2.4710512431},
        {"Mirabilite", -2.2921680047}, {"Epsomite", -2.4171558687},  {"Glauberite", -3.2390669132},
    };
    useProgramEnvironment();
    const SaturationState state = saturationState(ionsOf(seawater), 25);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mineral);
        const auto found =
            std::find_if(state.minerals.begin(), state.minerals.end(),
                         [&](const MineralSaturation& m) { return m.mineral->name == c.mineral; });
        ASSERT_NE(found, state.minerals.end());
        EXPECT_NEAR(found->saturationIndex.toDouble(), c.saturationIndex, 1e-8);
    }
    EXPECT_TRUE(std::is_sorted(state.minerals.begin(), state.minerals.end(),
                               [](const MineralSaturation& a, const MineralSaturation& b) {
                                   return a.saturationIndex > b.saturationIndex;
                               }));
    // Only minerals whose ions are all there: no carbonate mineral without CO3-2, no
    // strontium or barium sulfate, so no note on carbonate species either.
    for (const MineralSaturation& m : state.minerals) {
        EXPECT_NE(m.mineral->name, "Calcite");
        EXPECT_NE(m.mineral->name, "Celestite");
    }
    EXPECT_TRUE(state.notes.empty());
    EXPECT_EQ(mostSupersaturated(state), nullptr);
    EXPECT_EQ(supersaturationNote(state, '.'), "");
}

TEST(Saturation, SeawaterConcentratesToGypsumBeforeHalite) {
    useProgramEnvironment();
    const EvaporationResult result = evaporation(ionsOf(seawater), 25);
    const auto limitOf = [&](const char* name) {
        return *std::find_if(result.limits.begin(), result.limits.end(),
                             [&](const ScalingLimit& l) { return l.mineral->name == name; });
    };
    const ScalingLimit gypsum = limitOf("Gypsum");
    const ScalingLimit halite = limitOf("Halite");
    EXPECT_NEAR(gypsum.factor.toDouble(), 2.8918590076, 1e-6);
    EXPECT_NEAR(halite.factor.toDouble(), 9.8217116460, 1e-6);
    EXPECT_NEAR(halite.ionicStrength.toDouble(), 9.8217116460 * 0.8231, 1e-5);
    // Mirabilite's SI rises and falls again as a_w drops: it never saturates, and the
    // table keeps its highest SI and where it was met.
    const ScalingLimit mirabilite = limitOf("Mirabilite");
    EXPECT_FALSE(mirabilite.saturates);
    EXPECT_GT(mirabilite.factor.toDouble(), 5);
    EXPECT_LT(mirabilite.factor.toDouble(), 15);
    // Those that saturate first, by their factor, then those that do not.
    EXPECT_TRUE(std::is_sorted(result.limits.begin(), result.limits.end(),
                               [](const ScalingLimit& a, const ScalingLimit& b) {
                                   return (a.saturates && !b.saturates) ||
                                          (a.saturates && b.saturates && a.factor < b.factor);
                               }));
}

TEST(Saturation, SupersaturatedAndImpossibleSolutionsGetTheirNotes) {
    useProgramEnvironment();
    // A brine far past halite saturation: log IAP near 1.73 against log K 1.58.
    const SaturationState brine = saturationState(ionsOf("5 NaCl 1 CaCl2"), 25);
    ASSERT_NE(mostSupersaturated(brine), nullptr);
    EXPECT_EQ(mostSupersaturated(brine)->mineral->name, "Halite");
    EXPECT_NEAR(mostSupersaturated(brine)->log10Iap.toDouble(), 1.73, 0.01);
    EXPECT_NEAR(mostSupersaturated(brine)->saturationIndex.toDouble(), 0.1437552899, 1e-8);
    EXPECT_EQ(supersaturationNote(brine, ','),
              "supersaturated with Halite (SI 0,1438): such a solution precipitates it");
    // An evaporation of a supersaturated water starts at F = 1 with its SI.
    const EvaporationResult evaporated = evaporation(ionsOf("5 NaCl 1 CaCl2"), 25);
    EXPECT_EQ(evaporated.limits.front().mineral->name, "Halite");
    EXPECT_EQ(evaporated.limits.front().factor.toDouble(), 1);
    EXPECT_GT(evaporated.limits.front().saturationIndex.toDouble(), 0.1);

    // phi -0.0929 and a_w 1.0037: impossible numbers, which get a word.
    const SaturationState magnesite = saturationState(ionsOf("1.10265 MgCO3"), 97.79);
    EXPECT_LT(magnesite.solution.osmoticCoefficient.toDouble(), 0);
    EXPECT_NE(impossibleSolutionNote(magnesite.solution), "");
    EXPECT_NE(std::find(magnesite.notes.begin(), magnesite.notes.end(),
                        impossibleSolutionNote(magnesite.solution)),
              magnesite.notes.end());
    EXPECT_EQ(impossibleSolutionNote(pitzerSolution(ionsOf("1 NaCl"), 25)), "");
}

TEST(Saturation, NotesOnCarbonateAndOnLogKWithoutTemperatureTerms) {
    useProgramEnvironment();
    const SaturationState calcite = saturationState(ionsOf("0.001 CaCl2 0.001 Na2CO3"), 40);
    const auto has = [&](const std::string& start) {
        return std::any_of(calcite.notes.begin(), calcite.notes.end(),
                           [&](const std::string& n) { return n.rfind(start, 0) == 0; });
    };
    EXPECT_TRUE(has("ionetta forms no carbonate species and takes no pH"));
    EXPECT_TRUE(has("log K of Gaylussite, Natron, Pirssonite have no temperature terms"));
    // At 25 degrees every log K holds as given.
    const SaturationState at25 = saturationState(ionsOf("0.001 CaCl2 0.001 Na2CO3"), 25);
    EXPECT_EQ(std::count_if(at25.notes.begin(), at25.notes.end(),
                            [](const std::string& n) { return n.rfind("log K of", 0) == 0; }),
              0);
}

TEST(Saturation, ErrorsNameWhatFailed) {
    useProgramEnvironment();
    // Huntite's reaction consumes H+, which pure water lacks here.
    try {
        solubility(findMineral("Huntite"), ionsOf("0.1 NaCl"), 25);
        FAIL() << "no error";
    } catch (const CompositionError& error) {
        EXPECT_NE(std::string(error.what()).find("consumes H+"), std::string::npos);
    }
    // MgCl2 dihydrate, far more soluble than bischofite, does not saturate below
    // I = 20 mol/kg; the text says so.
    const SolubilityResult dihydrate = solubility(findMineral("MgCl2_2H2O"), {}, 25);
    EXPECT_FALSE(dihydrate.saturates);
    EXPECT_EQ(solubilityText(dihydrate, 25, '.'),
              "# MgCl2_2H2O does not saturate below I = 20 mol/kg\nmineral\tMgCl2_2H2O\n");
}

}  // namespace
}  // namespace ionetta
