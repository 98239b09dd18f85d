// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/number/fixedtext.h"

#include <cstdint>

namespace ionetta {

std::string writeFixedDecimalsText(const RoundedValue& rounded, char separator) {
    const std::uint64_t magnitude =
        rounded.units < 0 ? -static_cast<std::uint64_t>(rounded.units) : rounded.units;
    std::uint64_t scale = 1;
    for (int i = 0; i < rounded.decimals; ++i) {
        scale *= 10;
    }
    std::string text = rounded.units < 0 ? "-" : "";
    text += std::to_string(magnitude / scale);
    if (rounded.decimals > 0) {
        const std::string fraction = std::to_string(magnitude % scale);
        text += separator;
        text.append(static_cast<std::size_t>(rounded.decimals) - fraction.size(), '0');
        text += fraction;
    }
    return text;
}

}  // namespace ionetta
