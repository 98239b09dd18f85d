// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/tablecopy.h"

#include <QMimeData>

#include <algorithm>
#include <cstring>
#include <utility>

#include "calc/resultstable.h"

namespace ionetta::ui {

namespace {

// The block's text, written row by row into one buffer that grows by doubling. A
// row is at most two texts of a sweep's 24 bytes and their separators, so each row
// asks for room once.
class BlockText {
public:
    explicit BlockText(qsizetype rows) : m_text(rows * usualRowBytes, Qt::Uninitialized) {}

    void addRow(const std::string_view* cells, int count) {
        qsizetype needed = count;
        for (int i = 0; i < count; ++i) {
            needed += static_cast<qsizetype>(cells[i].size());
        }
        if (m_used + needed > m_text.size()) {
            m_text.resize(std::max(2 * m_text.size(), m_used + needed));
        }
        char* out = m_text.data() + m_used;
        for (int i = 0; i < count; ++i) {
            std::memcpy(out, cells[i].data(), cells[i].size());
            out += cells[i].size();
            *out++ = i + 1 < count ? '\t' : '\n';
        }
        m_used += needed;
    }

    QByteArray take(bool dropLastLineEnd) && {
        m_text.resize(m_used - (dropLastLineEnd && m_used > 0 ? 1 : 0));
        return std::move(m_text);
    }

private:
    // A sweep's row of both columns is some 20 bytes.
    static constexpr qsizetype usualRowBytes = 20;

    QByteArray m_text;
    qsizetype m_used = 0;
};

}  // namespace

QByteArray tabSeparatedText(const ResultsTable& table, const CellBlock& block,
                            SweepEngine& engine) {
    if (block.firstRow > block.lastRow || block.firstColumn > block.lastColumn) {
        return {};
    }
    BlockText text(qsizetype{block.lastRow} - block.firstRow + 1);
    const int columns = block.lastColumn - block.firstColumn + 1;
    table.readRows(
        block.firstRow, block.lastRow + 1,
        [&](std::string_view first, std::string_view second) {
            const std::string_view cells[] = {first, second};
            text.addRow(cells + block.firstColumn, columns);
        },
        engine);
    const bool oneCell = block.firstRow == block.lastRow && columns == 1;
    return std::move(text).take(oneCell);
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
