// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/decimalseparator.h"

#include "calc/number/decimalseparator.h"

namespace ionetta::ui {

char decimalSeparatorOf(const QLocale& locale) {
    const QByteArray point = locale.decimalPoint().toUtf8();
    return decimalSeparatorFor(std::string_view(point.constData(), point.size()));
}

}  // namespace ionetta::ui
