// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one road by which a command's failure reaches the user: every handler runs
// its body through runCommand, which catches whatever the command raised and shows
// it in the error report. No exception ever crosses Qt's event loop.

#include <QString>

#include <functional>
#include <string_view>

class QWidget;

namespace ionetta::ui {

inline constexpr auto errorReportCaption = "ionetta";

// The error's message as the report shows it: a full stop is added unless the
// message is empty or already ends in a character no higher than the full stop.
QString errorReportText(std::string_view message);

// An application-modal box with the critical icon and one OK button.
void showErrorReport(QWidget* parent, const QString& text);

// Runs `command`; reports any exception it raises, except a cancel the user asked
// for (SweepCancelledError), which is no failure. Returns false when it failed or
// was cancelled.
bool runCommand(QWidget* parent, const std::function<void()>& command);

// Reports the exception being handled; for use inside a catch block.
void reportCurrentException(QWidget* parent);

}  // namespace ionetta::ui
