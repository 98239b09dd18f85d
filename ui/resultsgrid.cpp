// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/resultsgrid.h"

#include <QAbstractTableModel>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionViewItem>

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/programtexts.h"
#include "calc/sweep/resultstable.h"
#include "platform/parallelsweep.h"
#include "ui/commandguard.h"
#include "ui/resultsgridaccessible.h"
#include "ui/sweepprogress.h"

namespace ionetta::ui {

namespace {

// A cell is 16 by 120 pixels with a 1-pixel grid line after it.
constexpr int cellHeight = 16;
constexpr int cellWidth = 120;
constexpr int gridLine = 1;
constexpr int rowPitch = cellHeight + gridLine;
constexpr int columnPitch = cellWidth + gridLine;
constexpr int cellTextIndent = 6;
// The style already leaves this margin before a cell's text.
constexpr int styleTextMargin = 3;
constexpr int lastColumn = ResultsTable::columnCount - 1;

// A drag that comes this close to the top or bottom edge scrolls, by one row more
// each tick up to a page, as item views do.
constexpr int autoScrollMargin = 16;
constexpr int autoScrollTickMs = 50;

// Row 0 is drawn as the header while the table still has its fixed row.
int fixedRowsOf(const ResultsTable& table) {
    return table.fixedRowCount() > 0 ? 1 : 0;
}

QString qStringOf(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString tableText(const ResultsTable& table, int column, int row) {
    return qStringOf(table.cell(column, row));
}

}  // namespace

// The header row's texts for the header above the cells, which has no rows.
class HeaderRowModel : public QAbstractTableModel {
public:
    HeaderRowModel(const ResultsTable& table, QObject* parent)
        : QAbstractTableModel(parent), m_table(table) {}

    int rowCount(const QModelIndex& /*parent*/ = {}) const override { return 0; }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : ResultsTable::columnCount;
    }
    QVariant data(const QModelIndex& /*index*/, int /*role*/) const override { return {}; }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal || m_readsHeld) {
            return {};
        }
        return tableText(m_table, section, 0);
    }

    void holdTableReads(bool held) { m_readsHeld = held; }
    void tableChanged() { emit headerDataChanged(Qt::Horizontal, 0, lastColumn); }

private:
    const ResultsTable& m_table;
    bool m_readsHeld = false;
};

ResultsGrid::ResultsGrid(const ResultsTable& table, WorkerPool& rowThreads, QWidget* parent)
    : QAbstractScrollArea(parent),
      m_table(table),
      m_rowThreads(rowThreads),
      m_headerModel(new HeaderRowModel(table, this)),
      m_header(new QHeaderView(Qt::Horizontal, this)),
      m_fixedRows(fixedRowsOf(table)),
      m_rows(table.rowCount() - m_fixedRows) {
    installResultsGridAccessible();
    setFocusPolicy(Qt::StrongFocus);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(1);

    m_header->setModel(m_headerModel);
    m_header->setFocusPolicy(Qt::NoFocus);
    m_header->setMinimumSectionSize(columnPitch);
    m_header->setDefaultSectionSize(columnPitch);
    m_header->setSectionResizeMode(QHeaderView::Fixed);
    m_header->setSectionsMovable(false);
    m_header->setSectionsClickable(false);
    m_header->setHighlightSections(false);
    m_header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_header->setFixedHeight(rowPitch);
    showHeaderRow();

    createActions();
    moveCurrent({0, 0}, Selecting::cellAlone);
}

void ResultsGrid::createActions() {
    m_copyAction = new QAction(QStringLiteral("&Copy"), this);
    m_copyAction->setObjectName(QStringLiteral("copyAction"));
    m_copyAction->setShortcut(QKeySequence::Copy);
    connect(m_copyAction, &QAction::triggered, this, &ResultsGrid::copySelection);

    m_selectAllAction = new QAction(QStringLiteral("Select &All"), this);
    m_selectAllAction->setObjectName(QStringLiteral("selectAllAction"));
    m_selectAllAction->setShortcut(QKeySequence::SelectAll);
    connect(m_selectAllAction, &QAction::triggered, this, &ResultsGrid::selectAll);

    m_plotAction = new QAction(QStringLiteral("&Plot…"), this);
    m_plotAction->setObjectName(QStringLiteral("plotAction"));
    connect(m_plotAction, &QAction::triggered, this, &ResultsGrid::plotRequested);

    for (QAction* action : {m_copyAction, m_selectAllAction, m_plotAction}) {
        action->setShortcutContext(Qt::WidgetShortcut);
        addAction(action);
    }
}

void ResultsGrid::contextMenuEvent(QContextMenuEvent* event) {
    m_plotAction->setEnabled(m_plotAvailable && m_plotAvailable());
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("gridMenu"));
    menu.addAction(m_copyAction);
    menu.addAction(m_selectAllAction);
    menu.addSeparator();
    menu.addAction(m_plotAction);
    menu.exec(event->globalPos());
}

// The header row belongs to the block after Select All; the current cell stays.
void ResultsGrid::selectAll() {
    if (m_rows == 0) {
        return;
    }
    setSelection({{0, 0}, {lastColumn, m_rows - 1}});
    m_headerSelected = true;
}

CellBlock ResultsGrid::selectedBlock() const {
    if (m_rows == 0) {
        return {0, -1, 0, -1};
    }
    const Block block = m_selection.value_or(Block{m_current, m_current});
    const bool headerRow =
        m_headerSelected && m_fixedRows > 0 && block.first.row == 0 && block.last.row == m_rows - 1;
    return {block.first.column, block.last.column, headerRow ? 0 : block.first.row + m_fixedRows,
            block.last.row + m_fixedRows};
}

void ResultsGrid::copySelection() {
    const CellBlock block = selectedBlock();
    if (block.lastColumn < block.firstColumn) {
        return;
    }
    runCommand(this, [&] {
        QByteArray text;
        const bool formed =
            runWithProgress(this, copyProgressTexts, "CopyProgress", [&](SweepProgress& progress) {
                ParallelSweepEngine engine(m_rowThreads, &progress);
                text = tabSeparatedText(m_table, block, engine, &progress.cancelRequested);
            });
        if (formed) {
            QGuiApplication::clipboard()->setMimeData(tabSeparatedMimeData(text));
        }
    });
}

void ResultsGrid::showTable() {
    const int fixedRows = fixedRowsOf(m_table);
    const bool headerRowChanged = fixedRows != m_fixedRows;
    m_fixedRows = fixedRows;
    m_rows = m_table.rowCount() - fixedRows;
    m_headerModel->tableChanged();
    if (QAccessible::isActive()) {
        QAccessibleTableModelChangeEvent event(this, QAccessibleTableModelChangeEvent::ModelReset);
        QAccessible::updateAccessibility(&event);
    }
    if (headerRowChanged) {
        // Every row moved by one: as after a reset, the current cell goes to the top.
        showHeaderRow();
        moveCurrent({m_current.column, 0}, Selecting::cellAlone);
        return;
    }
    // Rows removed under the selection leave it, and the current cell moves up to
    // the new last row.
    const int lastRow = m_rows - 1;
    if (m_selection && m_selection->first.row > lastRow) {
        clearSelection();
    } else if (m_selection) {
        m_selection->last.row = std::min(m_selection->last.row, lastRow);
    }
    m_anchor.row = std::min(m_anchor.row, lastRow);
    updateScrollBar();
    if (m_current.row > lastRow) {
        moveCurrent({m_current.column, lastRow}, Selecting::cellAlone);
    }
    viewport()->update();
}

void ResultsGrid::setTableBeingWritten(bool writing) {
    m_readsHeld = writing;
    m_headerModel->holdTableReads(writing);
    setUpdatesEnabled(!writing);
}

void ResultsGrid::showHeaderRow() {
    const bool shown = m_fixedRows > 0;
    m_header->setVisible(shown);
    setViewportMargins(0, shown ? rowPitch : 0, 0, 0);
    placeHeader();
    updateScrollBar();
}

void ResultsGrid::placeHeader() {
    const QRect cells = viewport()->geometry();
    m_header->setGeometry(cells.left(), cells.top() - rowPitch, cells.width(), rowPitch);
}

// Scrolling counts rows: the scroll bar's value is the top row, so no pixel length
// of the whole table is ever formed.
void ResultsGrid::updateScrollBar() {
    const int inView = rowsInView();
    verticalScrollBar()->setRange(0, std::max(0, m_rows - inView));
    verticalScrollBar()->setPageStep(inView);
}

int ResultsGrid::rowsInView() const {
    return std::max(1, std::min(m_rows, viewport()->height() / rowPitch));
}

int ResultsGrid::topRow() const {
    return verticalScrollBar()->value();
}

// Scrolled to the end, the last row lies on the view's bottom edge and the top row
// may show in part, as in a table view; elsewhere the top row starts at the top.
qint64 ResultsGrid::scrollOffset() const {
    const QScrollBar* scrollBar = verticalScrollBar();
    if (scrollBar->maximum() > 0 && scrollBar->value() == scrollBar->maximum()) {
        return qint64(m_rows) * rowPitch - viewport()->height();
    }
    return qint64(scrollBar->value()) * rowPitch;
}

qint64 ResultsGrid::rowY(int row) const {
    return qint64(row) * rowPitch - scrollOffset();
}

void ResultsGrid::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    placeHeader();
    updateScrollBar();
}

void ResultsGrid::scrollContentsBy(int /*dx*/, int /*dy*/) {
    m_delayedScrollToCurrent.stop();
    viewport()->update();
}

void ResultsGrid::scrollToRow(int row) {
    const qint64 y = rowY(row);
    if (y < 0) {
        verticalScrollBar()->setValue(row);
    } else if (y + rowPitch > viewport()->height()) {
        verticalScrollBar()->setValue(row - rowsInView() + 1);
    }
}

QString ResultsGrid::text(int column, int row) const {
    return m_readsHeld ? QString() : tableText(m_table, column, row + m_fixedRows);
}

QString ResultsGrid::headerText(int column) const {
    return m_fixedRows > 0 && !m_readsHeld ? tableText(m_table, column, 0) : QString();
}

QRect ResultsGrid::cellRect(Cell cell) const {
    const qint64 y = rowY(cell.row);
    if (y + cellHeight <= 0 || y >= viewport()->height()) {
        return {};
    }
    return {cell.column * columnPitch, static_cast<int>(y), cellWidth, cellHeight};
}

std::optional<ResultsGrid::Cell> ResultsGrid::cellAt(QPoint point) const {
    const qint64 y = scrollOffset() + point.y();
    const qint64 row = y >= 0 ? y / rowPitch : -1;
    if (point.x() < 0 || point.x() >= ResultsTable::columnCount * columnPitch || row < 0 ||
        row >= m_rows) {
        return std::nullopt;
    }
    return Cell{point.x() / columnPitch, static_cast<int>(row)};
}

// --- The current cell and the selection ---

void ResultsGrid::moveCurrent(Cell cell, Selecting selecting, bool scrollToIt) {
    m_current = cell;
    if (selecting == Selecting::cellAlone) {
        m_anchor = cell;
        setSelection({cell, cell});
    } else if (selecting == Selecting::blockFromAnchor) {
        setSelection({{std::min(m_anchor.column, cell.column), std::min(m_anchor.row, cell.row)},
                      {std::max(m_anchor.column, cell.column), std::max(m_anchor.row, cell.row)}});
    }
    if (scrollToIt && !m_autoScroll.isActive()) {
        scrollToRow(cell.row);
    }
    viewport()->update();
    if (QAccessible::isActive() && hasFocus()) {
        QAccessibleEvent event(this, QAccessible::Focus);
        event.setChild(accessibleChildIndex(m_fixedRows > 0, cell.column, cell.row));
        QAccessible::updateAccessibility(&event);
    }
}

void ResultsGrid::setSelection(Block block) {
    const std::optional<Block> before = std::exchange(m_selection, block);
    m_headerSelected = false;
    viewport()->update();
    announceSelectionChange(before);
}

void ResultsGrid::clearSelection() {
    const std::optional<Block> before = std::exchange(m_selection, std::nullopt);
    m_headerSelected = false;
    viewport()->update();
    announceSelectionChange(before);
}

std::optional<ResultsGrid::Cell> ResultsGrid::firstCellOutside(const Block& block,
                                                               const std::optional<Block>& other) {
    if (!other) {
        return block.first;
    }
    for (int row = block.first.row; row <= block.last.row;) {
        if (row < other->first.row || row > other->last.row) {
            return Cell{block.first.column, row};
        }
        for (int column = block.first.column; column <= block.last.column; ++column) {
            if (column < other->first.column || column > other->last.column) {
                return Cell{column, row};
            }
        }
        // The rows from here to the other block's last are held in it whole.
        row = other->last.row + 1;
    }
    return std::nullopt;
}

// As QTableView::selectionChanged tells a reader: the first cell newly selected and
// the first cell no longer selected, each in an event of its own.
void ResultsGrid::announceSelectionChange(const std::optional<Block>& before) {
    if (!QAccessible::isActive()) {
        return;
    }
    const auto announce = [this](const std::optional<Block>& from, const std::optional<Block>& to,
                                 QAccessible::Event kind) {
        const std::optional<Cell> cell = from ? firstCellOutside(*from, to) : std::nullopt;
        const int index =
            cell ? accessibleChildIndex(m_fixedRows > 0, cell->column, cell->row) : -1;
        if (index >= 0) {
            QAccessibleEvent event(this, kind);
            event.setChild(index);
            QAccessible::updateAccessibility(&event);
        }
    };
    announce(m_selection, before, QAccessible::SelectionAdd);
    announce(before, m_selection, QAccessible::SelectionRemove);
}

// --- Keyboard ---

// As a table view moves it: Home and End within the row, with Ctrl to the table's
// corners; Page Up and Down by the rows that fit the view.
std::optional<ResultsGrid::Cell> ResultsGrid::cellAfterKey(int key,
                                                           Qt::KeyboardModifiers modifiers) const {
    const int lastRow = m_rows - 1;
    const bool control = modifiers.testFlag(Qt::ControlModifier);
    const qint64 viewHeight = viewport()->height();
    const qint64 currentTop = qint64(m_current.row) * rowPitch;
    Cell cell = m_current;
    switch (key) {
        case Qt::Key_Up:
            cell.row = std::max(0, cell.row - 1);
            break;
        case Qt::Key_Down:
            cell.row = std::min(lastRow, cell.row + 1);
            break;
        case Qt::Key_Left:
            cell.column = std::max(0, cell.column - 1);
            break;
        case Qt::Key_Right:
            cell.column = std::min(lastColumn, cell.column + 1);
            break;
        case Qt::Key_Home:
            cell.column = 0;
            cell.row = control ? 0 : cell.row;
            break;
        case Qt::Key_End:
            cell.column = lastColumn;
            cell.row = control ? lastRow : cell.row;
            break;
        case Qt::Key_PageUp: {
            const qint64 y = currentTop + cellHeight - 1 - viewHeight;
            cell.row = y < 0 ? 0 : static_cast<int>(y / rowPitch);
            break;
        }
        case Qt::Key_PageDown: {
            const qint64 y = currentTop + viewHeight;
            cell.row = y >= qint64(m_rows) * rowPitch ? lastRow : static_cast<int>(y / rowPitch);
            break;
        }
        default:
            return std::nullopt;
    }
    return cell;
}

void ResultsGrid::keyPressEvent(QKeyEvent* event) {
    // Also where the actions' shortcuts did not reach the grid.
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        copySelection();
        return;
    }
    const std::optional<Cell> next =
        m_rows > 0 ? cellAfterKey(event->key(), event->modifiers()) : std::nullopt;
    if (!next) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
    if (*next != m_current) {
        moveCurrent(*next, event->modifiers().testFlag(Qt::ShiftModifier)
                               ? Selecting::blockFromAnchor
                               : Selecting::cellAlone);
    }
}

// --- Mouse ---

// As in a table view: a press on a cell selects it, with Shift or Ctrl the block
// from the anchor to it. A press on a selected cell keeps the selection for a drag
// or the context menu and selects the cell alone on release; a press beside the
// cells clears the selection on release. The view scrolls to the pressed cell only
// after a double click would have come.
void ResultsGrid::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    const std::optional<Cell> cell = cellAt(point);
    const bool extending = (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) != 0;
    const bool rightButton = event->button() == Qt::RightButton;
    m_pressedCell = cell;
    m_dragPoint = point;
    m_dragSelecting = false;
    m_selectOnRelease = !cell || (extending && rightButton) || (!extending && isSelected(*cell));
    if (!cell) {
        return;
    }
    if (m_selectOnRelease) {
        m_anchor = *cell;
        moveCurrent(*cell, Selecting::unchanged, false);
    } else {
        moveCurrent(*cell, extending ? Selecting::blockFromAnchor : Selecting::cellAlone, false);
    }
    m_delayedScrollToCurrent.start(QApplication::doubleClickInterval() + 100, this);
}

void ResultsGrid::mouseMoveEvent(QMouseEvent* event) {
    if (!event->buttons().testFlag(Qt::LeftButton) || !m_pressedCell) {
        return;
    }
    m_dragPoint = event->position().toPoint();
    // Held still at an edge, or beyond the rows, the drag scrolls on by itself.
    if (!dragSelectTo(m_dragPoint) && !m_autoScroll.isActive()) {
        const QRect area = viewport()->rect();
        const QPoint point = m_dragPoint;
        if (point.y() - area.top() < autoScrollMargin ||
            area.bottom() - point.y() < autoScrollMargin ||
            point.x() - area.left() < autoScrollMargin ||
            area.right() - point.x() < autoScrollMargin) {
            m_autoScrollSpeed = 0;
            m_autoScroll.start(autoScrollTickMs, this);
        }
    }
}

bool ResultsGrid::dragSelectTo(QPoint point) {
    const std::optional<Cell> cell = cellAt(point);
    if (!cell) {
        return false;
    }
    m_dragSelecting = true;
    if (*cell == m_current) {
        return false;
    }
    moveCurrent(*cell, Selecting::blockFromAnchor);
    return true;
}

void ResultsGrid::autoScrollStep() {
    const QRect area = viewport()->rect();
    const int before = topRow();
    m_autoScrollSpeed = std::min(m_autoScrollSpeed + 1, verticalScrollBar()->pageStep());
    if (m_dragPoint.y() - area.top() < autoScrollMargin) {
        verticalScrollBar()->setValue(before - m_autoScrollSpeed);
    } else if (area.bottom() - m_dragPoint.y() < autoScrollMargin) {
        verticalScrollBar()->setValue(before + m_autoScrollSpeed);
    }
    if (topRow() == before) {
        m_autoScroll.stop();
        return;
    }
    dragSelectTo(m_dragPoint);
}

void ResultsGrid::mouseReleaseEvent(QMouseEvent* event) {
    const std::optional<Cell> cell = cellAt(event->position().toPoint());
    const bool extending = (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) != 0;
    const bool rightButton = event->button() == Qt::RightButton;
    if (m_selectOnRelease && !m_dragSelecting && !extending) {
        if (!cell) {
            clearSelection();
        } else if (!rightButton && cell == m_pressedCell && isSelected(*cell)) {
            setSelection({*cell, *cell});
        }
    }
    m_selectOnRelease = false;
    m_dragSelecting = false;
    m_autoScroll.stop();
}

// The second click of a double click on the same cell changes nothing more.
void ResultsGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    const std::optional<Cell> cell = cellAt(event->position().toPoint());
    if (!cell || cell != m_pressedCell) {
        mousePressEvent(event);
    }
}

void ResultsGrid::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_autoScroll.timerId()) {
        autoScrollStep();
    } else if (event->timerId() == m_delayedScrollToCurrent.timerId()) {
        m_delayedScrollToCurrent.stop();
        scrollToRow(m_current.row);
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

void ResultsGrid::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void ResultsGrid::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

// --- Painting: as a table view paints its cells, grid lines and selection ---

QStyleOptionViewItem ResultsGrid::cellStyleOption() const {
    QStyleOptionViewItem option;
    option.initFrom(this);
    option.state &= ~(QStyle::State_MouseOver | QStyle::State_HasFocus);
    // Selected cells show the inactive colours while another control has the focus.
    if (!hasFocus()) {
        option.state &= ~QStyle::State_Active;
    }
    option.font = font();
    const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    option.decorationSize = QSize(iconSize, iconSize);
    option.decorationPosition = QStyleOptionViewItem::Left;
    option.decorationAlignment = Qt::AlignCenter;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.textElideMode = Qt::ElideRight;
    option.showDecorationSelected = true;
    option.locale = locale();
    option.widget = this;
    return option;
}

void ResultsGrid::paintCell(QPainter& painter, QStyleOptionViewItem option, Cell cell,
                            const QString& text) const {
    option.rect =
        QRect(cell.column * columnPitch, static_cast<int>(rowY(cell.row)), cellWidth, cellHeight);
    if (isSelected(cell)) {
        option.state |= QStyle::State_Selected;
    }
    if (option.state & QStyle::State_Enabled) {
        option.palette.setCurrentColorGroup(QPalette::Normal);
    }
    if (cell == m_current && hasFocus()) {
        option.state |= QStyle::State_HasFocus;
    }
    style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &option, &painter, this);
    option.text = text;
    option.features |= QStyleOptionViewItem::HasDisplay;
    option.rect.adjust(cellTextIndent - styleTextMargin, 0, 0, 0);
    style()->drawControl(QStyle::CE_ItemViewItem, &option, &painter, this);
}

void ResultsGrid::paintGridLines(QPainter& painter, const QRect& dirty, int firstRow,
                                 int lastRow) const {
    QRect area = dirty;
    area.setRight(std::min(area.right(), ResultsTable::columnCount * columnPitch - 1));
    area.setBottom(static_cast<int>(std::min<qint64>(area.bottom(), rowY(m_rows) - 1)));
    if (!area.isValid()) {
        return;
    }
    QStyleOptionViewItem option = cellStyleOption();
    const auto gridColor =
        static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this));
    painter.setPen(QPen(QColor::fromRgba(gridColor), 1, Qt::SolidLine));
    for (int row = firstRow; row <= lastRow; ++row) {
        const auto y = static_cast<int>(rowY(row)) + cellHeight;
        painter.drawLine(QLineF(area.left(), y, area.right(), y).translated(0.5, 0.5));
    }
    for (int column = 0; column < ResultsTable::columnCount; ++column) {
        const int x = column * columnPitch + cellWidth;
        painter.drawLine(QLineF(x, area.top(), x, area.bottom()).translated(0.5, 0.5));
    }
}

void ResultsGrid::paintEvent(QPaintEvent* event) {
    const QRect dirty = event->rect();
    const qint64 offset = scrollOffset();
    const auto firstRow = static_cast<int>((offset + std::max(0, dirty.top())) / rowPitch);
    const auto lastRow = static_cast<int>(
        std::min<qint64>(m_rows - 1, (offset + std::max(0, dirty.bottom())) / rowPitch));
    if (firstRow > lastRow) {
        return;
    }
    // A sweep's row is formed with both its texts at once: the rows in view are read
    // in one pass rather than once for each column.
    std::vector<std::array<QString, ResultsTable::columnCount>> texts(
        static_cast<std::size_t>(lastRow - firstRow + 1));
    if (!m_readsHeld) {
        auto next = texts.begin();
        m_table.readRows(firstRow + m_fixedRows, lastRow + m_fixedRows + 1,
                         [&](std::string_view column0, std::string_view column1) {
                             *next++ = {qStringOf(column0), qStringOf(column1)};
                         });
    }
    QPainter painter(viewport());
    const QStyleOptionViewItem option = cellStyleOption();
    for (int row = firstRow; row <= lastRow; ++row) {
        const auto& rowTexts = texts[static_cast<std::size_t>(row - firstRow)];
        for (int column = 0; column <= lastColumn; ++column) {
            paintCell(painter, option, {column, row}, rowTexts[static_cast<std::size_t>(column)]);
        }
    }
    paintGridLines(painter, dirty, firstRow, lastRow);
}

}  // namespace ionetta::ui
