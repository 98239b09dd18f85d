// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Compute Multi-Values, Copy and File › Save off the GUI thread: the command runs
// on a thread of its own (and on the worker pool's), while the window keeps
// painting. One that lasts longer than half a second shows an application-modal
// progress dialog with Cancel; until then user input waits, as it always waited
// for a sweep.

#include <functional>

class QWidget;

namespace ionetta {
class CalculatorState;
class WorkerPool;
struct ProgressTexts;
struct SweepProgress;
}  // namespace ionetta

namespace ionetta::ui {

// Runs `work` on a thread of its own and returns when it has ended; `work` reports
// its progress and reads Cancel through the SweepProgress it is handed, as a
// ParallelSweepEngine made with it does, which ends with SweepCancelledError. Work
// that lasts longer than half a second shows the dialog with `texts` (its object
// name `name`) and Cancel. A failure is raised again here; a cancel (the dialog's
// button, Escape, closing it) or the end of the program returns false, without an
// error. The caller keeps every writer of what `work` reads away until this returns.
bool runWithProgress(QWidget* parent, const ProgressTexts& texts, const char* name,
                     const std::function<void(SweepProgress&)>& work);

// Runs the sweep on `state` and returns when it has ended, as runWithProgress: a
// cancel ends the sweep as a failure at the point it reached. The caller keeps every
// reader of the table away until this returns.
void sweepWithProgress(QWidget* parent, CalculatorState& state, char separator, WorkerPool& pool);

}  // namespace ionetta::ui
