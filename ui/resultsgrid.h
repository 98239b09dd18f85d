// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// StringGrid1: a view over the calculator state's results table, never a copy.
// It paints only the rows in sight, reading their texts from the table as it
// paints, and keeps no state per row: its scroll bar counts rows, not pixels, so
// a table of any length shows, scrolls and selects at once.

#include <QAbstractScrollArea>
#include <QBasicTimer>

#include <functional>
#include <optional>
#include <utility>

#include "ui/tablecopy.h"

class QAction;
class QHeaderView;
class QStyleOptionViewItem;

namespace ionetta {
class ResultsTable;
class WorkerPool;
}  // namespace ionetta

namespace ionetta::ui {

class HeaderRowModel;

// Table row 0 is shown as the header above the cells while the table has its
// fixed row, and as an ordinary row once the table was cut to one row. Cells are
// 16 by 120 pixels with a 1-pixel grid line after each. One contiguous block of
// cells is selected, with the mouse or the keyboard, as in a spreadsheet; its
// context menu offers Copy, Select All and Plot…, and Ctrl+C and Ctrl+A work from
// the keyboard.
class ResultsGrid : public QAbstractScrollArea {
    Q_OBJECT

public:
    // Copy forms a sweep's rows on `rowThreads`.
    ResultsGrid(const ResultsTable& table, WorkerPool& rowThreads, QWidget* parent = nullptr);

    // Plot… is offered only while this says the table holds points to plot.
    void setPlotAvailable(std::function<bool()> available) {
        m_plotAvailable = std::move(available);
    }

    // Shows the table as a command left it, keeping the current cell and the
    // scroll position wherever the rows still allow.
    void showTable();

    // While a sweep writes the table on another thread the grid neither reads nor
    // repaints it, and keeps showing what it showed; showTable() follows.
    void setTableBeingWritten(bool writing);

signals:
    void plotRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // The accessible table reads what the grid shows.
    friend class ResultsGridAccessible;
    friend class ResultsGridCellAccessible;

    // A cell as the grid shows it: `row` counts the rows below the header row.
    struct Cell {
        int column = 0;
        int row = 0;
        bool operator==(const Cell&) const = default;
    };
    struct Block {
        Cell first;
        Cell last;
        bool contains(Cell cell) const {
            return cell.column >= first.column && cell.column <= last.column &&
                   cell.row >= first.row && cell.row <= last.row;
        }
    };
    // How a move of the current cell changes the selection.
    enum class Selecting { cellAlone, blockFromAnchor, unchanged };

    void createActions();
    void selectAll();
    // Puts the selected block, or the current cell where nothing is selected, on
    // the clipboard as TAB-separated text. A long copy shows its progress with
    // Cancel, which leaves the clipboard as it was.
    void copySelection();
    // In table coordinates; the header row belongs to the block after Select All.
    CellBlock selectedBlock() const;

    void moveCurrent(Cell cell, Selecting selecting, bool scrollToIt = true);
    void setSelection(Block block);
    void clearSelection();
    // The first cell of `block`, row by row, that `other` does not hold.
    static std::optional<Cell> firstCellOutside(const Block& block,
                                                const std::optional<Block>& other);
    void announceSelectionChange(const std::optional<Block>& before);
    bool isSelected(Cell cell) const {
        return m_selection.has_value() && m_selection->contains(cell);
    }
    // The keyboard's move from the current cell, as a table view moves it.
    std::optional<Cell> cellAfterKey(int key, Qt::KeyboardModifiers modifiers) const;
    // The cell under a point of the viewport, also above or below the rows in sight.
    std::optional<Cell> cellAt(QPoint point) const;
    // The block from the anchor to the cell under the point; false where that
    // leaves the current cell as it was.
    bool dragSelectTo(QPoint point);
    void scrollToRow(int row);
    void autoScrollStep();

    int topRow() const;
    // How far the rows are scrolled, in pixels, and where a row's top is in the view.
    qint64 scrollOffset() const;
    qint64 rowY(int row) const;
    // The rows wholly in sight, at least one: a page.
    int rowsInView() const;
    void updateScrollBar();
    void showHeaderRow();
    void placeHeader();

    QString text(int column, int row) const;
    QString headerText(int column) const;
    // The cell's place in the viewport; empty when the cell is out of sight.
    QRect cellRect(Cell cell) const;
    QStyleOptionViewItem cellStyleOption() const;
    void paintCell(QPainter& painter, QStyleOptionViewItem option, Cell cell,
                   const QString& text) const;
    void paintGridLines(QPainter& painter, const QRect& dirty, int firstRow, int lastRow) const;

    const ResultsTable& m_table;
    WorkerPool& m_rowThreads;
    HeaderRowModel* m_headerModel;
    QHeaderView* m_header;
    int m_fixedRows;
    int m_rows;  // shown below the header row
    bool m_readsHeld = false;

    Cell m_current;
    Cell m_anchor;  // where a block selected with Shift starts
    std::optional<Block> m_selection;
    bool m_headerSelected = false;

    // The last mouse press and the drag after it.
    std::optional<Cell> m_pressedCell;
    bool m_selectOnRelease = false;
    bool m_dragSelecting = false;
    QPoint m_dragPoint;
    QBasicTimer m_autoScroll;
    int m_autoScrollSpeed = 0;
    QBasicTimer m_delayedScrollToCurrent;

    QAction* m_copyAction = nullptr;
    QAction* m_selectAllAction = nullptr;
    QAction* m_plotAction = nullptr;
    std::function<bool()> m_plotAvailable;
};

}  // namespace ionetta::ui
