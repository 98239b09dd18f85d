#include "calc/fixedtext.h"

namespace ionetta {

std::string writeFixedDecimalsText(const RoundedValue& rounded, char separator) {
    NumberText text;
    writeNumberText(rounded, separator, text);
    std::string fixed(text.view());
    if (rounded.decimals == 0) {
        return fixed;
    }
    const std::size_t separatorAt = fixed.find(separator);
    if (separatorAt == std::string::npos) {
        fixed += separator;
    }
    const std::size_t shown = fixed.size() - fixed.find(separator) - 1;
    fixed.append(static_cast<std::size_t>(rounded.decimals) - shown, '0');
    return fixed;
}

}  // namespace ionetta
