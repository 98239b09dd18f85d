// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/chem/datatable.h"

#include <algorithm>
#include <optional>

#include "calc/number/errors.h"
#include "calc/number/numberreading.h"

namespace ionetta {

std::vector<std::string_view> splitTabFields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string_view::npos) {
            return fields;
        }
        start = tab + 1;
    }
}

TableRow::TableRow(std::string_view line, std::size_t lineNumber, std::string_view what,
                   std::size_t fieldCount)
    : m_lineNumber(lineNumber), m_what(what), m_fields(splitTabFields(line)) {
    if (m_fields.size() != fieldCount) {
        fail("a row has " + std::to_string(fieldCount) + " fields separated by tabs");
    }
}

void TableRow::fail(const std::string& reason) const {
    throw IonTableError(m_lineNumber, std::string(m_what) + reason);
}

double TableRow::number(std::string_view text) const {
    const std::optional<double> value = readNumberTextIfAny(text, '.');
    if (!value) {
        fail("'" + std::string(text) + "' is no number");
    }
    return *value;
}

std::size_t forEachTableRow(std::string_view text, std::string_view header, const std::string& what,
                            const std::function<void(std::string_view, std::size_t)>& readRow) {
    bool headerSeen = false;
    std::size_t lineNumber = 0;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (line.starts_with('#')) {
            continue;
        }
        if (!headerSeen) {
            if (line != header) {
                throw IonTableError(lineNumber, what + "the header line is missing");
            }
            headerSeen = true;
            continue;
        }
        readRow(line, lineNumber);
    }
    return lineNumber;
}

}  // namespace ionetta
