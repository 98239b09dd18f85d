// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The results grid as its users meet it: read as a screen reader reads it (an
// accessible table of the rows below the header row), and clicked where a cell is
// shown on the screen.

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QTest>

namespace gridreader {

inline QAccessibleInterface* accessibleGrid(QWidget* grid) {
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(grid);
    if (reader == nullptr || reader->tableInterface() == nullptr) {
        qFatal("the grid is no accessible table");
    }
    return reader;
}

inline QAccessibleTableInterface* gridTable(QWidget* grid) {
    return accessibleGrid(grid)->tableInterface();
}

inline int shownRows(QWidget* grid) {
    return gridTable(grid)->rowCount();
}

// A cell's text; `row` counts the rows below the header row.
inline QString shownText(QWidget* grid, int row, int column) {
    QAccessibleInterface* cell = gridTable(grid)->cellAt(row, column);
    return cell != nullptr ? cell->text(QAccessible::Name) : QStringLiteral("<no cell>");
}

// The header row's texts while the grid shows a header row; empty when it does not.
inline QStringList headerRow(QWidget* grid) {
    QStringList texts;
    QAccessibleInterface* reader = accessibleGrid(grid);
    for (int i = 0; i < reader->childCount(); ++i) {
        QAccessibleInterface* child = reader->child(i);
        if (child->role() != QAccessible::ColumnHeader) {
            break;
        }
        texts.append(child->text(QAccessible::Name));
    }
    return texts;
}

// The current cell, as the grid announces it on taking the focus: its column, and
// its row below the header row.
inline QPoint currentCell(QWidget* grid) {
    grid->setFocus();
    QAccessibleInterface* cell = accessibleGrid(grid)->focusChild();
    if (cell == nullptr || cell->tableCellInterface() == nullptr) {
        return {-1, -1};
    }
    return {cell->tableCellInterface()->columnIndex(), cell->tableCellInterface()->rowIndex()};
}

// The row shown at a height of the grid's cells area; -1 where none is.
inline int rowShownAt(QAbstractScrollArea* grid, int y) {
    const QPoint point = grid->viewport()->mapToGlobal(QPoint(5, y));
    QAccessibleInterface* cell = accessibleGrid(grid)->childAt(point.x(), point.y());
    return cell != nullptr && cell->tableCellInterface() != nullptr
               ? cell->tableCellInterface()->rowIndex()
               : -1;
}

// Where a shown cell is in the grid's cells area; an empty rectangle when it is out
// of sight.
inline QRect shownCellRect(QAbstractScrollArea* grid, int row, int column) {
    QAccessibleInterface* cell = gridTable(grid)->cellAt(row, column);
    if (cell == nullptr || cell->rect().isEmpty()) {
        return {};
    }
    return {grid->viewport()->mapFromGlobal(cell->rect().topLeft()), cell->rect().size()};
}

inline void clickCell(QAbstractScrollArea* grid, int row, int column,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QRect cell = shownCellRect(grid, row, column);
    QVERIFY2(!cell.isEmpty(), "the cell is out of sight");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, cell.center());
}

}  // namespace gridreader
