// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/chem/truesdelljones.h"

#include <algorithm>

#include "calc/chem/datatable.h"
#include "calc/number/errors.h"
#include "calc/number/extended.h"
#include "calc/number/numberwriting.h"

namespace ionetta {

namespace data {
// data/truesdell-jones.tsv as compiled in; defined in a source file the build generates.
extern const std::string_view truesdellJonesTableText;
}  // namespace data

namespace {

constexpr std::string_view tableHeader = "formula\tname\tz\ta\tb\tline";
constexpr std::size_t fieldCount = 6;
const std::string tableName = "Truesdell-Jones table: ";

TruesdellJonesIon readRow(std::string_view line, std::size_t lineNumber) {
    const TableRow fields(line, lineNumber, tableName, fieldCount);
    const auto& table = ionTable();
    const auto ion = std::find_if(table.begin(), table.end(),
                                  [&](const Ion& entry) { return entry.formula == fields[0]; });
    if (ion == table.end() || chargeText(*ion) != fields[2]) {
        fields.fail("'" + std::string(fields[0]) + "' with charge " + std::string(fields[2]) +
                    " is no ion of Kielland's table");
    }
    const TruesdellJonesIon row{&*ion, fields.number(fields[3]), fields.number(fields[4])};
    if (!(row.size > 0)) {
        fields.fail("the size of '" + ion->formula + "' is not positive");
    }
    return row;
}

}  // namespace

std::vector<TruesdellJonesIon> parseTruesdellJonesTable(std::string_view text) {
    std::vector<TruesdellJonesIon> table;
    const std::size_t lines = forEachTableRow(
        text, tableHeader, tableName, [&](std::string_view line, std::size_t lineNumber) {
            const TruesdellJonesIon row = readRow(line, lineNumber);
            if (std::any_of(table.begin(), table.end(),
                            [&](const TruesdellJonesIon& other) { return other.ion == row.ion; })) {
                throw IonTableError(lineNumber,
                                    tableName + "'" + row.ion->formula + "' comes twice");
            }
            table.push_back(row);
        });
    if (table.empty()) {
        throw IonTableError(lines, tableName + "the table holds no ion");
    }
    return table;
}

const std::vector<TruesdellJonesIon>& truesdellJonesTable() {
    static const std::vector<TruesdellJonesIon> table =
        parseTruesdellJonesTable(data::truesdellJonesTableText);
    return table;
}

const TruesdellJonesIon* findTruesdellJones(const Ion& ion) {
    const auto& table = truesdellJonesTable();
    const auto found = std::find_if(table.begin(), table.end(),
                                    [&](const TruesdellJonesIon& row) { return row.ion == &ion; });
    return found == table.end() ? nullptr : &*found;
}

}  // namespace ionetta
