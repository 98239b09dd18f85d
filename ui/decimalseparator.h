// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>

namespace ionetta::ui {

// The decimal separator that number texts are read and written with, by the
// program's one rule (calc/number/decimalseparator.h) applied to the locale's decimal point.
char decimalSeparatorOf(const QLocale& locale);

}  // namespace ionetta::ui
