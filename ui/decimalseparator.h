#pragma once

#include <QLocale>

namespace ionetta::ui {

// The decimal separator that number texts are read and written with: the locale's
// own when it is a single ASCII character, else ".", which every locale can type.
char decimalSeparatorOf(const QLocale& locale);

}  // namespace ionetta::ui
