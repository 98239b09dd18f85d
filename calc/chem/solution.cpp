// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/chem/solution.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <numeric>

#include "calc/chem/actcoeff.h"
#include "calc/chem/pitzer.h"
#include "calc/chem/truesdelljones.h"
#include "calc/chem/water.h"
#include "calc/number/errors.h"
#include "calc/number/extended.h"
#include "calc/number/fixedtext.h"
#include "calc/number/numberreading.h"
#include "calc/number/numberwriting.h"

namespace ionetta {

namespace {

// ---- Atoms of a formula -----------------------------------------------------------

// Element symbols and their counts, sorted by symbol: what decides whether a salt is
// made of two ions.
using Atoms = std::vector<std::pair<std::string, std::int64_t>>;

// Counts stay far from overflow, however a formula nests its groups.
constexpr std::int64_t mostAtoms = 1'000'000;
constexpr int deepestNesting = 8;

bool readCount(std::string_view text, std::size_t& at, std::int64_t& count) {
    count = 1;
    if (at == text.size() || !isDigit(text[at])) {
        return true;
    }
    count = 0;
    while (at < text.size() && isDigit(text[at])) {
        count = count * 10 + (text[at++] - '0');
        if (count > mostAtoms) {
            return false;
        }
    }
    return count > 0;
}

// Elements ("Ca", "Cl") and bracketed groups ("(NO3)2") up to a ")" or the end.
bool readAtoms(std::string_view text, std::size_t& at, int depth,
               std::map<std::string, std::int64_t>& atoms) {
    while (at < text.size() && text[at] != ')') {
        std::map<std::string, std::int64_t> part;
        if (text[at] == '(') {
            ++at;
            if (depth == deepestNesting || !readAtoms(text, at, depth + 1, part) ||
                at == text.size() || part.empty()) {
                return false;
            }
            ++at;  // the ")"
        } else if (text[at] >= 'A' && text[at] <= 'Z') {
            const std::size_t start = at++;
            while (at < text.size() && text[at] >= 'a' && text[at] <= 'z') {
                ++at;
            }
            part.emplace(text.substr(start, at - start), 1);
        } else {
            return false;
        }
        std::int64_t count = 1;
        if (!readCount(text, at, count)) {
            return false;
        }
        for (const auto& [element, n] : part) {
            std::int64_t& total = atoms[element];
            total += n * count;
            if (total > mostAtoms) {
                return false;
            }
        }
    }
    return true;
}

std::optional<Atoms> atomsOf(std::string_view formula) {
    std::map<std::string, std::int64_t> atoms;
    std::size_t at = 0;
    if (formula.empty() || !readAtoms(formula, at, 0, atoms) || at != formula.size()) {
        return std::nullopt;
    }
    return Atoms(atoms.begin(), atoms.end());
}

// An ion's formula without its charge: "SO4" for "SO4-2".
std::string_view coreOf(const Ion& ion) {
    return std::string_view(ion.formula).substr(0, ion.formula.find_last_of("+-"));
}

// The atoms of every ion of the table, in the table's order.
const std::vector<std::optional<Atoms>>& tableAtoms() {
    static const std::vector<std::optional<Atoms>> atoms = [] {
        std::vector<std::optional<Atoms>> all;
        for (const Ion& ion : ionTable()) {
            all.push_back(atomsOf(coreOf(ion)));
        }
        return all;
    }();
    return atoms;
}

bool holdsElementsOf(const Atoms& whole, const Atoms& part) {
    return std::all_of(part.begin(), part.end(), [&](const auto& atom) {
        return std::any_of(whole.begin(), whole.end(),
                           [&](const auto& other) { return other.first == atom.first; });
    });
}

// n * a + m * b.
Atoms combined(const Atoms& a, std::int64_t n, const Atoms& b, std::int64_t m) {
    std::map<std::string, std::int64_t> sum;
    for (const auto& [element, count] : a) {
        sum[element] += n * count;
    }
    for (const auto& [element, count] : b) {
        sum[element] += m * count;
    }
    return Atoms(sum.begin(), sum.end());
}

// k where whole = k * unit, or 0.
std::int64_t multipleOf(const Atoms& whole, const Atoms& unit) {
    if (whole.size() != unit.size() || whole.empty() || whole[0].second % unit[0].second != 0) {
        return 0;
    }
    const std::int64_t k = whole[0].second / unit[0].second;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (whole[i].first != unit[i].first || whole[i].second != k * unit[i].second) {
            return 0;
        }
    }
    return k;
}

// H+ and OH- make the solvent, not a salt.
bool isWater(const Ion& cation, const Ion& anion) {
    return cation.formula == "H+" && anion.formula == "OH-";
}

// The neutral salt of one cation and one anion in the fewest whole counts.
SaltSplit balancedSalt(const Ion& cation, const Ion& anion) {
    const int common = std::gcd(cation.charge, -anion.charge);
    return {&cation, -anion.charge / common, &anion, cation.charge / common};
}

// The splits of one salt, written without separators, into the most ions: one,
// none, or several in a tie.
std::vector<SaltSplit> bestSplits(std::string_view formula) {
    const std::optional<Atoms> atoms = atomsOf(formula);
    if (!atoms) {
        return {};
    }
    const auto& table = ionTable();
    const auto& ionAtoms = tableAtoms();
    std::vector<std::size_t> cations;
    std::vector<std::size_t> anions;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (ionAtoms[i] && holdsElementsOf(*atoms, *ionAtoms[i])) {
            (table[i].charge > 0 ? cations : anions).push_back(i);
        }
    }
    std::vector<SaltSplit> best;
    std::int64_t mostIons = 0;
    for (const std::size_t c : cations) {
        for (const std::size_t a : anions) {
            const auto [cation, cationCount, anion, anionCount] = balancedSalt(table[c], table[a]);
            const std::int64_t k =
                multipleOf(*atoms, combined(*ionAtoms[c], cationCount, *ionAtoms[a], anionCount));
            const std::int64_t ions = k * (cationCount + anionCount);
            if (k == 0 || ions < mostIons || isWater(table[c], table[a])) {
                continue;
            }
            if (ions > mostIons) {
                best.clear();
                mostIons = ions;
            }
            best.push_back({&table[c], static_cast<int>(k * cationCount), &table[a],
                            static_cast<int>(k * anionCount)});
        }
    }
    return best;
}

// "Cd+2 + 2 Cl-".
std::string describeSplit(const SaltSplit& split) {
    const auto part = [](int count, const Ion& ion) {
        return (count > 1 ? std::to_string(count) + " " : std::string()) + ion.formula;
    };
    return part(split.cationCount, *split.cation) + " + " + part(split.anionCount, *split.anion);
}

// What a formula that splits two ways alike is told.
std::string tieText(std::string_view formula, const std::vector<SaltSplit>& splits) {
    return quoteForMessage(formula) + " splits as " + describeSplit(splits[0]) + " and as " +
           describeSplit(splits[1]) + " alike";
}

// ---- Reading a composition -----------------------------------------------------------

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::vector<std::string_view> wordsOf(std::string_view text) {
    std::vector<std::string_view> words;
    for (std::size_t at = 0; at < text.size();) {
        if (isBlank(text[at])) {
            ++at;
            continue;
        }
        const std::size_t start = at;
        while (at < text.size() && !isBlank(text[at])) {
            ++at;
        }
        words.push_back(text.substr(start, at - start));
    }
    return words;
}

}  // namespace

// A word that begins like a number text: formulas and names begin with a letter.
bool beginsConcentration(std::string_view word, char separator) {
    std::size_t at = !word.empty() && (word[0] == '+' || word[0] == '-') ? 1 : 0;
    if (at < word.size() && word[at] == separator) {
        ++at;
    }
    return at < word.size() && isDigit(word[at]);
}

namespace {

struct TermWords {
    std::string_view concentration;
    std::string formula;
};

[[noreturn]] void failTerm(std::string_view term, const std::string& reason) {
    throw CompositionError("the term " + quoteForMessage(term) + ": " + reason);
}

std::string termText(const TermWords& words) {
    return std::string(words.concentration) + (words.formula.empty() ? "" : " ") + words.formula;
}

std::vector<TermWords> splitTerms(std::string_view text, char separator,
                                  const ConcentrationUnit& unit) {
    std::vector<TermWords> terms;
    bool open = false;  // the last term may take more words of its formula
    for (const std::string_view word : wordsOf(text)) {
        if (word == "+") {
            if (!open || terms.back().formula.empty()) {
                failTerm(open ? termText(terms.back()) : word, "a term has a formula before '+'");
            }
            open = false;
        } else if (beginsConcentration(word, separator)) {
            if (open && terms.back().formula.empty()) {
                failTerm(termText(terms.back()), "a concentration is followed by its formula");
            }
            terms.push_back({word, {}});
            open = true;
        } else if (!open) {
            failTerm(word, "a term begins with its concentration in " + std::string(unit.symbol));
        } else {
            std::string& formula = terms.back().formula;
            formula += formula.empty() ? "" : " ";
            formula += word;
        }
    }
    if (terms.empty()) {
        throw CompositionError("the composition is empty: give terms such as 0.01 CaCl2");
    }
    if (terms.back().formula.empty()) {
        failTerm(termText(terms.back()), "a concentration is followed by its formula");
    }
    return terms;
}

double readConcentration(std::string_view text, std::string_view term, char separator) {
    double value = 0;
    try {
        value = readNumberText(text, separator);
    } catch (const OverflowError&) {
        failTerm(term, "the concentration lies beyond the range of numbers");
    } catch (const Error& error) {
        failTerm(term, error.what());
    }
    if (value < 0) {
        failTerm(term, "a concentration is not negative");
    }
    return value;
}

// The three formulas, names or salts nearest to a text, in any case.
std::string closestFormulas(std::string_view formula) {
    const std::string typed = lowercase(formula);
    std::vector<std::pair<std::size_t, const std::string*>> ranked;
    for (const std::string& known : compositionFormulas()) {
        ranked.emplace_back(suggestionDistance(typed, lowercase(known)), &known);
    }
    const std::size_t shown = std::min<std::size_t>(3, ranked.size());
    std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(shown),
                      ranked.end(), [](const auto& a, const auto& b) {
                          // Equally near: in the order of the list, ions first.
                          return a.first < b.first || (a.first == b.first && a.second < b.second);
                      });
    std::string closest;
    for (std::size_t i = 0; i < shown; ++i) {
        closest += (i == 0 ? "" : ", ") + *ranked[i].second;
    }
    return closest;
}

// ---- The parts of a salt's formula, by the grammar in calc/chem/solution.h ----------------

constexpr std::string_view middleDot = "\u00B7";

// The length of the separator at `at`, or 0.
std::size_t separatorAt(std::string_view formula, std::size_t at) {
    if (formula[at] == '.') {
        return 1;
    }
    return formula.substr(at).starts_with(middleDot) ? middleDot.size() : 0;
}

struct FormulaPart {
    std::string_view text;   // "0.5H2O"
    std::string_view count;  // "0.5", or empty
    std::string_view body;   // "H2O"
};

// The parts between the separators; only those after one may begin with a count.
std::vector<FormulaPart> formulaParts(std::string_view formula) {
    std::vector<FormulaPart> parts;
    std::size_t at = 0;
    for (;;) {
        const std::size_t start = at;
        if (!parts.empty()) {
            while (at < formula.size() && isDigit(formula[at])) {
                ++at;
            }
            if (at > start && at + 1 < formula.size() &&
                (formula[at] == '.' || formula[at] == ',') && isDigit(formula[at + 1])) {
                ++at;
                while (at < formula.size() && isDigit(formula[at])) {
                    ++at;
                }
            }
        }
        const std::size_t bodyStart = at;
        while (at < formula.size() && separatorAt(formula, at) == 0) {
            ++at;
        }
        parts.push_back({formula.substr(start, at - start),
                         formula.substr(start, bodyStart - start),
                         formula.substr(bodyStart, at - bodyStart)});
        if (at == formula.size()) {
            return parts;
        }
        at += separatorAt(formula, at);
    }
}

// A whole count of a salt, 1 where none is written; 0 where it is no whole number
// from 1 to the most atoms a formula may hold.
std::int64_t wholeCount(std::string_view count) {
    if (count.empty()) {
        return 1;
    }
    std::size_t at = 0;
    std::int64_t whole = 1;
    return readCount(count, at, whole) && at == count.size() ? whole : 0;
}

// The salts of a formula, or why it is none.
struct SaltReading {
    std::vector<SaltSplit> parts;  // empty where refused
    std::string refusal;           // names the formula or its part at fault
    bool tie = false;              // a part splits two ways alike
};

SaltReading readSaltFormula(std::string_view formula) {
    const std::vector<FormulaPart> parts = formulaParts(formula);
    const auto refused = [&](const FormulaPart& part, const std::string& reason) {
        return SaltReading{{},
                           "the part " + quoteForMessage(part.text) + " of " +
                               quoteForMessage(formula) + " " + reason,
                           false};
    };
    SaltReading reading;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const FormulaPart& part = parts[i];
        const bool first = i == 0;
        if (part.text.empty()) {
            return {{},
                    quoteForMessage(formula) +
                        " has an empty part: each \u00B7 or . is followed by a salt or by "
                        "water such as 5H2O",
                    false};
        }
        if (!first && part.body == "H2O") {
            if (part.count.find_first_not_of("0.,") == std::string_view::npos &&
                !part.count.empty()) {
                return refused(part, "is no water: a count of water is not zero");
            }
            continue;  // water is the solvent, not a part of the salt
        }
        if (part.body.empty()) {
            return refused(part, "is a count with no salt or H2O after it");
        }
        const std::int64_t whole = wholeCount(part.count);
        if (whole == 0) {
            return refused(part, "is no salt of a whole count from 1");
        }
        std::vector<SaltSplit> splits = bestSplits(part.body);
        for (SaltSplit& split : splits) {
            if (split.cationCount * whole > mostAtoms || split.anionCount * whole > mostAtoms) {
                splits.clear();
                break;
            }
            split.cationCount *= static_cast<int>(whole);
            split.anionCount *= static_cast<int>(whole);
        }
        if (splits.empty()) {
            if (parts.size() == 1) {
                return {{},
                        quoteForMessage(formula) +
                            " is no ion of Kielland's table and no salt of one of its cations "
                            "and one of its anions; the closest are " +
                            closestFormulas(formula),
                        false};
            }
            return refused(part, std::string(first ? "is no salt" : "is no water and no salt") +
                                     " of one of the table's cations and one of its anions; "
                                     "the closest are " +
                                     closestFormulas(part.body));
        }
        if (splits.size() > 1) {
            return {{}, tieText(part.text, splits), true};
        }
        reading.parts.push_back(splits.front());
    }
    return reading;
}

CompositionTerm identifyTerm(const TermWords& words, char separator) {
    const std::string text = termText(words);
    CompositionTerm term{
        text, words.formula, readConcentration(words.concentration, text, separator), {}, false};
    if (const Ion* ion = findIonIfAny(words.formula)) {
        term.parts.push_back(ion->charge > 0 ? SaltSplit{ion, 1, nullptr, 0}
                                             : SaltSplit{nullptr, 0, ion, 1});
        return term;
    }
    SaltReading reading = readSaltFormula(words.formula);
    if (reading.tie) {
        failTerm(text, reading.refusal + ": write the ions as terms of their own");
    }
    if (reading.parts.empty()) {
        failTerm(text, reading.refusal);
    }
    term.parts = std::move(reading.parts);
    term.isSalt = true;
    return term;
}

}  // namespace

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

std::array<std::string, 7> solutionIonColumns(ActivityEquation equation) {
    return {"ion",
            "z",
            std::string(equationInfo(equation).unit.symbol),
            "size",
            "b",
            "\u03b3",
            "log\u2081\u2080 \u03b3"};
}

std::optional<SaltSplit> splitSalt(std::string_view formula) {
    const SaltReading reading = readSaltFormula(formula);
    if (reading.tie) {
        throw CompositionError(reading.refusal);
    }
    return reading.parts.size() == 1 ? std::optional(reading.parts.front()) : std::nullopt;
}

std::vector<IonCount> ionsOf(const CompositionTerm& term) {
    std::vector<IonCount> ions;
    const auto add = [&](const Ion* ion, int count) {
        if (ion == nullptr) {
            return;
        }
        const auto known = std::find_if(ions.begin(), ions.end(),
                                        [&](const IonCount& other) { return other.ion == ion; });
        if (known == ions.end()) {
            ions.push_back({ion, count});
        } else {
            known->count += count;
        }
    };
    for (const SaltSplit& part : term.parts) {
        add(part.cation, part.cationCount);
        add(part.anion, part.anionCount);
    }
    return ions;
}

std::string saltFormula(const SaltSplit& salt) {
    const auto part = [](const Ion& ion, int count) {
        const std::string core(coreOf(ion));
        if (count == 1) {
            return core;
        }
        // A lone element takes its count directly; a group is bracketed.
        const bool lone = std::count_if(core.begin(), core.end(), [](char c) {
                              return (c >= 'A' && c <= 'Z') || c == '(' || isDigit(c);
                          }) == 1;
        return (lone ? core : "(" + core + ")") + std::to_string(count);
    };
    return part(*salt.cation, salt.cationCount) + part(*salt.anion, salt.anionCount);
}

Composition readComposition(std::string_view text, char separator, ActivityEquation equation) {
    Composition composition;
    std::vector<Extended> amounts;
    const auto add = [&](const Ion* ion, std::int64_t count, double concentration) {
        const auto known = std::find_if(composition.ions.begin(), composition.ions.end(),
                                        [&](const IonAmount& amount) { return amount.ion == ion; });
        const auto index = static_cast<std::size_t>(known - composition.ions.begin());
        if (known == composition.ions.end()) {
            composition.ions.push_back({ion, 0});
            amounts.push_back(0);
        }
        amounts[index] = amounts[index] + Extended(concentration) * count;
    };
    for (const TermWords& words : splitTerms(text, separator, equationInfo(equation).unit)) {
        CompositionTerm term = identifyTerm(words, separator);
        for (const auto& [ion, count] : ionsOf(term)) {
            add(ion, count, term.concentration);
        }
        composition.terms.push_back(std::move(term));
    }
    for (std::size_t i = 0; i < amounts.size(); ++i) {
        composition.ions[i].concentration = storeAsDouble(amounts[i]);
    }
    return composition;
}

const std::vector<std::string>& compositionFormulas() {
    static const std::vector<std::string> formulas = [] {
        std::vector<std::string> all;
        const auto& table = ionTable();
        for (const Ion& ion : table) {
            all.push_back(ion.formula);
            all.push_back(ion.name);
        }
        for (const Ion& cation : table) {
            for (const Ion& anion : table) {
                if (cation.charge <= 0 || anion.charge >= 0) {
                    continue;
                }
                const SaltSplit salt = balancedSalt(cation, anion);
                const std::string formula = saltFormula(salt);
                const std::vector<SaltSplit> splits = bestSplits(formula);
                if (splits.size() == 1 && splits[0].cation == &cation &&
                    splits[0].anion == &anion) {
                    all.push_back(formula);
                }
            }
        }
        return all;
    }();
    return formulas;
}

namespace {

// ---- The equations -----------------------------------------------------------------------

// The constant of the Davies equation as the geochemistry codes take it (some texts
// use 0.2), held as the extended value nearest to 0.3.
const Extended daviesConstant = 0.3_ext;

// Each gives -log10(gamma) stored as a double, from which gamma is formed as the
// extended Debye-Hueckel equation forms it.
double limitingMinusLog10(double z, double a, double i) {
    const Extended s = sqrt(Extended(i));
    return storeAsDouble(s * ((Extended(a) * z) * z));
}

double daviesMinusLog10(double z, double a, double i) {
    const Extended s = sqrt(Extended(i));
    const Extended chargeTerm = (Extended(a) * z) * z;
    return storeAsDouble(chargeTerm * (s / (s + 1) - daviesConstant * i));
}

// The extended Debye-Hueckel term with the compilation's a, less b I.
double truesdellJonesMinusLog10(double z, double a, double b, const TruesdellJonesIon& data,
                                double i) {
    const double debyeHuckel = ActivityCoefficient(z, a, b, data.size).minusLog10(i);
    return storeAsDouble(Extended(debyeHuckel) - Extended(data.b) * i);
}

struct Parameters {
    double a;
    double b;
    double i;
    char separator;
};

struct IonCoefficient {
    SolutionIon texts;
    double minusLog10;
};

const TruesdellJonesIon& truesdellJonesData(const Ion& ion) {
    const TruesdellJonesIon* data = findTruesdellJones(ion);
    if (data == nullptr) {
        throw CompositionError(
            "the Truesdell-Jones equation: the WATEQ4F compilation gives no a "
            "and b for " +
            ion.formula + " (" + ion.name + ")");
    }
    return *data;
}

IonCoefficient ionCoefficient(ActivityEquation equation, const IonAmount& amount,
                              const Parameters& p) {
    const Ion& ion = *amount.ion;
    IonCoefficient result{{ion.formula, chargeText(ion),
                           writeNumberText(amount.concentration, p.separator), "", "", "", ""},
                          equationMinusLog10(equation, ion, p.a, p.b, p.i)};
    if (equation == ActivityEquation::extendedDebyeHuckel) {
        result.texts.size = sizeText(ion, p.separator);
    } else if (equation == ActivityEquation::truesdellJones) {
        const TruesdellJonesIon& data = truesdellJonesData(ion);
        result.texts.size = writeNumberText(data.size, p.separator);
        result.texts.b = writeNumberText(data.b, p.separator);
    }
    result.texts.gamma =
        writeNumberText(roundTo4Decimals(activityFromMinusLog10(result.minusLog10)), p.separator);
    NumberText log10Gamma;
    writeNumberText(roundToDecimals(-result.minusLog10, 4), p.separator, log10Gamma);
    result.texts.log10Gamma = std::string(log10Gamma.view());
    return result;
}

// gamma+- = (prod gamma_i^n_i)^(1/sum n_i) over every ion of the salt, a double
// salt's too, from the unrounded logarithms: their mean weighted by the counts, in
// extended precision like every other step.
std::string meanGamma(const CompositionTerm& salt, const std::map<const Ion*, double>& minusLog10Of,
                      char separator) {
    Extended weighted = 0;
    std::int64_t ions = 0;
    for (const auto& [ion, count] : ionsOf(salt)) {
        weighted = weighted + Extended(count) * minusLog10Of.at(ion);
        ions += count;
    }
    const double minusLog10 = storeAsDouble(weighted / Extended(ions));
    return writeNumberText(roundTo4Decimals(activityFromMinusLog10(minusLog10)), separator);
}

std::string dataSource(ActivityEquation equation) {
    switch (equation) {
        case ActivityEquation::extendedDebyeHuckel:
            return std::string(ionTableCitation);
        case ActivityEquation::truesdellJones:
            return std::string(truesdellJonesCitation);
        case ActivityEquation::davies:
            return "the charges alone, with 0.3 I";
        case ActivityEquation::pitzer:
            return std::string(pitzerCitation);
        case ActivityEquation::limitingLaw:
            break;
    }
    return "the charges alone";
}

// Decimal concentrations held as doubles can leave a balanced composition a few
// units in the last place away from zero; only a larger sum is a real imbalance.
constexpr double balanceTolerance = 1e-12;

}  // namespace

double equationMinusLog10(ActivityEquation equation, const Ion& ion, double a, double b, double i) {
    const double z = ion.charge;
    switch (equation) {
        case ActivityEquation::extendedDebyeHuckel: {
            // The size as the Radius field would hold it and Calculate read it.
            const double r = readNumberText(sizeText(ion, '.'), '.');
            return ActivityCoefficient(z, a, b, r).minusLog10(i);
        }
        case ActivityEquation::limitingLaw:
            return limitingMinusLog10(z, a, i);
        case ActivityEquation::davies:
            return daviesMinusLog10(z, a, i);
        case ActivityEquation::truesdellJones:
            return truesdellJonesMinusLog10(z, a, b, truesdellJonesData(ion), i);
        case ActivityEquation::pitzer:
            break;
    }
    throw CompositionError("Pitzer's equations give an ion's gamma only within its mixture");
}

namespace {

// The texts of one gamma from its natural logarithm: Pitzer's equations form ln gamma.
SolutionIon ionFromLnGamma(const IonAmount& amount, Extended lnGamma, char separator) {
    const Ion& ion = *amount.ion;
    SolutionIon texts{
        ion.formula, chargeText(ion), writeNumberText(amount.concentration, separator), "", "", "",
        ""};
    texts.gamma = writeNumberText(roundTo4Decimals(storeAsDouble(exp(lnGamma))), separator);
    NumberText log10Gamma;
    writeNumberText(roundToDecimals(storeAsDouble(lnGamma / ln(Extended(10))), 4), separator,
                    log10Gamma);
    texts.log10Gamma = std::string(log10Gamma.view());
    return texts;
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

// Pitzer's equations at the temperature, from the molalities as given.
void computePitzer(const SolutionInput& input, double celsius, const Composition& composition,
                   Solution& solution) {
    const char separator = input.separator;
    std::vector<PitzerIon> ions;
    for (const IonAmount& amount : composition.ions) {
        ions.push_back({amount.ion, amount.concentration});
    }
    const PitzerResult result = pitzerSolution(ions, celsius);
    solution.heading =
        std::string(equationInfo(input.equation).title) + " (" +
        std::string(equationInfo(input.equation).name) + "); " +
        writeNumberText(celsius, separator) + " degrees Celsius, A-phi " +
        writeFixedDecimalsText(roundToDecimals(storeAsDouble(result.osmoticSlope), 5), separator) +
        "; " + std::string(pitzerCitation) + "; concentrations in " + std::string(molalUnit.words);
    solution.notes.insert(solution.notes.end(), result.notes.begin(), result.notes.end());
    solution.osmoticCoefficient = writeFixedDecimalsText(
        roundToDecimals(storeAsDouble(result.osmoticCoefficient), 4), separator);
    solution.waterActivity =
        writeFixedDecimalsText(roundToDecimals(storeAsDouble(result.waterActivity), 4), separator);
    std::map<const Ion*, Extended> lnGammaOf;
    for (std::size_t i = 0; i < composition.ions.size(); ++i) {
        lnGammaOf[composition.ions[i].ion] = result.lnGamma[i];
        solution.ions.push_back(ionFromLnGamma(composition.ions[i], result.lnGamma[i], separator));
    }
    // ln gamma+- = sum n_i ln gamma_i / sum n_i over every ion of the salt, a double
    // salt's too, from the unrounded logarithms.
    addSalts(composition, solution, [&](const CompositionTerm& salt) {
        Extended weighted = 0;
        std::int64_t ionCount = 0;
        for (const auto& [ion, count] : ionsOf(salt)) {
            weighted = weighted + Extended(count) * lnGammaOf.at(ion);
            ionCount += count;
        }
        const Extended lnMean = weighted / Extended(ionCount);
        return writeNumberText(roundTo4Decimals(storeAsDouble(exp(lnMean))), separator);
    });
}

// The Debye-Hueckel family at the ionic strength as written.
void computeDebyeHuckel(const SolutionInput& input, double a, double b,
                        const Composition& composition, Solution& solution) {
    const char separator = input.separator;
    // gamma at the ionic strength as written, as Calculate would read that text.
    const Parameters parameters{a, b, readNumberText(solution.ionicStrength, separator), separator};
    solution.heading = std::string(equationInfo(input.equation).title) + " (" +
                       std::string(equationInfo(input.equation).name) + "); A " + input.a + ", B " +
                       input.b + "; " + dataSource(input.equation);
    std::map<const Ion*, double> minusLog10Of;
    for (const IonAmount& amount : composition.ions) {
        IonCoefficient coefficient = ionCoefficient(input.equation, amount, parameters);
        minusLog10Of[amount.ion] = coefficient.minusLog10;
        solution.ions.push_back(std::move(coefficient.texts));
    }
    addSalts(composition, solution,
             [&](const CompositionTerm& salt) { return meanGamma(salt, minusLog10Of, separator); });
}

}  // namespace

Solution computeSolution(const SolutionInput& input, double a, double b) {
    useProgramEnvironment();
    const char separator = input.separator;
    const EquationInfo& info = equationInfo(input.equation);
    const std::string unit(info.unit.symbol);
    const bool pitzer = input.equation == ActivityEquation::pitzer;
    // Pitzer's equations take the temperature; the others A and B, as Calculate does.
    const double celsius = pitzer ? readWaterTemperature(input.temperature, separator,
                                                         TemperatureUse::pitzerParameters)
                                  : 25;
    const Composition composition = readComposition(input.composition, separator, input.equation);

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
    solution.ionicStrength =
        writeFixedDecimalsText(roundToDecimals(storeAsDouble(strengthSum / 2), 8), separator);
    if (pitzer) {
        computePitzer(input, celsius, composition, solution);
    } else {
        computeDebyeHuckel(input, a, b, composition, solution);
    }
    std::vector<std::string> notes;
    if (readNumberText(solution.ionicStrength, separator) > info.usualRangeEnd) {
        notes.push_back("I = " + solution.ionicStrength + " " + unit +
                        " lies beyond the usual range of the " + std::string(info.title) +
                        ", about " + writeNumberText(info.usualRangeEnd, separator) + " " + unit +
                        " (" + std::string(info.rangeSource) + ")");
    }
    if (abs(chargeSum) > chargeMagnitude * balanceTolerance) {
        notes.push_back("the charges do not balance: sum of c z = " +
                        writeNumberText(storeAsDouble(chargeSum), separator) + " " + unit);
    }
    solution.notes.insert(solution.notes.begin(), notes.begin(), notes.end());
    return solution;
}

std::string solutionText(const Solution& solution) {
    std::string text = "# " + solution.heading + '\n';
    for (const std::string& note : solution.notes) {
        text += "# " + note + '\n';
    }
    text += "ionic strength\t" + solution.ionicStrength + '\n';
    if (!solution.osmoticCoefficient.empty()) {
        text += "osmotic coefficient\t" + solution.osmoticCoefficient + '\n';
        text += "water activity\t" + solution.waterActivity + '\n';
    }
    text += "ion\tz\t" + std::string(equationInfo(solution.equation).unit.symbol) +
            "\tsize\tb\tgamma\tlog10 gamma\n";
    for (const SolutionIon& ion : solution.ions) {
        text += ion.formula + '\t' + ion.charge + '\t' + ion.concentration + '\t' + ion.size +
                '\t' + ion.b + '\t' + ion.gamma + '\t' + ion.log10Gamma + '\n';
    }
    if (!solution.salts.empty()) {
        text += "salt\tmean gamma\n";
        for (const SolutionSalt& salt : solution.salts) {
            text += salt.formula + '\t' + salt.meanGamma + '\n';
        }
    }
    return text;
}

}  // namespace ionetta
