// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/commandguard.h"

#include <QMessageBox>

#include "calc/failure.h"
#include "calc/number/errors.h"

namespace ionetta::ui {

QString errorReportText(std::string_view message) {
    return QString::fromStdString(reportText(message));
}

void showErrorReport(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Critical, QString::fromLatin1(errorReportCaption), text,
                    QMessageBox::Ok, parent);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void reportCurrentException(QWidget* parent) {
    const FailureReport failure = describeCurrentFailure(outOfMemoryMessage);
    if (!failure.cancelled) {
        showErrorReport(parent, QString::fromStdString(failure.text));
    }
}

bool runCommand(QWidget* parent, const std::function<void()>& command) {
    try {
        command();
        return true;
    } catch (...) {
        reportCurrentException(parent);
        return false;
    }
}

}  // namespace ionetta::ui
