// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/number/decimalseparator.h"

#include <algorithm>

namespace ionetta {

bool canBeDecimalSeparator(char candidate) {
    const auto code = static_cast<unsigned char>(candidate);
    const bool printableAscii = code > ' ' && code < 0x7F;
    const bool digit = code >= '0' && code <= '9';
    const bool letter = (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
    const bool sign = code == '+' || code == '-';
    return printableAscii && !digit && !letter && !sign;
}

char decimalSeparatorFor(std::string_view localePoint) {
    if (localePoint.size() == 1 && canBeDecimalSeparator(localePoint.front())) {
        return localePoint.front();
    }
    return '.';
}

std::string withDecimalSeparator(std::string_view literal, char separator) {
    std::string text(literal);
    std::replace(text.begin(), text.end(), '.', separator);
    return text;
}

}  // namespace ionetta
