// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What Copy puts on the clipboard from the results grid.

#include <QByteArray>

#include <atomic>

#include "calc/sweep/blocktext.h"

class QMimeData;

namespace ionetta::ui {

// The block's text (calc/sweep/blocktext.h), a sweep's rows formed by `engine`; a text
// longer than a desktop clipboard takes is refused with CopyTooLargeError. Once
// `cancelled` holds true the forming ends with SweepCancelledError.
QByteArray tabSeparatedText(const ResultsTable& table, const CellBlock& block,
                            SweepEngine& engine = inOrderSweepEngine(),
                            const std::atomic<bool>* cancelled = nullptr);

// The text as plain text and as tab-separated values, one buffer shared by both.
QMimeData* tabSeparatedMimeData(const QByteArray& text);

}  // namespace ionetta::ui
