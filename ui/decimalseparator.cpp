#include "ui/decimalseparator.h"

namespace ionetta::ui {

char decimalSeparatorOf(const QLocale& locale) {
    const QString separator = locale.decimalPoint();
    if (separator.size() == 1 && separator.front().unicode() < 0x80) {
        return static_cast<char>(separator.front().unicode());
    }
    return '.';
}

}  // namespace ionetta::ui
