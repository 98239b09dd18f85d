// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the tables compiled in from data/ share: tab-separated rows under one header
// line, comment lines that begin with "#", line ends LF or CR LF.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ionetta {

// The fields of a row, split at each tab.
std::vector<std::string_view> splitTabFields(std::string_view line);

// A row of a table split at its tabs, and what reading its fields needs.
class TableRow {
public:
    // Raises IonTableError, its reason after `what`, where the row has not
    // `fieldCount` fields.
    TableRow(std::string_view line, std::size_t lineNumber, std::string_view what,
             std::size_t fieldCount);

    std::string_view operator[](std::size_t field) const { return m_fields[field]; }

    // Raises IonTableError at this row's line, `reason` after the table's name.
    [[noreturn]] void fail(const std::string& reason) const;
    // `text` (a field or a part of one) as a number written with '.'.
    double number(std::string_view text) const;

private:
    std::size_t m_lineNumber;
    std::string_view m_what;
    std::vector<std::string_view> m_fields;
};

// Hands each row of `text` after the header line to `readRow` with its line number,
// and returns the number of lines. Raises IonTableError, its reason after `what`,
// where the header line is not `header`.
std::size_t forEachTableRow(std::string_view text, std::string_view header, const std::string& what,
                            const std::function<void(std::string_view, std::size_t)>& readRow);

}  // namespace ionetta
