// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Catches the next application-modal message box that an action opens, notes what
// it showed and presses its OK button, so that tests can run commands that report.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <functional>

struct SeenMessageBox {
    bool shown = false;
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    Qt::WindowModality modality = Qt::NonModal;
};

inline SeenMessageBox runAndCloseMessageBox(const std::function<void()>& action) {
    SeenMessageBox seen;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        seen = {true,        box->windowTitle(),     box->text(),
                box->icon(), box->standardButtons(), box->windowModality()};
        poll.stop();
        box->button(QMessageBox::Ok)->click();
    });
    poll.start();
    action();
    poll.stop();
    return seen;
}

// What a long command's progress dialog showed before the test pressed its Cancel,
// and whether any error box came up meanwhile.
struct CancelledProgress {
    QString caption;
    QString label;
    bool errorShown = false;
};

// Runs an action that shows the progress dialog named `name`, presses its Cancel as
// soon as it shows and notes what it and any message box showed.
inline CancelledProgress runAndCancelProgress(const QString& name,
                                              const std::function<void()>& action) {
    CancelledProgress seen;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        seen.errorShown |= qobject_cast<QMessageBox*>(modal) != nullptr;
        auto* progress = qobject_cast<QProgressDialog*>(modal);
        if (progress != nullptr && progress->objectName() == name && seen.caption.isEmpty()) {
            seen.caption = progress->windowTitle();
            seen.label = progress->labelText();
            progress->findChild<QPushButton*>()->click();
        }
    });
    poll.start();
    action();
    poll.stop();
    return seen;
}
