// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The density of an aqueous solution of salts, and with it the two scales of its
// concentrations: mol/kg of water, which Pitzer's equations read, and mol/L of
// solution, which a volumetric flask gives and the Debye-Hueckel family reads.
// Laliberte and Cooper's model (J. Chem. Eng. Data 49, 1141, 2004) with the
// parameters of Laliberte (J. Chem. Eng. Data 54, 1725, 2009), compiled in from
// data/laliberte-density.tsv: each solute's apparent density from c0..c4, the
// mass fraction of all solutes and t; the solution's density from the water's
// mass fraction over pure water's density plus each solute's mass fraction over
// its apparent density. Every step is in the program's extended arithmetic, and
// the molalities of given molarities are found by a fixed number of Newton steps,
// so that every processor gives the same digits.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "calc/chem/composition.h"
#include "calc/chem/water.h"
#include "calc/number/extended.h"

namespace ionetta {

inline constexpr std::string_view densityCitation =
    "density by Laliberte and Cooper (2004), parameters of Laliberte (2009)";

// The MIT licence notice of the repository the table was taken from, which those
// who receive the table are to receive too.
std::string_view densityNotice();

// One solute of the table.
struct DensitySolute {
    std::string name;           // "Sodium Chloride"
    std::string formula;        // as the table writes it: "NaCl", "KCH3CO2"
    Extended molarMass;         // g/mol, the table's own
    std::array<Extended, 5> c;  // c0..c4 of the apparent density
    double minCelsius;          // the temperatures the parameters were fitted at
    double maxCelsius;
    double maxMassFraction;  // the largest mass fraction they were fitted to
    std::size_t line;        // in the source's table, Laliberte2009.tsv
    // The salt as the composition reader splits its formula (NH4)2SO4 into ions of
    // Kielland's table; no cation where the solute is no such salt (ethanol,
    // sucrose, NH3): those are in the table but no composition names them.
    SaltSplit salt;
};

// The table in the order of the data file, read at first use. Raises IonTableError
// for a line that does not hold what the table promises; its numbers are read as
// field texts are, in the environment the caller's entry point sets
// (calc/commands.h).
const std::vector<DensitySolute>& densityTable();
std::vector<DensitySolute> parseDensityTable(std::string_view text);

// The entry of the salt of a cation and an anion, or null where the table has none.
const DensitySolute* findDensitySolute(const Ion& cation, const Ion& anion);

// The scale a concentration is on.
enum class ConcentrationScale {
    molar,  // mol/L of solution
    molal,  // mol/kg of water
};

// A salt of the table and its concentration on a scale the caller states.
struct SaltConcentration {
    const DensitySolute* solute;
    Extended concentration;
};

// The salts a composition holds, each with its term's concentration as typed: a
// double salt counts as its salts, each times its count (K2SO4.2MgSO4 at c is
// K2SO4 at c and MgSO4 at 2c), and a hydrate as its anhydrous salt, its water
// being solvent. Raises CompositionError naming the term for an ion alone
// ("0.1 Na+") and for a salt the table does not list.
std::vector<SaltConcentration> densitySalts(const Composition& composition);

// Pure water's density in kg/m^3 at t degrees Celsius: the program's one formula of
// it (Kell's, calc/chem/water.h, which A^phi takes) unless a test hands in another,
// so that the solution's density and the osmotic slope are formed from the same water.
using PureWaterDensity = Extended (*)(Extended celsius);

// A temperature or a mass fraction of all solutes outside the range a solute's
// parameters were fitted in: the density is still formed, by the model carried
// beyond that range, and the note says so.
enum class DensityRange { temperature, massFraction };
struct DensityRangeNote {
    const DensitySolute* solute;
    DensityRange range;
    double value;  // degrees Celsius, or the mass fraction of all solutes (1 - w_w)
    double low;    // the fitted range
    double high;
};

// "the density of KCl at 0 °C is extrapolated: Laliberte's parameters for KCl were
// fitted from 5 to 125 °C"
std::string densityRangeNoteText(const DensityRangeNote& note, char separator);

// A solution's density and its salts on both scales.
struct SolutionDensity {
    Extended density;             // kg/L
    Extended soluteMassFraction;  // of all solutes together, 1 - w_w
    // kg of water in a litre of solution: a concentration in mol/L is the one in
    // mol/kg times this, for every ion and for the ionic strength alike.
    Extended waterPerLitre;
    std::vector<Extended> molalities;  // mol/kg of water, one per salt in the given order
    std::vector<Extended> molarities;  // mol/L of solution
    std::vector<DensityRangeNote>
        notes;  // each solute once: its temperature, then its mass fraction
};

// The density at `celsius` of the salts at their concentrations on `scale`. From
// molalities the density follows directly; from molarities, which depend on it, the
// total mass fraction of the solutes is solved for by a fixed number of Newton
// steps, and the result is then formed from the molalities found, as it would be
// had they been given. Raises CompositionError where the model gives no density (a
// negative concentration, more salt than a litre of solution can hold, the model
// carried far beyond its range), and the arithmetic's errors.
SolutionDensity solutionDensity(const std::vector<SaltConcentration>& salts,
                                ConcentrationScale scale, double celsius,
                                PureWaterDensity waterDensity = ionetta::waterDensity);

}  // namespace ionetta
