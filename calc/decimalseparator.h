#pragma once

// The one rule for the decimal separator that number texts are read and written
// with, shared by the window and the command-line companion. The caller asks its
// locale for the decimal point; nothing here consults a locale.

#include <string_view>

namespace ionetta {

// One ASCII character that cannot otherwise be part of a number text: not a digit,
// sign, letter, blank or control character.
bool canBeDecimalSeparator(char candidate);

// The separator for a locale whose decimal point is `localePoint` (its bytes, as
// the locale writes them): that point when it is one character that can be a
// separator, else ".", which every keyboard can type.
char decimalSeparatorFor(std::string_view localePoint);

}  // namespace ionetta
