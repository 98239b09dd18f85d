// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// MineralTextWindow: the solubility of one mineral in the Solution window's
// composition, or that composition's evaporation table, as the text the command line
// prints, kept up to date as the composition changes.

#include <functional>
#include <string>

#include "ui/ownedwindow.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace ionetta::ui {

// Owned by the Solution window, which hands it a new text (or the error that took
// its place) each time its composition or temperature changes, while it is shown.
// Copy takes the text as it stands: tab-separated lines, as `ionetta-cli` prints.
class MineralTextWindow : public OwnedWindow {
    Q_OBJECT

public:
    // `text` forms the window's text afresh; it raises the core's errors, which the
    // window shows in place of the text.
    MineralTextWindow(QWidget* owner, const QString& objectName, std::function<std::string()> text);

    // Shows the window in front with `caption`, its text formed afresh.
    void showInFront(const QString& caption);
    // Forms the text afresh where the window is shown.
    void refresh();
    // Also forms it with a new source, as the chosen mineral changes.
    void setText(std::function<std::string()> text);

private:
    void copyClick();

    std::function<std::string()> m_source;
    QPlainTextEdit* m_text;
    QLabel* m_error;
    QPushButton* m_copy;
    QString m_copied;  // the tab-separated text Copy takes; empty after an error
};

}  // namespace ionetta::ui
