// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/tablecopy.h"

#include <QMimeData>

#include <algorithm>
#include <cstring>
#include <utility>

#include "calc/resultstable.h"

namespace ionetta::ui {

namespace {

// A QByteArray written through a cursor, grown by doubling: QByteArray's own
// append() costs a ten-million-row block more than forming its texts.
class GrowingText {
public:
    explicit GrowingText(qsizetype capacity) : m_text(capacity, Qt::Uninitialized) {}

    void push_back(char c) {
        reserveMore(1);
        m_text.data()[m_used++] = c;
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
    void reserveMore(qsizetype bytes) {
        if (m_used + bytes > m_text.size()) {
            m_text.resize(std::max(2 * m_text.size(), m_used + bytes));
        }
    }

    QByteArray m_text;
    qsizetype m_used = 0;
};

}  // namespace

QByteArray tabSeparatedText(const ResultsTable& table, const CellBlock& block,
                            SweepEngine& engine) {
    if (block.isEmpty()) {
        return {};
    }
    // A sweep's row of both columns is some 20 bytes.
    constexpr qsizetype usualRowBytes = 20;
    GrowingText text((qsizetype{block.lastRow} - block.firstRow + 1) * usualRowBytes);
    appendBlockText(table, block, block.firstRow, block.lastRow, text, engine);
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
