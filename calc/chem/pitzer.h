// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Pitzer's ion-interaction equations in the Harvie-Moller-Weare form (Pitzer 1991,
// Activity Coefficients in Electrolyte Solutions, ch. 3; Harvie, Moller and Weare
// 1984), on the molal scale, with the parameters of data/pitzer.tsv (a selection of
// PHREEQC's pitzer.dat, U.S. Geological Survey) compiled in: each ion's activity
// coefficient, the osmotic coefficient and the activity of water of a mixture, at a
// temperature from 0 to 100 degrees Celsius. Every step is in the program's extended
// arithmetic, so that the results are the same on every processor.

#include <string>
#include <string_view>
#include <vector>

#include "calc/chem/electrostaticj.h"
#include "calc/chem/ions.h"
#include "calc/number/extended.h"

namespace ionetta {

inline constexpr std::string_view pitzerCitation =
    "parameters of pitzer.dat of PHREEQC (U.S. Geological Survey), Harvie-Moller-Weare form";

// The U.S. Geological Survey's notice for PHREEQC and its databases, which asks
// that those who receive the parameters receive it too: every front end shows it
// where it shows the parameters' source.
std::string_view pitzerNotice();

// The kinds of parameter the data file gives, as it names them.
enum class PitzerKind { beta0, beta1, beta2, cPhi, theta, psi };

// One row of the data: a parameter of two or three ions and the coefficients of
// P(T) = a0 + a1 (1/T - 1/Tr) + a2 ln(T/Tr) + a3 (T - Tr) + a4 (T^2 - Tr^2)
//        + a5 (1/T^2 - 1/Tr^2), T in kelvin, Tr = 298.15 K.
struct PitzerParameter {
    PitzerKind kind;
    std::vector<const Ion*> ions;  // two, or three for psi; in the file's order
    double a[6];
    std::size_t line;  // in PHREEQC's pitzer.dat

    bool hasTemperatureTerms() const;
};

// The table in the order of the data file, read at first use. Raises IonTableError
// for a line that does not hold what the table promises; numbers read as field
// texts are, in the environment the caller's entry point sets (calc/commands.h).
const std::vector<PitzerParameter>& pitzerTable();
std::vector<PitzerParameter> parsePitzerTable(std::string_view text);

// The ions the data names, in the order of Kielland's table.
const std::vector<const Ion*>& pitzerIons();

// A^phi, the Debye-Hueckel slope of the osmotic coefficient, in kg^1/2 mol^-1/2, at
// `celsius` (0 to 100): see calc/chem/pitzer.cpp for its formulas and their sources.
Extended osmoticSlope(double celsius);

// Whether theta of two ions of the same sign and different charge has the
// higher-order electrostatic terms E-theta(I) and E-theta'(I) beside it, as the
// parameters were fitted, or is taken alone, as some older programs did.
enum class UnsymmetricalMixing { withHigherOrderTerms, thetaAlone };

struct PitzerIon {
    const Ion* ion;
    double molality;
};

struct PitzerResult {
    Extended osmoticSlope;           // A^phi
    std::vector<Extended> lnGamma;   // each ion's, in the order given
    Extended osmoticCoefficient;     // phi
    Extended waterActivity;          // exp(-phi M_w sum m)
    std::vector<std::string> notes;  // pairs without parameters, parameters without
                                     // temperature terms, species not formed
};

// The ions' activity coefficients (unscaled: no MacInnes convention), phi and a_w
// of a mixture at `celsius`. Without ions in solution (I = 0): gamma = 1, phi = 1,
// a_w = 1. Raises CompositionError for an ion the data does not name, listing the
// ions it does, and the arithmetic's errors.
PitzerResult pitzerSolution(const std::vector<PitzerIon>& ions, double celsius,
                            UnsymmetricalMixing mixing = UnsymmetricalMixing::withHigherOrderTerms);

}  // namespace ionetta
