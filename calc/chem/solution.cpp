// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/chem/solution.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <numeric>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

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

ConcentrationScale equationScale(ActivityEquation equation) {
    return equationInfo(equation).unit.symbol == molalUnit.symbol ? ConcentrationScale::molal
                                                                  : ConcentrationScale::molar;
}

const ConcentrationUnit& concentrationUnit(ConcentrationScale scale) {
    return scale == ConcentrationScale::molal ? molalUnit : molarUnit;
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

const ScaleInfo* findConcentrationScale(std::string_view name) {
    for (const ScaleInfo& info : concentrationScales) {
        if (info.name == name) {
            return &info;
        }
    }
    return nullptr;
}

namespace {

std::string compositionHelpIn(const ConcentrationUnit& unit) {
    return "Terms \u201cconcentration formula\u201d in " + std::string(unit.words) +
           ", separated by blanks or +: an ion of Kielland's table by formula or name, or a "
           "salt of one of its cations and one of its anions (NaCl, Al2(SO4)3); after "
           "\u00b7 or . a further salt makes a double salt (KCl\u00b7MgCl2) and water is "
           "left out (CuSO4\u00b75H2O, CaSO4.0.5H2O).";
}

}  // namespace

std::string compositionHelp(ActivityEquation equation) {
    return compositionHelpIn(equationInfo(equation).unit);
}

std::string compositionHelp(ConcentrationScale scale) {
    return compositionHelpIn(concentrationUnit(scale));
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

Composition scaledComposition(const Composition& composition, const Extended& factor) {
    Composition scaled = composition;
    std::vector<Extended> amounts(scaled.ions.size(), Extended(0));
    for (CompositionTerm& term : scaled.terms) {
        term.concentration = storeAsDouble(Extended(term.concentration) * factor);
        for (const auto& [ion, count] : ionsOf(term)) {
            for (std::size_t i = 0; i < scaled.ions.size(); ++i) {
                if (scaled.ions[i].ion == ion) {
                    amounts[i] = amounts[i] + Extended(term.concentration) * count;
                }
            }
        }
    }
    for (std::size_t i = 0; i < amounts.size(); ++i) {
        scaled.ions[i].concentration = storeAsDouble(amounts[i]);
    }
    return scaled;
}

double ionicStrengthAsWritten(double ionicStrength) {
    return readNumberText(
        writeFixedDecimalsText(roundForShowing(ionicStrength, 8, "the ionic strength", '.'), '.'),
        '.');
}

namespace {

// A step whose arithmetic fails is named by what it computed ("the activity
// coefficient of Na+") and why.
template <typename Step>
auto computing(const std::string& quantity, Step step) {
    try {
        return step();
    } catch (const OverflowError&) {
        throw ResultRangeError(quantity + " lies beyond the range of numbers");
    } catch (const DivisionByZeroError&) {
        throw ResultRangeError(quantity + " is no number: a division by zero");
    } catch (const InvalidOperationError&) {
        throw ResultRangeError(quantity + " is no number: an invalid operation");
    }
}

std::string ofIon(std::string_view quantity, const Ion& ion) {
    return std::string(quantity) + " of " + ion.formula;
}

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

// Each salt of the composition once, in the order of its first term. The formulas
// already listed are hashed, so that a composition of many salts is read in time
// growing with its length.
template <typename MeanGamma>
void addSalts(const Composition& composition, Solution& solution, MeanGamma meanGammaOf) {
    std::unordered_set<std::string_view> listed;
    for (const CompositionTerm& term : composition.terms) {
        if (term.isSalt && listed.insert(term.formula).second) {
            solution.salts.push_back({term.formula, meanGammaOf(term), 0});
        }
    }
    // Each salt's concentration, its terms' added up, in one pass over them.
    std::unordered_map<std::string_view, Extended> totals;
    for (const CompositionTerm& term : composition.terms) {
        if (term.isSalt) {
            Extended& total = totals[term.formula];
            total = total + term.concentration;
        }
    }
    for (SolutionSalt& salt : solution.salts) {
        salt.concentration = storeAsDouble(totals.at(salt.formula));
    }
}

// The Pitzer data's error for an ion it does not name points at the first such ion's term.
SaturationState pitzerOf(const Composition& composition, double celsius) {
    std::vector<PitzerIon> ions;
    for (const IonAmount& amount : composition.ions) {
        ions.push_back({amount.ion, amount.concentration});
    }
    try {
        return computing("Pitzer's equations for this composition",
                         [&] { return saturationState(ions, celsius); });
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
        solution.ions.push_back(
            {amount.ion,
             amount.concentration,
             {},
             computing(ofIon("the activity coefficient", *amount.ion),
                       [&] { return storeAsDouble(exp(lnGamma)); }),
             computing(ofIon("log10 of the activity coefficient", *amount.ion),
                       [&] { return storeAsDouble(lnGamma / ln(Extended(10))); })});
    }
    // ln gamma+- = sum n_i ln gamma_i / sum n_i.
    addSalts(composition, solution, [&](const CompositionTerm& salt) {
        return computing("the mean activity coefficient of " + salt.formula,
                         [&] { return storeAsDouble(exp(countWeightedMean(salt, lnGammaOf))); });
    });
}

// The Debye-Hueckel family at the ionic strength as written.
void computeDebyeHuckel(const EquationInfo& info, double a, double b,
                        const Composition& composition, Solution& solution) {
    const double i = ionicStrengthAsWritten(solution.ionicStrength);
    std::map<const Ion*, double> minusLog10Of;
    for (const IonAmount& amount : composition.ions) {
        const Ion& ion = *amount.ion;
        const double minusLog10 = pointingAtTerm(composition, ion, [&] {
            return computing(ofIon("log10 of the activity coefficient", ion),
                             [&] { return info.minusLog10(ion, a, b, i); });
        });
        const IonData data = pointingAtTerm(composition, ion, [&] { return info.ionData(ion); });
        minusLog10Of[amount.ion] = minusLog10;
        solution.ions.push_back({amount.ion, amount.concentration, data,
                                 computing(ofIon("the activity coefficient", ion),
                                           [&] { return activityFromMinusLog10(minusLog10); }),
                                 -minusLog10});
    }
    // gamma+- = (prod gamma_i^n_i)^(1/sum n_i).
    addSalts(composition, solution, [&](const CompositionTerm& salt) {
        return computing("the mean activity coefficient of " + salt.formula, [&] {
            return activityFromMinusLog10(storeAsDouble(countWeightedMean(salt, minusLog10Of)));
        });
    });
}

// ---- The density and the two scales ----------------------------------------------------

// The temperature the density is formed at: Pitzer's, or for the Debye-Hueckel
// family, which takes A and B rather than a temperature, the one given, else 25.
double densityCelsius(const SolutionInput& input, const EquationInfo& info, double celsius) {
    if (info.takesTemperature || !input.temperatureGiven) {
        return celsius;
    }
    return readWaterTemperature(input.temperature, input.separator);
}

// The density of the composition as typed, on the scale typed, and the composition
// on the equation's scale: converted through the density where the scales differ,
// which then must be formed; where they agree, a density the model cannot give is
// left out with the reason as a note.
Composition withDensity(const SolutionInput& input, const Composition& typed, double celsius,
                        Solution& solution) {
    const ConcentrationScale scale = *input.scale;
    const bool converts = scale != equationScale(input.equation);
    std::optional<SolutionDensity> density;
    try {
        density = solutionDensity(densitySalts(typed), scale, celsius);
    } catch (const CompositionError& error) {
        if (converts) {
            const std::string prefix = "the concentrations in " +
                                       std::string(concentrationUnit(scale).words) +
                                       " need the density: ";
            if (error.term()) {
                throw CompositionError(prefix + error.what(), *error.term());
            }
            throw CompositionError(prefix + error.what());
        }
        solution.notes.push_back({SolutionNoteKind::densityNotFormed, 0, error.what()});
        return typed;
    }
    solution.density = density->density;
    solution.waterPerLitre = density->waterPerLitre;
    solution.densityCelsius = celsius;
    for (const DensityRangeNote& note : density->notes) {
        solution.notes.push_back(
            {SolutionNoteKind::densityRange, 0, densityRangeNoteText(note, input.separator)});
    }
    if (!converts) {
        return typed;
    }
    return scaledComposition(typed, scale == ConcentrationScale::molar ? 1 / density->waterPerLitre
                                                                       : density->waterPerLitre);
}

// The acids whose every proton is given up in water as good as wholly: an anion that
// H+ makes one of them with. Sulfuric acid gives up its first proton so, as HSO4-;
// split into 2 H+ + SO4-2 it is noted as the others are.
bool isStrongAcidAnion(const Ion& anion) {
    static constexpr std::array<std::string_view, 6> strong = {"Cl-",  "Br-",   "I-",
                                                               "NO3-", "ClO4-", "HSO4-"};
    return std::find(strong.begin(), strong.end(), anion.formula) != strong.end();
}

// What the composition holds that water would not leave as typed: H+ beside OH-, and
// each acid other than the strong ones split into all its protons, once.
void noteAcids(const Composition& composition, std::vector<SolutionNote>& notes) {
    const auto holds = [&](std::string_view formula) {
        return std::any_of(composition.ions.begin(), composition.ions.end(),
                           [&](const IonAmount& amount) { return amount.ion->formula == formula; });
    };
    if (holds("H+") && holds("OH-")) {
        notes.push_back({SolutionNoteKind::acidWithBase, 0, {}});
    }
    std::unordered_set<std::string_view> noted;
    for (const CompositionTerm& term : composition.terms) {
        for (const SaltSplit& part : term.parts) {
            if (part.cation != nullptr && part.anion != nullptr && part.cation->formula == "H+" &&
                !isStrongAcidAnion(*part.anion) && noted.insert(term.formula).second) {
                notes.push_back({SolutionNoteKind::acidDissociated,
                                 static_cast<double>(part.cationCount), term.formula});
            }
        }
    }
}

// Decimal concentrations held as doubles can leave a balanced composition a few
// units in the last place away from zero; only a larger sum is a real imbalance.
constexpr double balanceTolerance = 1e-12;

}  // namespace

Solution computeSolution(const SolutionInput& input, double a, double b) {
    useProgramEnvironment();
    const ConcentrationScale scale = input.scale.value_or(equationScale(input.equation));
    return computeSolution(input,
                           readComposition(input.composition, input.separator,
                                           concentrationUnit(scale), formulaScope(input.equation)),
                           a, b);
}

Solution computeSolution(const SolutionInput& input, const Composition& typed, double a, double b) {
    useProgramEnvironment();
    const EquationInfo& info = equationInfo(input.equation);
    // Pitzer's equations take the temperature; the others A and B, as Calculate does.
    const double celsius = info.takesTemperature
                               ? readWaterTemperature(input.temperature, input.separator,
                                                      TemperatureUse::pitzerParameters)
                               : 25;
    Solution solution;
    solution.equation = input.equation;
    solution.separator = input.separator;
    solution.typedScale = input.scale;
    const Composition composition =
        input.scale ? withDensity(input, typed, densityCelsius(input, info, celsius), solution)
                    : typed;
    if (solution.density && !info.takesTemperature) {
        const SolutionNoteKind kind = input.temperatureGiven
                                          ? SolutionNoteKind::densityAtGivenTemperature
                                          : SolutionNoteKind::densityAtStartTemperature;
        solution.notes.insert(solution.notes.begin(), {kind, solution.densityCelsius, {}});
    }

    Extended strengthSum = 0;
    Extended chargeSum = 0;
    Extended chargeMagnitude = 0;
    for (const IonAmount& amount : composition.ions) {
        const Extended charged = Extended(amount.concentration) * amount.ion->charge;
        strengthSum = strengthSum + charged * amount.ion->charge;
        chargeSum = chargeSum + charged;
        chargeMagnitude = chargeMagnitude + abs(charged);
    }
    solution.composition = input.composition;
    const std::string strengthName = "the ionic strength in " + std::string(info.unit.symbol);
    solution.ionicStrength =
        computing(strengthName, [&] { return storeAsDouble(strengthSum / 2); });
    roundForShowing(solution.ionicStrength, 8, strengthName, input.separator);
    std::vector<SolutionNote> notes;
    if (ionicStrengthAsWritten(solution.ionicStrength) > info.usualRangeEnd) {
        notes.push_back({SolutionNoteKind::beyondUsualRange, solution.ionicStrength, {}});
    }
    if (abs(chargeSum) > chargeMagnitude * balanceTolerance) {
        notes.push_back({SolutionNoteKind::chargesUnbalanced,
                         computing("the sum of c z", [&] { return storeAsDouble(chargeSum); }),
                         {}});
    }
    noteAcids(composition, notes);
    // The notes on the numbers first, those on the density after them.
    solution.notes.insert(solution.notes.begin(), notes.begin(), notes.end());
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
