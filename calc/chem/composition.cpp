// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/chem/composition.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <numeric>
#include <unordered_map>

#include "calc/number/errors.h"
#include "calc/number/extended.h"
#include "calc/number/numberreading.h"
#include "calc/number/utf8.h"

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

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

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

// A word that is a separator with no digit after it ("." or "-."): a number that
// writes none of its value, which the number reader refuses as such, not a formula.
bool writesNoDigitYet(std::string_view word, char separator) {
    const std::size_t at = !word.empty() && (word[0] == '+' || word[0] == '-') ? 1 : 0;
    return at < word.size() && word[at] == separator &&
           (at + 1 == word.size() || !isLetter(word[at + 1]));
}

struct TermWords {
    std::string_view concentration;
    std::string formula;
    TextSpan span;  // from the concentration to the end of the formula's last word
};

[[noreturn]] void failTerm(std::string_view term, const std::string& reason, TextSpan span) {
    throw CompositionError("the term " + quoteForMessage(term) + ": " + reason, span);
}

// Where a word of `text` (a view into it) lies.
TextSpan spanOf(std::string_view text, std::string_view word) {
    return {static_cast<std::size_t>(word.data() - text.data()), word.size()};
}

std::string termText(const TermWords& words) {
    return std::string(words.concentration) + (words.formula.empty() ? "" : " ") + words.formula;
}

std::vector<TermWords> splitTerms(std::string_view text, char separator,
                                  const ConcentrationUnit& unit) {
    std::vector<TermWords> terms;
    bool open = false;  // the last term may take more words of its formula
    std::optional<std::string_view> lastPlus;
    for (const std::string_view word : wordsOf(text)) {
        lastPlus.reset();
        if (word == "+") {
            if (!open || terms.back().formula.empty()) {
                failTerm(open ? termText(terms.back()) : word, "a term has a formula before '+'",
                         open ? terms.back().span : spanOf(text, word));
            }
            open = false;
            lastPlus = word;
        } else if (beginsConcentration(word, separator) || writesNoDigitYet(word, separator)) {
            if (open && terms.back().formula.empty()) {
                failTerm(termText(terms.back()), "a concentration is followed by its formula",
                         terms.back().span);
            }
            terms.push_back({word, {}, spanOf(text, word)});
            open = true;
        } else if (!open) {
            failTerm(word, "a term begins with its concentration in " + std::string(unit.symbol),
                     spanOf(text, word));
        } else {
            TermWords& term = terms.back();
            term.formula += term.formula.empty() ? "" : " ";
            term.formula += word;
            term.span.length = spanOf(text, word).start + word.size() - term.span.start;
        }
    }
    if (terms.empty()) {
        throw CompositionError("the composition is empty: give terms such as 0.01 CaCl2");
    }
    if (terms.back().formula.empty()) {
        failTerm(termText(terms.back()), "a concentration is followed by its formula",
                 terms.back().span);
    }
    if (lastPlus) {
        failTerm(*lastPlus, "a '+' is followed by a term", spanOf(text, *lastPlus));
    }
    return terms;
}

// Whether a concentration's text writes a digit other than 0 before its exponent:
// "-1e-400" is a negative concentration, though it rounds to -0.
bool writesNonZeroDigit(std::string_view number) {
    return number.substr(0, number.find_first_of("eE")).find_first_of("123456789") !=
           std::string_view::npos;
}

double readConcentration(const TermWords& words, std::string_view term, char separator) {
    double value = 0;
    try {
        value = readWrittenNumber(words.concentration, separator);
    } catch (const OverflowError&) {
        failTerm(term, "the concentration lies beyond the range of numbers", words.span);
    } catch (const Error& error) {
        failTerm(term, error.what(), words.span);
    }
    if (value < 0 || (std::signbit(value) && writesNonZeroDigit(words.concentration))) {
        failTerm(term, "a concentration is not negative", words.span);
    }
    return value;
}

// The formulas, names and salts a refused formula is compared with, each with the
// counts of its bytes: how far two texts are is at least how many bytes of one the
// other lacks, which rules out most of them before their distance is worked out.
struct KnownFormula {
    std::string lower;
    std::array<std::uint8_t, 128> byteCounts;
};

constexpr std::size_t suggestedLength = 64;  // as far as suggestionDistance compares

std::array<std::uint8_t, 128> byteCountsOf(std::string_view text) {
    std::array<std::uint8_t, 128> counts{};
    for (const char c : text.substr(0, suggestedLength)) {
        ++counts[static_cast<unsigned char>(c) & 127];
    }
    return counts;
}

std::vector<KnownFormula> knownFormulasOf(const std::vector<std::string>& formulas) {
    std::vector<KnownFormula> all;
    for (const std::string& formula : formulas) {
        std::string lower = lowercase(formula);
        const auto counts = byteCountsOf(lower);
        all.push_back({std::move(lower), counts});
    }
    return all;
}

// Those of a scope; the whole table's are formed once, as most refusals compare with it.
std::vector<KnownFormula> knownFormulas(const FormulaScope& scope) {
    static const std::vector<KnownFormula> table = knownFormulasOf(compositionFormulas());
    return &scope == &kiellandScope() ? table : knownFormulasOf(scope.formulas);
}

std::size_t byteCountDistance(const std::array<std::uint8_t, 128>& a,
                              const std::array<std::uint8_t, 128>& b) {
    std::size_t missing = 0;
    std::size_t extra = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        (a[i] > b[i] ? extra : missing) += a[i] > b[i] ? a[i] - b[i] : b[i] - a[i];
    }
    return std::max(missing, extra);
}

// The three formulas, names or salts of the scope nearest to a text, in any case;
// equally near, in the order of the list, ions first.
std::string closestFormulas(std::string_view formula, const FormulaScope& scope) {
    const std::string typed = lowercase(formula);
    const auto typedCounts = byteCountsOf(typed);
    const std::vector<KnownFormula> known = knownFormulas(scope);
    constexpr std::size_t shown = 3;
    std::vector<std::pair<std::size_t, std::size_t>> nearest;  // distance, index, best first
    for (std::size_t i = 0; i < known.size(); ++i) {
        // Visited in the list's order, a later one of the same distance comes after.
        if (nearest.size() == shown &&
            byteCountDistance(typedCounts, known[i].byteCounts) >= nearest.back().first) {
            continue;
        }
        const std::pair<std::size_t, std::size_t> entry{suggestionDistance(typed, known[i].lower),
                                                        i};
        nearest.insert(std::upper_bound(nearest.begin(), nearest.end(), entry), entry);
        if (nearest.size() > shown) {
            nearest.pop_back();
        }
    }
    const auto& formulas = scope.formulas;
    std::string closest;
    for (std::size_t i = 0; i < nearest.size(); ++i) {
        closest += (i == 0 ? "" : ", ") + formulas[nearest[i].second];
    }
    return closest;
}

// ---- The parts of a salt's formula, by the grammar in calc/chem/composition.h -------------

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

SaltReading readSaltFormula(std::string_view formula, const FormulaScope& scope = kiellandScope()) {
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
                        quoteForMessage(formula) + " is " + scope.unknown + "; the closest are " +
                            closestFormulas(formula, scope),
                        false};
            }
            return refused(part, std::string(first ? "is no salt" : "is no water and no salt") +
                                     " of one of the table's cations and one of its anions; "
                                     "the closest are " +
                                     closestFormulas(part.body, scope));
        }
        if (splits.size() > 1) {
            return {{}, tieText(part.text, splits), true};
        }
        reading.parts.push_back(splits.front());
    }
    return reading;
}

CompositionTerm identifyTerm(const TermWords& words, char separator, const FormulaScope& scope) {
    const std::string text = termText(words);
    CompositionTerm term{text, words.formula, readConcentration(words, text, separator),
                         {},   false,         words.span};
    if (const Ion* ion = findIonIfAny(words.formula)) {
        term.parts.push_back(ion->charge > 0 ? SaltSplit{ion, 1, nullptr, 0}
                                             : SaltSplit{nullptr, 0, ion, 1});
        return term;
    }
    SaltReading reading = readSaltFormula(words.formula, scope);
    if (reading.tie) {
        failTerm(text, reading.refusal + ": write the ions as terms of their own", words.span);
    }
    if (reading.parts.empty()) {
        failTerm(text, reading.refusal, words.span);
    }
    term.parts = std::move(reading.parts);
    term.isSalt = true;
    return term;
}

}  // namespace

// ---- The public steps ------------------------------------------------------------------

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

const FormulaScope& kiellandScope() {
    static const FormulaScope scope{
        compositionFormulas(),
        "no ion of Kielland's table and no salt of one of its cations and one of its anions"};
    return scope;
}

namespace {

// ---- Characters that look like those of a formula ---------------------------------------

// The character that starts at `at` of valid UTF-8, and its length; a byte that starts
// no valid character stands for itself.
std::pair<char32_t, std::size_t> characterAt(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (length == 1 || lead < 0xC2 || at + length > text.size()) {
        return {lead, 1};
    }
    char32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return {lead, 1};
        }
        code = (code << 6) | (byte(i) & 0x3F);
    }
    return {code, length};
}

// What a look-alike stands for: the dots of other scripts and typefaces for the
// middle dot, a no-break space for a blank, a full-width form for its ASCII one. The
// ion reader's superscript charges and subscript counts are left for it to read.
std::string_view plainFormOf(char32_t code, char& ascii) {
    switch (code) {
        case 0x22C5:  // dot operator
        case 0x2022:  // bullet
        case 0x2219:  // bullet operator
        case 0x30FB:  // katakana middle dot
        case 0x0387:  // Greek ano teleia
            return middleDot;
        case 0x00A0:  // no-break space
            return " ";
        default:
            break;
    }
    if (code >= 0xFF01 && code <= 0xFF5E) {
        ascii = static_cast<char>(code - 0xFF01 + 0x21);
        return {&ascii, 1};
    }
    return {};
}

// A composition with its look-alikes replaced, and for each byte where in the typed
// text it came from (one more at the end), so that a span points at what was typed.
struct FoldedText {
    std::string text;
    std::vector<std::size_t> origin;  // empty where nothing was replaced

    TextSpan typedSpan(TextSpan span) const {
        if (origin.empty()) {
            return span;
        }
        const std::size_t start = origin[span.start];
        return {start, origin[span.start + span.length] - start};
    }
};

FoldedText foldLookAlikes(std::string_view typed) {
    if (std::all_of(typed.begin(), typed.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        return {std::string(typed), {}};
    }
    FoldedText folded;
    for (std::size_t at = 0; at < typed.size();) {
        const auto [code, length] = characterAt(typed, at);
        char ascii = 0;
        const std::string_view plain = plainFormOf(code, ascii);
        const std::string_view written = plain.empty() ? typed.substr(at, length) : plain;
        folded.text += written;
        folded.origin.insert(folded.origin.end(), written.size(), at);
        at += length;
    }
    folded.origin.push_back(typed.size());
    return folded;
}

// What a composition's characters may be: ASCII letters and digits, blanks, the
// signs, brackets, separators and caret of numbers, formulas and charges, the middle
// dot, and the superscript charges, subscript counts and dashes the ion reader takes.
bool belongsToComposition(char32_t code, char separator) {
    if (code < 0x80) {
        const char c = static_cast<char>(code);
        return isLetter(c) || isDigit(c) || isBlank(c) || c == separator ||
               std::string_view("()+-^.,").find(c) != std::string_view::npos;
    }
    return code == 0x00B7 || code == 0x00B2 || code == 0x00B3 || code == 0x00B9 ||
           (code >= 0x2070 && code <= 0x207B && code != 0x2071 && code != 0x2072 &&
            code != 0x2073) ||
           (code >= 0x2080 && code <= 0x2089) || code == 0x2212 || code == 0x2013;
}

std::string hexDigits(char32_t code, int digits) {
    static constexpr std::string_view hex = "0123456789ABCDEF";
    std::string text;
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
        text += hex[(code >> shift) & 0xF];
    }
    return text;
}

// "U+0040 '@'", or for a control character its code alone.
std::string characterName(char32_t code, std::string_view written) {
    const std::string name = "U+" + hexDigits(code, code > 0xFFFF ? 6 : 4);
    const bool printable = code >= 0x20 && code != 0x7F && !(code >= 0x80 && code < 0xA0);
    return printable ? name + " " + quoteForMessage(written) : name;
}

// The first character of a composition that is no part of one, named with its place
// (counted in characters from 1) and selected where it was typed.
void refuseForeignCharacters(const FoldedText& folded, std::string_view typed, char separator) {
    std::size_t place = 0;
    for (std::size_t at = 0; at < folded.text.size();) {
        const auto [code, length] = characterAt(folded.text, at);
        if (!belongsToComposition(code, separator)) {
            const TextSpan span = folded.typedSpan({at, length});
            for (std::size_t i = 0; i < span.start; ++i) {
                place += isUtf8Continuation(typed[i]) ? 0 : 1;
            }
            const std::string where =
                " at character " + std::to_string(place + 1) + " of the composition ";
            const auto [typedCode, typedLength] = characterAt(typed, span.start);
            if (typedLength == 1 && typedCode >= 0x80) {
                throw CompositionError("the byte 0x" + hexDigits(typedCode, 2) + where +
                                           "begins no character of UTF-8",
                                       span);
            }
            throw CompositionError(
                "the character " + characterName(typedCode, typed.substr(span.start, span.length)) +
                    where + "is no part of a number or formula",
                span);
        }
        at += length;
    }
}

Composition readFoldedComposition(std::string_view text, char separator,
                                  const ConcentrationUnit& unit, const FormulaScope& scope) {
    Composition composition;
    std::vector<Extended> amounts;
    // Each ion's place in the list, so that a long composition is read in linear time.
    std::unordered_map<const Ion*, std::size_t> indexOf;
    const auto add = [&](const Ion* ion, std::int64_t count, double concentration) {
        const auto [known, added] = indexOf.emplace(ion, composition.ions.size());
        if (added) {
            composition.ions.push_back({ion, 0});
            amounts.push_back(0);
        }
        Extended& amount = amounts[known->second];
        amount = amount + Extended(concentration) * count;
    };
    for (const TermWords& words : splitTerms(text, separator, unit)) {
        CompositionTerm term = identifyTerm(words, separator, scope);
        for (const auto& [ion, count] : ionsOf(term)) {
            add(ion, count, term.concentration);
        }
        composition.terms.push_back(std::move(term));
    }
    for (std::size_t i = 0; i < amounts.size(); ++i) {
        IonAmount& amount = composition.ions[i];
        try {
            amount.concentration = storeAsDouble(amounts[i]);
        } catch (const OverflowError&) {
            throw CompositionError("the concentration of " + amount.ion->formula +
                                       ", the sum of its terms, lies beyond the range of numbers",
                                   firstTermHolding(composition, *amount.ion)->span);
        }
    }
    return composition;
}

}  // namespace

Composition readComposition(std::string_view text, char separator, const ConcentrationUnit& unit,
                            const FormulaScope& scope) {
    const FoldedText folded = foldLookAlikes(text);
    refuseForeignCharacters(folded, text, separator);
    try {
        Composition composition = readFoldedComposition(folded.text, separator, unit, scope);
        for (CompositionTerm& term : composition.terms) {
            term.span = folded.typedSpan(term.span);
        }
        return composition;
    } catch (const CompositionError& error) {
        if (!error.term() || folded.origin.empty()) {
            throw;
        }
        throw CompositionError(error.what(), folded.typedSpan(*error.term()));
    }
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

const CompositionTerm* firstTermHolding(const Composition& composition, const Ion& ion) {
    for (const CompositionTerm& term : composition.terms) {
        const std::vector<IonCount> ions = ionsOf(term);
        if (std::any_of(ions.begin(), ions.end(),
                        [&](const IonCount& held) { return held.ion == &ion; })) {
            return &term;
        }
    }
    return nullptr;
}

bool holdsNoTerm(std::string_view text) {
    return wordsOf(text).empty();
}

std::vector<std::string> formulasOfIons(const std::vector<const Ion*>& ions) {
    const auto among = [&](const Ion* ion) {
        return ion == nullptr || std::find(ions.begin(), ions.end(), ion) != ions.end();
    };
    std::vector<std::string> formulas;
    for (const std::string& formula : compositionFormulas()) {
        if (const Ion* ion = findIonIfAny(formula)) {
            if (among(ion)) {
                formulas.push_back(formula);
            }
            continue;
        }
        const SaltReading salt = readSaltFormula(formula);
        if (std::all_of(salt.parts.begin(), salt.parts.end(), [&](const SaltSplit& part) {
                return among(part.cation) && among(part.anion);
            })) {
            formulas.push_back(formula);
        }
    }
    return formulas;
}

FormulaCompletion completeFormula(std::string_view text, std::size_t cursor, char separator,
                                  const FormulaScope& scope) {
    cursor = std::min(cursor, text.size());
    std::size_t start = cursor;
    while (start > 0 && !isBlank(text[start - 1])) {
        --start;
    }
    FormulaCompletion completion{start, {}};
    const std::string_view word = text.substr(start, cursor - start);
    if (word.empty() || beginsConcentration(word, separator)) {
        return completion;
    }
    const std::string typed = lowercase(word);
    for (const std::string& formula : scope.formulas) {
        if (lowercase(std::string_view(formula).substr(0, word.size())) == typed) {
            completion.formulas.push_back(formula);
        }
    }
    // Nothing is left to offer for a word already written out as its one formula.
    if (completion.formulas.size() == 1 && completion.formulas.front() == word) {
        completion.formulas.clear();
    }
    return completion;
}

}  // namespace ionetta
