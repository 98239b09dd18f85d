// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/chem/minerals.h"

#include <algorithm>

#include "calc/chem/datatable.h"
#include "calc/number/errors.h"

namespace ionetta {

namespace data {
// data/pitzer-phases.tsv as compiled in; defined in a source file the build generates.
extern const std::string_view pitzerPhasesTableText;
}  // namespace data

namespace {

constexpr std::string_view tableHeader =
    "mineral\tsolid\treaction\tlog_k\tdelta_h\tA1\tA2\tA3\tA4\tA5\tA6\tlines";
constexpr std::size_t fieldCount = 12;
const std::string tableName = "mineral table: ";

// The enthalpy units the data writes, in kJ/mol; none written is kJ/mol, as the
// file format reads it.
struct EnthalpyUnit {
    std::string_view name;
    double kilojoules;
};
constexpr std::array<EnthalpyUnit, 4> enthalpyUnits{{
    {"kJ/mol", 1},
    {"kJ", 1},
    {"kcal/mol", 4.184},
    {"kcal", 4.184},
}};

std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> found;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = text.find_first_not_of(' ', at);
        if (start == std::string_view::npos) {
            break;
        }
        const std::size_t end = std::min(text.find(' ', start), text.size());
        found.push_back(text.substr(start, end - start));
        at = end;
    }
    return found;
}

void readReaction(const TableRow& row, std::string_view text, Mineral& mineral) {
    const auto parts = words(text);
    if (parts.empty() || parts.size() % 2 != 0) {
        row.fail("a reaction is pairs of a coefficient and a species");
    }
    for (std::size_t i = 0; i < parts.size(); i += 2) {
        const double coefficient = row.number(parts[i]);
        if (parts[i + 1] == "H2O") {
            mineral.water += coefficient;
            continue;
        }
        const auto& table = ionTable();
        const auto ion = std::find_if(table.begin(), table.end(), [&](const Ion& entry) {
            return entry.formula == parts[i + 1];
        });
        if (ion == table.end()) {
            row.fail("'" + std::string(parts[i + 1]) + "' is no ion of Kielland's table");
        }
        mineral.ions.push_back({&*ion, coefficient});
    }
}

double enthalpy(const TableRow& row, std::string_view text) {
    const auto parts = words(text);
    if (parts.size() == 1) {
        return row.number(parts[0]);
    }
    if (parts.size() == 2) {
        for (const EnthalpyUnit& unit : enthalpyUnits) {
            if (unit.name == parts[1]) {
                return row.number(parts[0]) * unit.kilojoules;
            }
        }
    }
    row.fail("'" + std::string(text) + "' is no enthalpy in kJ/mol, kJ, kcal/mol or kcal");
}

Mineral readRow(std::string_view line, std::size_t lineNumber) {
    const TableRow fields(line, lineNumber, tableName, fieldCount);
    Mineral mineral;
    mineral.name = std::string(fields[0]);
    mineral.solid = std::string(fields[1]);
    readReaction(fields, fields[2], mineral);
    bool analytical = false;
    for (std::size_t i = 5; i < 11; ++i) {
        analytical = analytical || !fields[i].empty();
    }
    if (analytical) {
        mineral.form = LogKForm::analytical;
        for (std::size_t i = 0; i < 6; ++i) {
            mineral.a[i] = fields.number(fields[5 + i]);
        }
    } else if (fields[3].empty()) {
        fields.fail("a mineral without an analytical expression gives log_k");
    } else {
        mineral.form = fields[4].empty() ? LogKForm::constant : LogKForm::vantHoff;
    }
    if (!fields[3].empty()) {
        mineral.logK = fields.number(fields[3]);
    }
    if (!fields[4].empty()) {
        mineral.deltaH = enthalpy(fields, fields[4]);
    }
    mineral.lines = std::string(fields[11]);
    return mineral;
}

const Extended zeroCelsius = 273.15_ext;
const Extended referenceKelvin = 298.15_ext;
const Extended gasConstant = 8.314462618_ext;  // J/(mol K)

}  // namespace

Extended Mineral::log10K(double celsius) const {
    const Extended kelvin = Extended(celsius) + zeroCelsius;
    const Extended ln10 = ln(Extended(10));
    switch (form) {
        case LogKForm::analytical:
            return Extended(a[0]) + Extended(a[1]) * kelvin + Extended(a[2]) / kelvin +
                   Extended(a[3]) * (ln(kelvin) / ln10) + Extended(a[4]) / (kelvin * kelvin) +
                   Extended(a[5]) * (kelvin * kelvin);
        case LogKForm::vantHoff:
            return Extended(logK) - Extended(deltaH) * 1000 / (gasConstant * ln10) *
                                        (1 / kelvin - 1 / referenceKelvin);
        case LogKForm::constant:
            break;
    }
    return Extended(logK);
}

bool Mineral::involvesCarbonateOrPh() const {
    return std::any_of(ions.begin(), ions.end(), [](const ReactionIon& species) {
        const std::string& formula = species.ion->formula;
        return formula == "H+" || formula == "OH-" || formula == "HCO3-" || formula == "CO3-2";
    });
}

std::vector<Mineral> parseMineralTable(std::string_view text) {
    std::vector<Mineral> table;
    const std::size_t lines = forEachTableRow(
        text, tableHeader, tableName, [&](std::string_view line, std::size_t lineNumber) {
            Mineral mineral = readRow(line, lineNumber);
            const bool again = std::any_of(table.begin(), table.end(), [&](const Mineral& m) {
                return lowercase(m.name) == lowercase(mineral.name);
            });
            if (again) {
                throw IonTableError(lineNumber, tableName + "a mineral comes twice");
            }
            table.push_back(std::move(mineral));
        });
    if (table.empty()) {
        throw IonTableError(lines, tableName + "the table holds no mineral");
    }
    return table;
}

const std::vector<Mineral>& mineralTable() {
    static const std::vector<Mineral> table = parseMineralTable(data::pitzerPhasesTableText);
    return table;
}

const Mineral& findMineral(std::string_view name) {
    const std::string wanted = lowercase(name);
    const auto& table = mineralTable();
    const auto found = std::find_if(table.begin(), table.end(),
                                    [&](const Mineral& m) { return lowercase(m.name) == wanted; });
    if (found != table.end()) {
        return *found;
    }
    std::vector<std::pair<std::size_t, const Mineral*>> ranked;
    for (const Mineral& mineral : table) {
        ranked.emplace_back(suggestionDistance(wanted, lowercase(mineral.name)), &mineral);
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> closest;
    for (std::size_t i = 0; i < std::min<std::size_t>(3, ranked.size()); ++i) {
        closest.push_back(ranked[i].second->name);
    }
    throw UnknownMineralError(name, closest);
}

}  // namespace ionetta
