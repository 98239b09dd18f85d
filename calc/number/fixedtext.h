// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "calc/number/numberwriting.h"

namespace ionetta {

// A rounded value written as a table prints it, with all its decimals and always in
// fixed notation: 0.5210 and 6.0 rather than the shortest text 0.521 and 6, and
// 0.00001000 rather than 1E-5. The digits are the rounded units themselves, as the
// number writer spells a rounded value in fixed notation, with the caller's
// separator; only the trailing zeros it leaves out are kept.
std::string writeFixedDecimalsText(const RoundedValue& rounded, char separator);

}  // namespace ionetta
