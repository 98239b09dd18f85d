// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The minerals of data/pitzer-phases.tsv, compiled in: the solids of the same
// parameter set as data/pitzer.tsv whose dissolution makes only the Pitzer ions and
// water, each with its reaction and its equilibrium constant at a temperature.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "calc/chem/ions.h"
#include "calc/number/extended.h"

namespace ionetta {

inline constexpr std::string_view mineralCitation =
    "log K of the PHASES of pitzer.dat of PHREEQC (U.S. Geological Survey)";

// How log K depends on the temperature, as the data gives it.
enum class LogKForm {
    analytical,  // log10 K = A1 + A2 T + A3/T + A4 log10 T + A5/T^2 + A6 T^2
    vantHoff,    // from log K at 25 degrees and the reaction enthalpy
    constant,    // log K at 25 degrees, at every temperature
};

// One species of a dissolution reaction: an ion of the Pitzer set with its
// coefficient, negative where it stands on the solid's side (Huntite's H+).
struct ReactionIon {
    const Ion* ion;
    double coefficient;
};

struct Mineral {
    std::string name;   // "Gypsum", as the data spells it
    std::string solid;  // "CaSO4:2H2O"
    std::vector<ReactionIon> ions;
    double water = 0;  // the coefficient of H2O in the reaction: the water of crystallisation
    LogKForm form = LogKForm::constant;
    double logK = 0;            // at 25 degrees, where the data gives it
    double deltaH = 0;          // kJ/mol, for the van 't Hoff form
    std::array<double, 6> a{};  // A1..A6 of the analytical form
    std::string lines;          // in PHREEQC's pitzer.dat: "330-334"

    // log10 K at `celsius`, in the program's arithmetic.
    Extended log10K(double celsius) const;
    bool hasTemperatureTerms() const { return form != LogKForm::constant; }
    // Whether the reaction holds H+, OH-, HCO3- or CO3-2, whose molalities depend on
    // speciation and pH that the program does not form.
    bool involvesCarbonateOrPh() const;
};

// The minerals in the order of the data file, read at first use. Raises
// IonTableError for a row that does not hold what the table promises.
const std::vector<Mineral>& mineralTable();
std::vector<Mineral> parseMineralTable(std::string_view text);

// The mineral of that name in any case. Raises UnknownMineralError naming the
// closest names.
const Mineral& findMineral(std::string_view name);

}  // namespace ionetta
