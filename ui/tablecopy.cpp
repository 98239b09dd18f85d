// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/tablecopy.h"

#include <QMimeData>

#include <algorithm>
#include <cstring>
#include <utility>

#include "calc/number/errors.h"
#include "calc/sweep/resultstable.h"

namespace ionetta::ui {

namespace {

// A QByteArray written through a cursor, grown by doubling: QByteArray's own
// append() costs a ten-million-row block more than forming its texts.
class GrowingText {
public:
    // The text never grows past `longest`, the bound it is formed within.
    GrowingText(qsizetype capacity, qsizetype longest, const std::atomic<bool>* cancelled)
        : m_text(capacity, Qt::Uninitialized), m_longest(longest), m_cancelled(cancelled) {}

    void push_back(char c) {
        reserveMore(1);
        m_text.data()[m_used++] = c;
        if (c == '\n') {
            endLine();
        }
    }
    void append(const char* bytes, std::size_t size) {
        reserveMore(static_cast<qsizetype>(size));
        std::memcpy(m_text.data() + m_used, bytes, size);
        m_used += static_cast<qsizetype>(size);
    }

    QByteArray take() && {
        m_text.resize(m_used);
        return std::move(m_text);
    }

private:
    // The engine reads Cancel between a sweep's chunks; this reads it also in the
    // rows no sweep covers (those after a sweep that failed), which no engine forms.
    void endLine() {
        constexpr unsigned linesBetweenChecks = 4096;
        if (m_cancelled != nullptr && ++m_lines % linesBetweenChecks == 0 &&
            m_cancelled->load(std::memory_order_relaxed)) {
            throw SweepCancelledError();
        }
    }

    void reserveMore(qsizetype bytes) {
        if (m_used + bytes > m_text.size()) {
            m_text.resize(std::max(std::min(2 * m_text.size(), m_longest), m_used + bytes));
        }
    }

    QByteArray m_text;
    qsizetype m_longest;
    const std::atomic<bool>* m_cancelled;
    qsizetype m_used = 0;
    unsigned m_lines = 0;
};

}  // namespace

QByteArray tabSeparatedText(const ResultsTable& table, const CellBlock& block, SweepEngine& engine,
                            const std::atomic<bool>* cancelled) {
    if (block.isEmpty()) {
        return {};
    }
    // Refused before any room is taken when it cannot fit.
    BoundedBlockText bounded(block, desktopClipboard);
    // A sweep's row of both columns is some 20 bytes.
    constexpr qsizetype usualRowBytes = 20;
    const auto bound = static_cast<qsizetype>(desktopClipboard.characters);
    GrowingText text(
        std::min((qsizetype{block.lastRow} - block.firstRow + 1) * usualRowBytes, bound), bound,
        cancelled);
    bounded.append(table, block.firstRow, block.lastRow, text, engine);
    return std::move(text).take();
}

QMimeData* tabSeparatedMimeData(const QByteArray& text) {
    auto* data = new QMimeData;
    // Bytes rather than setText(), which would hold a second, UTF-16 copy.
    data->setData(QStringLiteral("text/plain;charset=utf-8"), text);
    data->setData(QStringLiteral("text/plain"), text);
    data->setData(QStringLiteral("text/tab-separated-values"), text);
    return data;
}

}  // namespace ionetta::ui
