// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// DataSourcesWindow: every data file the program uses with its source, and the notices that come
// with them.

#include "ui/ownedwindow.h"

class QPlainTextEdit;

namespace ionetta::ui {

// Opened from the References window's context menu and owned by the main window
// like the References window. Its text is read-only: the notices are to reach the
// reader as their authors wrote them. Closing it only hides it, so it comes back
// where it was scrolled to.
class DataSourcesWindow : public OwnedWindow {
    Q_OBJECT

public:
    // `owner` is the main window.
    explicit DataSourcesWindow(QWidget* owner);

    // Shows the window in front of the program's others, focus in its text.
    void showInFront();

private:
    QPlainTextEdit* m_text;
};

}  // namespace ionetta::ui
