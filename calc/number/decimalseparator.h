// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one rule for the decimal separator that number texts are read and written
// with, shared by the window and the command-line companion. The caller asks its
// locale for the decimal point; nothing here consults a locale.

#include <string>
#include <string_view>

namespace ionetta {

// One ASCII character that cannot otherwise be part of a number text: not a digit,
// sign, letter, blank or control character.
bool canBeDecimalSeparator(char candidate);

// The separator for a locale whose decimal point is `localePoint` (its bytes, as
// the locale writes them): that point when it is one character that can be a
// separator, else ".", which every keyboard can type.
char decimalSeparatorFor(std::string_view localePoint);

// A literal decimal text of the program's own, written with a full stop ("0.000",
// "4.0", Kielland's group "4-4.5"), with `separator` in place of each full stop:
// every digit and trailing zero stays, so "0.000" never becomes "0". The one place
// the separator goes into such a text; numbers the program computes are written
// by calc/number/numberwriting.h.
std::string withDecimalSeparator(std::string_view literal, char separator);

}  // namespace ionetta
