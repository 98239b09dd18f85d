// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/chem/solution.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <numeric>

#include "calc/chem/actcoeff.h"
#include "calc/chem/pitzer.h"
#include "calc/chem/saturation.h"
#include "calc/chem/truesdelljones.h"
#include "calc/chem/water.h"
#include "calc/number/errors.h"
#include "calc/number/extended.h"
#include "calc/number/fixedtext.h"
#include "calc/number/numberreading.h"
#include "calc/number/numberwriting.h"

namespace ionetta {
// ---- The public steps ------------------------------------------------------------------

const EquationInfo& equationInfo(ActivityEquation equation) {
    return activityEquations[static_cast<std::size_t>(equation)];
}

const EquationInfo* findEquation(std::string_view name) {
    for (const EquationInfo& info : activityEquations) {
        if (info.name == name) {
            return &info;
        }
    }
    return nullptr;
}

std::string ionicStrengthLabel(ActivityEquation equation) {
    return "Ionic strength (" + std::string(equationInfo(equation).unit.symbol) + "):";
}

std::string compositionHelp(ActivityEquation equation) {
    return "Terms \u201cconcentration formula\u201d in " +
           std::string(equationInfo(equation).unit.words) +
           ", separated by blanks or +: an ion of Kielland's table by formula or name, or a "
           "salt of one of its cations and one of its anions (NaCl, Al2(SO4)3); after "
           "\u00b7 or . a further salt makes a double salt (KCl\u00b7MgCl2) and water is "
           "left out (CuSO4\u00b75H2O, CaSO4.0.5H2O).";
}

std::string useIonicStrengthNote(ActivityEquation equation) {
    const ConcentrationUnit& unit = equationInfo(equation).unit;
    if (unit.symbol == molarUnit.symbol) {
        return {};
    }
    // The field takes the number as it is; molality and molarity agree only where
    // the solution is dilute enough that a litre holds about a kilogram of water.
    return "\u201cUse this ionic strength\u201d puts I in " + std::string(unit.symbol) +
           " into the main window, which reads it as " + std::string(molarUnit.symbol) +
           ": nearly the same only in dilute solutions.";
}

std::string solutionTemperatureHelp(char separator) {
    return "The temperature of the water, " + writeNumberText(minWaterTemperature, separator) +
           " to " + writeNumberText(maxWaterTemperature, separator) + " \u00b0C, for the " +
           std::string(equationInfo(ActivityEquation::pitzer).title) +
           "; the other equations take A and B from the main window.";
}

namespace {

// ---- The equations -----------------------------------------------------------------------

// The constant of the Davies equation as the geochemistry codes take it (some texts
// use 0.2), held as the extended value nearest to 0.3.
const Extended daviesConstant = 0.3_ext;

const TruesdellJonesIon& truesdellJonesOf(const Ion& ion) {
    const TruesdellJonesIon* data = findTruesdellJones(ion);
    if (data == nullptr) {
        throw CompositionError(
            "the Truesdell-Jones equation: the WATEQ4F compilation gives no a "
            "and b for " +
            ion.formula + " (" + ion.name + ")");
    }
    return *data;
}

}  // namespace

// Each gives -log10(gamma) stored as a double, from which gamma is formed as the
// extended Debye-Hueckel equation forms it.
double extendedDebyeHuckelMinusLog10(const Ion& ion, double a, double b, double i) {
    // The size as the Radius field would hold it and Calculate read it.
    const double r = readNumberText(sizeText(ion, '.'), '.');
    return ActivityCoefficient(ion.charge, a, b, r).minusLog10(i);
}

double limitingLawMinusLog10(const Ion& ion, double a, double /*b*/, double i) {
    const double z = ion.charge;
    const Extended s = sqrt(Extended(i));
    return storeAsDouble(s * ((Extended(a) * z) * z));
}

double daviesMinusLog10(const Ion& ion, double a, double /*b*/, double i) {
    const double z = ion.charge;
    const Extended s = sqrt(Extended(i));
    const Extended chargeTerm = (Extended(a) * z) * z;
    return storeAsDouble(chargeTerm * (s / (s + 1) - daviesConstant * i));
}

// The extended Debye-Hueckel term with the compilation's a, less b I.
double truesdellJonesMinusLog10(const Ion& ion, double a, double b, double i) {
    const TruesdellJonesIon& data = truesdellJonesOf(ion);
    const double debyeHuckel = ActivityCoefficient(ion.charge, a, b, data.size).minusLog10(i);
    return storeAsDouble(Extended(debyeHuckel) - Extended(data.b) * i);
}

double pitzerAloneMinusLog10(const Ion& /*ion*/, double /*a*/, double /*b*/, double /*i*/) {
    throw CompositionError("Pitzer's equations give an ion's gamma only within its mixture");
}

const FormulaScope& formulaScope(ActivityEquation equation) {
    if (equation != ActivityEquation::pitzer) {
        return kiellandScope();
    }
    static const FormulaScope pitzerScope{
        formulasOfIons(pitzerIons()),
        "no ion and no salt of the " + std::to_string(pitzerIons().size()) + " ions of the " +
            std::string(equationInfo(ActivityEquation::pitzer).title)};
    return pitzerScope;
}

double equationMinusLog10(ActivityEquation equation, const Ion& ion, double a, double b, double i) {
    return equationInfo(equation).minusLog10(ion, a, b, i);
}

IonData noIonData(const Ion& /*ion*/) {
    return {};
}

IonData kiellandSize(const Ion& ion) {
    return {IonDatum{ion.size.value(), ion.size.decimals}, std::nullopt};
}

IonData truesdellJonesData(const Ion& ion) {
    const TruesdellJonesIon& data = truesdellJonesOf(ion);
    return {IonDatum{data.size, writtenAsGiven}, IonDatum{data.b, writtenAsGiven}};
}

double ionicStrengthAsWritten(double ionicStrength) {
    return readNumberText(writeFixedDecimalsText(roundToDecimals(ionicStrength, 8), '.'), '.');
}

namespace {

// ---- The solution ------------------------------------------------------------------------

// An error about one ion points at the first term that holds it.
template <typename Step>
auto pointingAtTerm(const Composition& composition, const Ion& ion, Step step) {
    try {
        return step();
    } catch (const CompositionError& error) {
        const CompositionTerm* term = firstTermHolding(composition, ion);
        if (error.term() || term == nullptr) {
            throw;
        }
        throw CompositionError(error.what(), term->span);
    }
}

// The mean of a logarithm over every ion of a salt, a double salt's too, weighted by
// the ions' counts, from the unrounded logarithms and in extended precision like
// every other step.
template <typename Logarithm>
Extended countWeightedMean(const CompositionTerm& salt,
                           const std::map<const Ion*, Logarithm>& logarithmOf) {
    Extended weighted = 0;
    std::int64_t ions = 0;
    for (const auto& [ion, count] : ionsOf(salt)) {
        weighted = weighted + Extended(count) * logarithmOf.at(ion);
        ions += count;
    }
    return weighted / Extended(ions);
}

// Each salt of the composition once, in the order of its first term.
template <typename MeanGamma>
void addSalts(const Composition& composition, Solution& solution, MeanGamma meanGammaOf) {
    for (const CompositionTerm& term : composition.terms) {
        const bool shown =
            std::any_of(solution.salts.begin(), solution.salts.end(),
                        [&](const SolutionSalt& s) { return s.formula == term.formula; });
        if (term.isSalt && !shown) {
            solution.salts.push_back({term.formula, meanGammaOf(term)});
        }
    }
}

// The Pitzer data's error for an ion it does not name points at the first such ion's term.
SaturationState pitzerOf(const Composition& composition, double celsius) {
    std::vector<PitzerIon> ions;
    for (const IonAmount& amount : composition.ions) {
        ions.push_back({amount.ion, amount.concentration});
    }
    try {
        return saturationState(ions, celsius);
    } catch (const CompositionError& error) {
        const auto& named = pitzerIons();
        for (const IonAmount& amount : composition.ions) {
            if (std::find(named.begin(), named.end(), amount.ion) == named.end()) {
                throw CompositionError(error.what(),
                                       firstTermHolding(composition, *amount.ion)->span);
            }
        }
        throw;
    }
}

// What a solution by Pitzer's equations notes besides the data's gaps: that it cannot
// be, and the mineral it would precipitate first.
void addSaturation(const SaturationState& state, char separator, Solution& solution) {
    const std::string impossible = impossibleSolutionNote(state.solution);
    if (!impossible.empty()) {
        solution.notes.push_back({SolutionNoteKind::impossible, 0, impossible});
    }
    if (const MineralSaturation* most = mostSupersaturated(state)) {
        solution.notes.push_back({SolutionNoteKind::supersaturated,
                                  storeAsDouble(most->saturationIndex),
                                  supersaturationNote(state, separator)});
        solution.firstMineralSupersaturated = true;
    }
    for (const MineralSaturation& mineral : state.minerals) {
        solution.minerals.push_back(
            {mineral.mineral->name, mineral.mineral->solid, storeAsDouble(mineral.saturationIndex),
             storeAsDouble(mineral.log10Iap), storeAsDouble(mineral.log10K)});
    }
    solution.mineralNotes = state.mineralNotes;
}

// Pitzer's equations at the temperature, from the molalities as given.
void computePitzer(double celsius, const Composition& composition, Solution& solution) {
    const SaturationState state = pitzerOf(composition, celsius);
    const PitzerResult& result = state.solution;
    solution.celsius = celsius;
    solution.osmoticSlope = result.osmoticSlope;
    for (const std::string& note : result.notes) {
        solution.notes.push_back({SolutionNoteKind::pitzerData, 0, note});
    }
    addSaturation(state, solution.separator, solution);
    solution.osmoticCoefficient = result.osmoticCoefficient;
    solution.waterActivity = result.waterActivity;
    std::map<const Ion*, Extended> lnGammaOf;
    for (std::size_t i = 0; i < composition.ions.size(); ++i) {
        const IonAmount& amount = composition.ions[i];
        const Extended lnGamma = result.lnGamma[i];
        lnGammaOf[amount.ion] = lnGamma;
        solution.ions.push_back({amount.ion,
                                 amount.concentration,
                                 {},
                                 storeAsDouble(exp(lnGamma)),
                                 storeAsDouble(lnGamma / ln(Extended(10)))});
    }
    // ln gamma+- = sum n_i ln gamma_i / sum n_i.
    addSalts(composition, solution, [&](const CompositionTerm& salt) {
        return storeAsDouble(exp(countWeightedMean(salt, lnGammaOf)));
    });
}

// The Debye-Hueckel family at the ionic strength as written.
void computeDebyeHuckel(const EquationInfo& info, double a, double b,
                        const Composition& composition, Solution& solution) {
    const double i = ionicStrengthAsWritten(solution.ionicStrength);
    std::map<const Ion*, double> minusLog10Of;
    for (const IonAmount& amount : composition.ions) {
        const Ion& ion = *amount.ion;
        const double minusLog10 =
            pointingAtTerm(composition, ion, [&] { return info.minusLog10(ion, a, b, i); });
        const IonData data = pointingAtTerm(composition, ion, [&] { return info.ionData(ion); });
        minusLog10Of[amount.ion] = minusLog10;
        solution.ions.push_back({amount.ion, amount.concentration, data,
                                 activityFromMinusLog10(minusLog10), -minusLog10});
    }
    // gamma+- = (prod gamma_i^n_i)^(1/sum n_i).
    addSalts(composition, solution, [&](const CompositionTerm& salt) {
        return activityFromMinusLog10(storeAsDouble(countWeightedMean(salt, minusLog10Of)));
    });
}

// Decimal concentrations held as doubles can leave a balanced composition a few
// units in the last place away from zero; only a larger sum is a real imbalance.
constexpr double balanceTolerance = 1e-12;

}  // namespace

Solution computeSolution(const SolutionInput& input, double a, double b) {
    useProgramEnvironment();
    const EquationInfo& info = equationInfo(input.equation);
    // Pitzer's equations take the temperature; the others A and B, as Calculate does.
    const double celsius = info.takesTemperature
                               ? readWaterTemperature(input.temperature, input.separator,
                                                      TemperatureUse::pitzerParameters)
                               : 25;
    const Composition composition = readComposition(input.composition, input.separator, info.unit,
                                                    formulaScope(input.equation));

    Extended strengthSum = 0;
    Extended chargeSum = 0;
    Extended chargeMagnitude = 0;
    for (const IonAmount& amount : composition.ions) {
        const Extended charged = Extended(amount.concentration) * amount.ion->charge;
        strengthSum = strengthSum + charged * amount.ion->charge;
        chargeSum = chargeSum + charged;
        chargeMagnitude = chargeMagnitude + abs(charged);
    }
    Solution solution;
    solution.equation = input.equation;
    solution.separator = input.separator;
    solution.composition = input.composition;
    solution.ionicStrength = storeAsDouble(strengthSum / 2);
    if (ionicStrengthAsWritten(solution.ionicStrength) > info.usualRangeEnd) {
        solution.notes.push_back({SolutionNoteKind::beyondUsualRange, solution.ionicStrength, {}});
    }
    if (abs(chargeSum) > chargeMagnitude * balanceTolerance) {
        solution.notes.push_back(
            {SolutionNoteKind::chargesUnbalanced, storeAsDouble(chargeSum), {}});
    }
    if (info.takesTemperature) {
        computePitzer(celsius, composition, solution);
    } else {
        solution.a = input.a;
        solution.b = input.b;
        computeDebyeHuckel(info, a, b, composition, solution);
    }
    return solution;
}

}  // namespace ionetta
