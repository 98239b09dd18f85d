// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/tablecopy.h"

#include <QMimeData>

#include "calc/resultstable.h"

namespace ionetta::ui {

QByteArray tabSeparatedText(const ResultsTable& table, const CellBlock& block,
                            SweepEngine& engine) {
    if (block.firstRow > block.lastRow || block.firstColumn > block.lastColumn) {
        return {};
    }
    // A sweep's rows are at most 24 bytes a cell; reserving for the usual ones spares
    // a ten-million-row block most of its regrowth.
    constexpr qsizetype usualRowBytes = 20;
    QByteArray text;
    text.reserve(qsizetype{block.lastRow - block.firstRow + 1} * usualRowBytes);
    table.readRows(
        block.firstRow, block.lastRow + 1,
        [&text, &block](std::string_view first, std::string_view second) {
            const std::string_view cells[] = {first, second};
            for (int column = block.firstColumn; column <= block.lastColumn; ++column) {
                if (column != block.firstColumn) {
                    text.append('\t');
                }
                const std::string_view cell = cells[column];
                text.append(cell.data(), static_cast<qsizetype>(cell.size()));
            }
            text.append('\n');
        },
        engine);
    const bool oneCell = block.firstRow == block.lastRow && block.firstColumn == block.lastColumn;
    if (oneCell) {
        text.chop(1);
    }
    return text;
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
