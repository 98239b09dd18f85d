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

// Hands each row of `text` after the header line to `readRow` with its line number,
// and returns the number of lines. Raises IonTableError, its reason after `what`,
// where the header line is not `header`.
std::size_t forEachTableRow(std::string_view text, std::string_view header, const std::string& what,
                            const std::function<void(std::string_view, std::size_t)>& readRow);

}  // namespace ionetta
