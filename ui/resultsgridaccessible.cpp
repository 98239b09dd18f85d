// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/resultsgridaccessible.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QHeaderView>
#include <QPointer>

#include <algorithm>
#include <climits>
#include <deque>

#include "calc/sweep/resultstable.h"
#include "ui/resultsgrid.h"

namespace ionetta::ui {

namespace {

constexpr int tableColumns = ResultsTable::columnCount;

// A reader asks for selected cells to read them out; a block of millions of rows
// would stall it, so the lists stop here, as the counts do not.
constexpr int listedSelectionLimit = 1000;

// The cell objects kept for a reader at most: more than the selected cells listed at
// once, far fewer than a reader walking a long table would otherwise leave behind.
constexpr int keptCellLimit = 4 * listedSelectionLimit;

// The children an index can count: the cells below this, then the grid's own
// widgets (its viewport, header view and scroll bars' containers, a handful).
constexpr int ownWidgetRoom = 16;
constexpr int cellIndexLimit = INT_MAX - ownWidgetRoom;

// The grid's child widgets, which name the table as their parent: windows it
// parents (its menu, a progress dialog) are no part of it.
QWidgetList ownWidgets(const QWidget* grid) {
    QWidgetList widgets;
    for (QObject* child : grid->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget != nullptr && !widget->isWindow() && widgets.size() < ownWidgetRoom) {
            widgets.append(widget);
        }
    }
    return widgets;
}

}  // namespace

// One cell, or with row -1 one cell of the header row, read from the grid live.
class ResultsGridCellAccessible : public QAccessibleInterface,
                                  public QAccessibleTableCellInterface {
public:
    ResultsGridCellAccessible(ResultsGrid* grid, int column, int row)
        : m_grid(grid), m_column(column), m_row(row) {}

    bool isValid() const override {
        return m_grid != nullptr && (m_row < 0 ? m_grid->m_fixedRows > 0 : m_row < m_grid->m_rows);
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return m_grid != nullptr ? m_grid->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(m_grid.data());
    }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }

    QString text(QAccessible::Text kind) const override {
        if (kind != QAccessible::Name || !isValid()) {
            return {};
        }
        return m_row < 0 ? m_grid->headerText(m_column) : m_grid->text(m_column, m_row);
    }
    void setText(QAccessible::Text /*kind*/, const QString& /*text*/) override {}

    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        if (m_row < 0) {
            const QHeaderView* header = m_grid->m_header;
            const QPoint place(header->sectionViewportPosition(m_column), 0);
            return {header->viewport()->mapToGlobal(place),
                    QSize(header->sectionSize(m_column), header->height())};
        }
        const QRect shown = m_grid->cellRect({m_column, m_row});
        return shown.isEmpty()
                   ? QRect()
                   : QRect(m_grid->viewport()->mapToGlobal(shown.topLeft()), shown.size());
    }

    QAccessible::Role role() const override {
        return m_row < 0 ? QAccessible::ColumnHeader : QAccessible::Cell;
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        if (m_row >= 0) {
            state.selectable = true;
            state.focusable = true;
            state.selected = isSelected();
            const bool current = m_grid->m_current == ResultsGrid::Cell{m_column, m_row};
            state.focused = current && m_grid->hasFocus();
            state.active = current;
        }
        state.offscreen = rect().isEmpty();
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TableCellInterface
                   ? static_cast<QAccessibleTableCellInterface*>(this)
                   : nullptr;
    }

    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QList<QAccessibleInterface*> columnHeaderCells() const override {
        QAccessibleInterface* grid = parent();
        if (m_row < 0 || grid == nullptr || m_grid->m_fixedRows == 0) {
            return {};
        }
        return {grid->child(m_column)};
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    bool isSelected() const override {
        return isValid() && m_row >= 0 && m_grid->isSelected({m_column, m_row});
    }
    QAccessibleInterface* table() const override { return parent(); }

private:
    QPointer<ResultsGrid> m_grid;
    int m_column;
    int m_row;
};

// The grid as a table: its children are the header row's cells while it is shown,
// then every shown cell row by row, then the grid's own widgets (the viewport, the
// header view and the scroll bars' containers). Cells are made when a reader first
// asks for them, the oldest forgotten beyond keptCellLimit, and all of them when the
// table changes.
class ResultsGridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit ResultsGridAccessible(ResultsGrid* grid)
        : QAccessibleWidget(grid, QAccessible::Table) {}
    ~ResultsGridAccessible() override { forgetCells(); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface*>(this)
                                                   : QAccessibleWidget::interface_cast(type);
    }

    int childCount() const override {
        return cellChildren() + static_cast<int>(ownWidgets(widget()).size());
    }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) {
            return nullptr;
        }
        const int cells = cellChildren();
        if (index >= cells) {
            return QAccessible::queryAccessibleInterface(ownWidgets(widget()).at(index - cells));
        }
        const int headerCellCount = headerCells();
        if (index < headerCellCount) {
            return cell(index, -1);
        }
        const int shown = index - headerCellCount;
        return cell(shown % tableColumns, shown / tableColumns);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == nullptr) {
            return -1;
        }
        auto* asked = const_cast<QAccessibleInterface*>(child);
        if (const int own = ownWidgets(widget()).indexOf(qobject_cast<QWidget*>(asked->object()));
            own >= 0) {
            return cellChildren() + own;
        }
        const QAccessibleTableCellInterface* shown = asked->tableCellInterface();
        if (shown == nullptr || child->parent() != this) {
            return -1;
        }
        return shown->rowIndex() < 0 ? shown->columnIndex()
                                     : accessibleChildIndex(headerCells() > 0, shown->columnIndex(),
                                                            shown->rowIndex());
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint point = grid().viewport()->mapFromGlobal(QPoint(x, y));
        const std::optional<ResultsGrid::Cell> shown = grid().cellAt(point);
        return shown && grid().viewport()->rect().contains(point) ? cell(shown->column, shown->row)
                                                                  : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        return grid().hasFocus() ? cell(grid().m_current.column, grid().m_current.row) : nullptr;
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QString columnDescription(int column) const override { return grid().headerText(column); }
    QString rowDescription(int /*row*/) const override { return {}; }
    int columnCount() const override { return tableColumns; }
    int rowCount() const override { return grid().m_rows; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        const bool shown = row >= 0 && row < grid().m_rows && column >= 0 && column < tableColumns;
        return shown ? cell(column, row) : nullptr;
    }

    int selectedCellCount() const override {
        const auto block = selection();
        return block ? static_cast<int>(
                           std::min<qint64>(INT_MAX, qint64(rowsOf(*block)) * columnsOf(*block)))
                     : 0;
    }
    int selectedColumnCount() const override { return static_cast<int>(selectedColumns().size()); }
    int selectedRowCount() const override {
        const auto block = selection();
        return block && columnsOf(*block) == tableColumns ? rowsOf(*block) : 0;
    }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> cells;
        if (const auto block = selection()) {
            for (int row = block->first.row;
                 row <= block->last.row && cells.size() < listedSelectionLimit; ++row) {
                for (int column = block->first.column; column <= block->last.column; ++column) {
                    cells.append(cell(column, row));
                }
            }
        }
        return cells;
    }
    QList<int> selectedColumns() const override {
        QList<int> columns;
        const auto block = selection();
        if (block && block->first.row == 0 && block->last.row == grid().m_rows - 1) {
            for (int column = block->first.column; column <= block->last.column; ++column) {
                columns.append(column);
            }
        }
        return columns;
    }
    QList<int> selectedRows() const override {
        QList<int> rows;
        const auto block = selection();
        if (block && columnsOf(*block) == tableColumns) {
            for (int row = block->first.row;
                 row <= block->last.row && rows.size() < listedSelectionLimit; ++row) {
                rows.append(row);
            }
        }
        return rows;
    }
    bool isColumnSelected(int column) const override { return selectedColumns().contains(column); }
    bool isRowSelected(int row) const override {
        const auto block = selection();
        return block && columnsOf(*block) == tableColumns && row >= block->first.row &&
               row <= block->last.row;
    }
    // The selection follows the user's hands only.
    bool selectRow(int /*row*/) override { return false; }
    bool selectColumn(int /*column*/) override { return false; }
    bool unselectRow(int /*row*/) override { return false; }
    bool unselectColumn(int /*column*/) override { return false; }

    void modelChange(QAccessibleTableModelChangeEvent* /*event*/) override { forgetCells(); }

private:
    const ResultsGrid& grid() const { return *static_cast<const ResultsGrid*>(widget()); }
    int headerCells() const { return grid().m_fixedRows > 0 ? tableColumns : 0; }
    int cellChildren() const {
        return static_cast<int>(
            std::min<qint64>(cellIndexLimit, headerCells() + qint64(grid().m_rows) * tableColumns));
    }
    std::optional<ResultsGrid::Block> selection() const { return grid().m_selection; }
    static int rowsOf(const ResultsGrid::Block& block) {
        return block.last.row - block.first.row + 1;
    }
    static int columnsOf(const ResultsGrid::Block& block) {
        return block.last.column - block.first.column + 1;
    }

    QAccessibleInterface* cell(int column, int row) const {
        const qint64 key = (qint64(row) + 1) * tableColumns + column;
        auto found = m_cells.constFind(key);
        if (found == m_cells.constEnd()) {
            if (m_cells.size() >= keptCellLimit) {
                QAccessible::deleteAccessibleInterface(m_cells.take(m_cellsMade.front()));
                m_cellsMade.pop_front();
            }
            auto* grid = static_cast<ResultsGrid*>(widget());
            const QAccessible::Id id = QAccessible::registerAccessibleInterface(
                new ResultsGridCellAccessible(grid, column, row));
            found = m_cells.insert(key, id);
            m_cellsMade.push_back(key);
        }
        return QAccessible::accessibleInterface(*found);
    }

    void forgetCells() {
        for (const QAccessible::Id id : std::as_const(m_cells)) {
            QAccessible::deleteAccessibleInterface(id);
        }
        m_cells.clear();
        m_cellsMade.clear();
    }

    mutable QHash<qint64, QAccessible::Id> m_cells;
    // The keys of m_cells, oldest first.
    mutable std::deque<qint64> m_cellsMade;
};

namespace {

QAccessibleInterface* resultsGridAccessible(const QString& className, QObject* object) {
    if (className != QLatin1String(ResultsGrid::staticMetaObject.className()) ||
        object == nullptr || !object->isWidgetType()) {
        return nullptr;
    }
    return new ResultsGridAccessible(static_cast<ResultsGrid*>(object));
}

}  // namespace

void installResultsGridAccessible() {
    static const bool installed = [] {
        QAccessible::installFactory(&resultsGridAccessible);
        return true;
    }();
    (void)installed;
}

int accessibleChildIndex(bool headerRowShown, int column, int row) {
    const qint64 index = (headerRowShown ? tableColumns : 0) + qint64(row) * tableColumns + column;
    return index < cellIndexLimit ? static_cast<int>(index) : -1;
}

}  // namespace ionetta::ui
