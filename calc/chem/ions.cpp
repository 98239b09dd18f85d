// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/chem/ions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include "calc/chem/datatable.h"
#include "calc/number/decimalseparator.h"
#include "calc/number/errors.h"
#include "calc/number/fixedtext.h"

namespace ionetta {

namespace data {
// data/ions.tsv as compiled in; defined in a source file the build generates.
extern const std::string_view ionTableText;
}  // namespace data

namespace {

constexpr int sizeDecimals = 1;
// Kielland's charges run from -5 to +4: one digit is all a formula's charge needs.
constexpr int maxChargeMagnitude = 9;
// Edit distances are taken over at most this many bytes of a text: enough for any
// name of the table, and a long argument stays cheap.
constexpr std::size_t comparedLength = 64;

bool isSign(char c) {
    return c == '+' || c == '-';
}

// The formula the table writes for a core and a charge: Ca+2, H+, SO4-2.
std::string tableFormula(std::string_view core, int charge) {
    std::string formula(core);
    formula += charge > 0 ? '+' : '-';
    if (std::abs(charge) > 1) {
        formula += std::to_string(std::abs(charge));
    }
    return formula;
}

// ---- Reading the notations a user may type -------------------------------------

struct FormulaReading {
    std::string core;
    int charge;
};

struct Replacement {
    std::string_view from;
    char to;
    bool superscript;
};

// Superscript charges and subscript counts as a word processor writes them, and
// the typographic minus sign.
constexpr std::array<Replacement, 25> replacements{{
    {"\u2070", '0', true},  {"\u00B9", '1', true},  {"\u00B2", '2', true},  {"\u00B3", '3', true},
    {"\u2074", '4', true},  {"\u2075", '5', true},  {"\u2076", '6', true},  {"\u2077", '7', true},
    {"\u2078", '8', true},  {"\u2079", '9', true},  {"\u207A", '+', true},  {"\u207B", '-', true},
    {"\u2080", '0', false}, {"\u2081", '1', false}, {"\u2082", '2', false}, {"\u2083", '3', false},
    {"\u2084", '4', false}, {"\u2085", '5', false}, {"\u2086", '6', false}, {"\u2087", '7', false},
    {"\u2088", '8', false}, {"\u2089", '9', false}, {"\u2212", '-', false}, {"\u2013", '-', false},
    {" ", '\0', false},
}};

// The text in plain ASCII: blanks dropped, a superscript charge written after "^".
std::string plainFormula(std::string_view text) {
    std::string plain;
    bool inSuperscript = false;
    for (std::size_t at = 0; at < text.size();) {
        const auto replacement =
            std::find_if(replacements.begin(), replacements.end(),
                         [&](const Replacement& r) { return text.substr(at).starts_with(r.from); });
        if (replacement == replacements.end()) {
            plain += text[at++];
            continue;
        }
        if (replacement->superscript && !inSuperscript) {
            plain += '^';
        }
        inSuperscript = replacement->superscript;
        if (replacement->to != '\0') {
            plain += replacement->to;
        }
        at += replacement->from.size();
    }
    return plain;
}

int signOf(char sign) {
    return sign == '+' ? 1 : -1;
}

// The charge that a sign and its digits give, from 1 to 9 in size.
std::optional<int> chargeOf(char sign, std::string_view digits) {
    int magnitude = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, magnitude);
    if (error != std::errc() || stop != end || magnitude < 1 || magnitude > maxChargeMagnitude) {
        return std::nullopt;
    }
    return signOf(sign) * magnitude;
}

// The count of `sign` that `text` ends in.
std::size_t trailingCount(std::string_view text, char sign) {
    const std::size_t last = text.find_last_not_of(sign);
    return last == std::string_view::npos ? text.size() : text.size() - last - 1;
}

// A charge as written after "^": "2+", "+2", "++" or "+".
std::optional<int> chargeAfterCaret(std::string_view part) {
    if (part.empty()) {
        return std::nullopt;
    }
    if (isSign(part.front()) && trailingCount(part, part.front()) == part.size()) {
        return signOf(part.front()) * static_cast<int>(part.size());
    }
    if (isSign(part.back())) {
        return chargeOf(part.back(), part.substr(0, part.size() - 1));
    }
    if (isSign(part.front())) {
        return chargeOf(part.front(), part.substr(1));
    }
    return std::nullopt;
}

// Ways to read a text as core and charge, most likely first. "Ca2+" and "H2PO4-"
// look alike: the first is Ca with charge 2+, the second H2PO4 with charge 1-, so a
// single sign after a digit is read both ways and the table decides.
std::vector<FormulaReading> formulaReadings(std::string_view text) {
    const std::string plain = plainFormula(text);
    const std::string_view formula = plain;
    std::vector<FormulaReading> readings;
    const auto add = [&](std::string_view core, std::optional<int> charge) {
        if (!core.empty() && !isSign(core.back()) && charge &&
            std::abs(*charge) <= maxChargeMagnitude) {
            readings.push_back({std::string(core), *charge});
        }
    };
    if (const std::size_t caret = formula.find('^'); caret != std::string_view::npos) {
        add(formula.substr(0, caret), chargeAfterCaret(formula.substr(caret + 1)));
    } else if (!formula.empty() && isDigit(formula.back())) {  // Ca+2, SO4-2
        const std::size_t sign = formula.find_last_not_of("0123456789");
        if (sign != std::string_view::npos && isSign(formula[sign])) {
            add(formula.substr(0, sign), chargeOf(formula[sign], formula.substr(sign + 1)));
        }
    } else if (!formula.empty() && isSign(formula.back())) {
        const char sign = formula.back();
        const std::size_t signs = trailingCount(formula, sign);
        const std::string_view core = formula.substr(0, formula.size() - signs);
        add(core, signOf(sign) * static_cast<int>(signs));          // Ca++, SO4--, H2PO4-
        if (signs == 1 && !core.empty() && isDigit(core.back())) {  // Ca2+, SO42-
            add(core.substr(0, core.size() - 1), chargeOf(sign, core.substr(core.size() - 1)));
        }
    }
    return readings;
}

const Ion* findByFormula(const std::vector<Ion>& table,
                         const std::vector<FormulaReading>& readings) {
    for (const auto& reading : readings) {
        const std::string formula = tableFormula(reading.core, reading.charge);
        for (const Ion& ion : table) {
            if (ion.formula == formula) {
                return &ion;
            }
        }
    }
    return nullptr;
}

// "ca2+" for Ca+2, but only where no other ion differs from it in case alone.
const Ion* findByFormulaInAnyCase(const std::vector<Ion>& table,
                                  const std::vector<FormulaReading>& readings) {
    const Ion* found = nullptr;
    for (const auto& reading : readings) {
        const std::string formula = lowercase(tableFormula(reading.core, reading.charge));
        for (const Ion& ion : table) {
            if (lowercase(ion.formula) == formula && &ion != found) {
                if (found != nullptr) {
                    return nullptr;
                }
                found = &ion;
            }
        }
    }
    return found;
}

// The names an ion answers to: "mercury(I) (mercurous)", "mercury(I)", "mercurous".
std::vector<std::string> namesOf(const Ion& ion) {
    std::vector<std::string> names{lowercase(ion.name)};
    const std::size_t aside = ion.name.find(" (");
    if (aside != std::string::npos && ion.name.back() == ')') {
        names.push_back(lowercase(ion.name.substr(0, aside)));
        names.push_back(lowercase(ion.name.substr(aside + 2, ion.name.size() - aside - 3)));
    }
    return names;
}

const Ion* findByName(const std::vector<Ion>& table, std::string_view text) {
    std::string name = lowercase(text);
    name.erase(0, name.find_first_not_of(' '));
    name.erase(name.find_last_not_of(' ') + 1);
    for (const Ion& ion : table) {
        const auto names = namesOf(ion);
        if (std::find(names.begin(), names.end(), name) != names.end()) {
            return &ion;
        }
    }
    return nullptr;
}

std::size_t editDistance(std::string_view a, std::string_view b) {
    a = a.substr(0, comparedLength);
    b = b.substr(0, comparedLength);
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// ---- Reading the table ------------------------------------------------------------

class TableLineReader {
public:
    explicit TableLineReader(std::size_t line) : m_line(line) {}

    [[noreturn]] void fail(const std::string& reason) const { throw IonTableError(m_line, reason); }

    int charge(std::string_view text) const {
        int value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size() || value == 0 ||
            std::abs(value) > maxChargeMagnitude) {
            fail("the charge '" + std::string(text) + "' is not a nonzero integer from -9 to 9");
        }
        return value;
    }

    double number(std::string_view text) const {
        try {
            return readNumberText(text, '.');
        } catch (const Error&) {
            fail("'" + std::string(text) + "' is no number");
        }
    }

    RoundedValue size(std::string_view text) const {
        const double value = number(text);
        const RoundedValue rounded = roundToDecimals(value, sizeDecimals);
        if (!(value > 0) || writeFixedDecimalsText(rounded, '.') != text) {
            fail("the size '" + std::string(text) + "' is no positive number with one decimal");
        }
        return rounded;
    }

    // The group as printed is the size used, or a range "4-4.5" whose lower end is.
    void checkGroup(std::string_view group, const RoundedValue& size) const {
        const std::size_t dash = group.find('-');
        const double low = number(group.substr(0, dash));
        const bool range = dash != std::string_view::npos;
        if (low != size.value() || (range && !(number(group.substr(dash + 1)) > low))) {
            fail("the group '" + std::string(group) + "' does not give the size used");
        }
    }

    Ion ion(std::string_view line) const {
        const auto fields = splitTabFields(line);
        if (fields.size() != 6) {
            fail("a row has 6 fields separated by tabs, this one " + std::to_string(fields.size()));
        }
        Ion ion{std::string(fields[0]), std::string(fields[1]), charge(fields[2]),
                size(fields[3]),        std::string(fields[4]), std::string(fields[5])};
        if (ion.name.empty() || ion.formula.find(' ') != std::string::npos) {
            fail("a row needs a name and a formula without blanks");
        }
        const std::string suffix = tableFormula("", ion.charge);
        if (ion.formula.size() <= suffix.size() || !ion.formula.ends_with(suffix) ||
            isSign(ion.formula[ion.formula.size() - suffix.size() - 1])) {
            fail("the formula '" + ion.formula + "' does not end in the charge " + suffix);
        }
        checkGroup(ion.kiellandGroup, ion.size);
        return ion;
    }

private:
    std::size_t m_line;
};

void checkUnique(const std::vector<Ion>& table, const Ion& ion, std::size_t line) {
    for (const Ion& other : table) {
        if (other.formula == ion.formula || lowercase(other.name) == lowercase(ion.name)) {
            throw IonTableError(line, "'" + ion.name + "' (" + ion.formula + ") comes twice");
        }
    }
}

}  // namespace

std::vector<Ion> parseIonTable(std::string_view text) {
    std::vector<Ion> table;
    const std::size_t lines = forEachTableRow(text, ionTableHeader, "",
                                              [&](std::string_view line, std::size_t lineNumber) {
                                                  Ion ion = TableLineReader(lineNumber).ion(line);
                                                  checkUnique(table, ion, lineNumber);
                                                  table.push_back(std::move(ion));
                                              });
    if (table.empty()) {
        throw IonTableError(lines, "the table holds no ion");
    }
    return table;
}

const std::vector<Ion>& ionTable() {
    static const std::vector<Ion> table = parseIonTable(data::ionTableText);
    return table;
}

const Ion* findIonIfAny(std::string_view text) {
    const auto& table = ionTable();
    const auto readings = formulaReadings(text);
    for (const Ion* ion : {findByFormula(table, readings), findByName(table, text),
                           findByFormulaInAnyCase(table, readings)}) {
        if (ion != nullptr) {
            return ion;
        }
    }
    return nullptr;
}

std::string lowercase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    return lower;
}

const Ion& findIon(std::string_view text) {
    if (const Ion* ion = findIonIfAny(text)) {
        return *ion;
    }
    std::vector<std::string> closest;
    for (const Ion* ion : closestIons(text, 3)) {
        closest.push_back(ion->name + " (" + ion->formula + ")");
    }
    throw UnknownIonError(text, closest);
}

std::vector<const Ion*> closestIons(std::string_view text, std::size_t count) {
    const std::string lower = lowercase(text);
    std::vector<std::string> formulas{lower};
    for (const auto& reading : formulaReadings(text)) {
        formulas.push_back(lowercase(tableFormula(reading.core, reading.charge)));
    }
    std::vector<std::pair<std::size_t, const Ion*>> ranked;
    for (const Ion& ion : ionTable()) {
        std::size_t distance = editDistance(lower, lowercase(ion.name));
        for (const auto& name : namesOf(ion)) {
            distance = std::min(distance, editDistance(lower, name));
        }
        for (const auto& formula : formulas) {
            distance = std::min(distance, editDistance(formula, lowercase(ion.formula)));
        }
        ranked.emplace_back(distance, &ion);
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<const Ion*> closest;
    for (std::size_t i = 0; i < std::min(count, ranked.size()); ++i) {
        closest.push_back(ranked[i].second);
    }
    return closest;
}

std::size_t suggestionDistance(std::string_view a, std::string_view b) {
    return editDistance(a, b);
}

std::string chargeText(const Ion& ion) {
    return std::to_string(ion.charge);
}

std::string sizeText(const Ion& ion, char separator) {
    return writeFixedDecimalsText(ion.size, separator);
}

std::vector<int> ionMenuCharges() {
    std::vector<int> charges;
    for (const Ion& ion : ionTable()) {
        if (std::find(charges.begin(), charges.end(), ion.charge) == charges.end()) {
            charges.push_back(ion.charge);
        }
    }
    std::sort(charges.begin(), charges.end(),
              [](int a, int b) { return (a < 0) != (b < 0) ? a > 0 : std::abs(a) < std::abs(b); });
    return charges;
}

std::string ionMenuChargeTitle(int charge) {
    return std::string("z = ") + (charge > 0 ? "+" : "\u2212") + std::to_string(std::abs(charge));
}

std::string ionMenuLabel(const Ion& ion) {
    static constexpr std::array<std::string_view, 10> subscripts = {
        "\u2080", "\u2081", "\u2082", "\u2083", "\u2084",
        "\u2085", "\u2086", "\u2087", "\u2088", "\u2089"};
    static constexpr std::array<std::string_view, 10> superscripts = {
        "\u2070", "\u00b9", "\u00b2", "\u00b3", "\u2074",
        "\u2075", "\u2076", "\u2077", "\u2078", "\u2079"};
    const std::size_t chargeAt = ion.formula.find_last_of("+-");
    std::string written;
    for (std::size_t i = 0; i < chargeAt; ++i) {
        const char c = ion.formula[i];
        if (isDigit(c)) {
            written += subscripts[static_cast<std::size_t>(c - '0')];
        } else {
            written += c;
        }
    }
    const auto magnitude = static_cast<std::size_t>(std::abs(ion.charge));
    if (magnitude > 1) {
        written += superscripts[magnitude];
    }
    written += ion.charge > 0 ? "\u207a" : "\u207b";
    return ion.name + " (" + written + ")";
}

// Kielland's groups are printed with a hyphen; the menu shows an en dash.
std::string ionMenuSize(const Ion& ion, char separator) {
    std::string size = sizeText(ion, separator);
    if (ion.kiellandGroup.find('-') != std::string::npos) {
        size += " (";
        for (const char c : withDecimalSeparator(ion.kiellandGroup, separator)) {
            size += c == '-' ? std::string_view("\u2013") : std::string_view(&c, 1);
        }
        size += ")";
    }
    return size;
}

std::string ionMenuNote(char separator) {
    return "Sizes 10\u2078 \u00d7 \u00e5 of Kielland (1937); a group printed " +
           withDecimalSeparator("4\u20134.5", separator) + " is used as " +
           withDecimalSeparator("4.0", separator);
}

}  // namespace ionetta
