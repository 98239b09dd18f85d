// SPDX-License-Identifier: GPL-3.0-or-later
// The results grid over the table of a sweep of 10^8 + 1 points: the keyboard and
// the wheel reach every row at once, Copy takes a block selected across a page or
// with the mouse, and a screen reader finds each row at its own index.

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <memory>

#include "calc/sweep/resultstable.h"
#include "platform/workerpool.h"
#include "tests/ui/gridreader.h"
#include "ui/resultsgrid.h"

using ionetta::ResultsTable;
using ionetta::ui::ResultsGrid;

namespace {

// Compute Multi-Values from 0 to 10 in steps of 0.0000001: the header row and
// 10^8 + 1 points.
constexpr int tableRows = 100'000'002;
constexpr int shownRows = tableRows - 1;
constexpr int lastRow = shownRows - 1;
// The main window's grid shows 334 pixels of 17-pixel rows below the header row.
constexpr int rowsInView = 19;
// Texts are written at the table's two ends only.
constexpr int filledRowsAtEachEnd = 60;

// A filled cell's text names its place, so that a test sees which row is shown.
QString textOf(int column, int shownRow) {
    return QStringLiteral("%1 %2")
        .arg(column == 0 ? QLatin1Char('I') : QLatin1Char('g'))
        .arg(shownRow);
}

QString linesOf(int firstRow, int lastRowOfBlock) {
    QString text;
    for (int row = firstRow; row <= lastRowOfBlock; ++row) {
        text += textOf(0, row) + QLatin1Char('\t') + textOf(1, row) + QLatin1Char('\n');
    }
    return text;
}

}  // namespace

class ResultsGridTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void ctrlEndAndCtrlHome();
    void pageDownAndUp();
    void wheel();
    void shiftSelectionAcrossAPageIsCopied();
    void dragSelectsABlock();
    void readerFindsEveryRowAtItsIndex();
    void readerKeepsFewCells();

private:
    ResultsGrid& grid() { return *m_grid; }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(m_grid.get(), static_cast<Qt::Key>(key), modifiers);
    }
    int firstShownRow() { return gridreader::rowShownAt(m_grid.get(), 0); }
    int lastShownRow() {
        return gridreader::rowShownAt(m_grid.get(), m_grid->viewport()->height() - 1);
    }
    // Towards the table's end for positive notches.
    void turnWheel(int notches) {
        const QPoint point(20, 20);
        QWheelEvent event(point, m_grid->viewport()->mapToGlobal(point), QPoint(),
                          QPoint(0, -120 * notches), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_grid->viewport(), &event);
    }
    // The cell is shown whole, and with its text.
    void verifyShown(int row, int column);
    QString copied() {
        key(Qt::Key_C, Qt::ControlModifier);
        return QGuiApplication::clipboard()->text();
    }

    ResultsTable m_table;
    ionetta::WorkerPool m_rowThreads{2};
    std::unique_ptr<ResultsGrid> m_grid;
};

void ResultsGridTest::initTestCase() {
    m_table.setRowCount(tableRows);
    m_table.setCell(0, 0, "Ionic Strength");
    m_table.setCell(1, 0, "Activity Coeff");
    for (int i = 0; i < filledRowsAtEachEnd; ++i) {
        for (const int row : {i, lastRow - i}) {
            for (int column = 0; column < ResultsTable::columnCount; ++column) {
                m_table.setCell(column, row + 1, textOf(column, row).toStdString());
            }
        }
    }
}

void ResultsGridTest::init() {
    // As the main window places it, after a sweep.
    m_grid = std::make_unique<ResultsGrid>(m_table, m_rowThreads);
    m_grid->resize(266, 353);
    m_grid->showTable();
    m_grid->show();
    m_grid->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_grid.get()));
    m_grid->setFocus();
    QGuiApplication::clipboard()->clear();
}

void ResultsGridTest::cleanup() {
    m_grid.reset();
}

void ResultsGridTest::verifyShown(int row, int column) {
    const QRect cell = gridreader::shownCellRect(m_grid.get(), row, column);
    QVERIFY2(!cell.isEmpty() && grid().viewport()->rect().contains(cell),
             qPrintable(QStringLiteral("row %1 is not shown whole").arg(row)));
    QCOMPARE(gridreader::shownText(m_grid.get(), row, column), textOf(column, row));
}

void ResultsGridTest::ctrlEndAndCtrlHome() {
    QCOMPARE(gridreader::shownRows(m_grid.get()), shownRows);
    QVERIFY(grid().verticalScrollBar()->isVisible());

    key(Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(gridreader::currentCell(m_grid.get()), QPoint(1, lastRow));
    verifyShown(lastRow, 1);
    verifyShown(lastRow - rowsInView + 1, 0);
    QCOMPARE(lastShownRow(), lastRow);

    key(Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(gridreader::currentCell(m_grid.get()), QPoint(0, 0));
    QCOMPARE(firstShownRow(), 0);
    verifyShown(0, 0);
}

// A page is the rows the view shows whole.
void ResultsGridTest::pageDownAndUp() {
    key(Qt::Key_PageDown);
    QCOMPARE(gridreader::currentCell(m_grid.get()), QPoint(0, rowsInView));
    verifyShown(rowsInView, 0);
    key(Qt::Key_PageUp);
    QCOMPARE(gridreader::currentCell(m_grid.get()), QPoint(0, 0));
    verifyShown(0, 0);

    key(Qt::Key_End, Qt::ControlModifier);
    key(Qt::Key_PageUp);
    QCOMPARE(gridreader::currentCell(m_grid.get()), QPoint(1, lastRow - rowsInView));
    verifyShown(lastRow - rowsInView, 1);
    key(Qt::Key_PageDown);
    key(Qt::Key_PageDown);
    QCOMPARE(gridreader::currentCell(m_grid.get()), QPoint(1, lastRow));
    verifyShown(lastRow, 1);
}

// A notch of the wheel scrolls three rows; the current cell stays.
void ResultsGridTest::wheel() {
    const auto turn = [this](int notches) { turnWheel(notches); };
    turn(1);
    QCOMPARE(firstShownRow(), 3);
    verifyShown(3, 0);
    turn(-1);
    QCOMPARE(firstShownRow(), 0);

    key(Qt::Key_End, Qt::ControlModifier);
    turn(1);
    QCOMPARE(lastShownRow(), lastRow);
    // Six rows up from the end, where the last row lies on the bottom edge.
    turn(-2);
    QCOMPARE(lastShownRow(), lastRow - 5);
    QCOMPARE(gridreader::currentCell(m_grid.get()), QPoint(1, lastRow));
}

void ResultsGridTest::shiftSelectionAcrossAPageIsCopied() {
    key(Qt::Key_End, Qt::ControlModifier);
    key(Qt::Key_PageUp, Qt::ShiftModifier);
    key(Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(copied(), linesOf(lastRow - rowsInView, lastRow));

    // A move without Shift selects the cell alone again.
    key(Qt::Key_Down);
    QCOMPARE(copied(), textOf(0, lastRow - rowsInView + 1));
}

void ResultsGridTest::dragSelectsABlock() {
    QWidget* cells = grid().viewport();
    const QRect from = gridreader::shownCellRect(m_grid.get(), 1, 0);
    const QRect to = gridreader::shownCellRect(m_grid.get(), 4, 1);
    QTest::mousePress(cells, Qt::LeftButton, Qt::NoModifier, from.center());
    QTest::mouseMove(cells, to.center());
    QTest::mouseRelease(cells, Qt::LeftButton, Qt::NoModifier, to.center());
    QCOMPARE(copied(), linesOf(1, 4));

    // Scrolled on, Shift and a click reach beyond the page, from where the block began.
    turnWheel(7);
    gridreader::clickCell(m_grid.get(), rowsInView + 4, 1, Qt::ShiftModifier);
    QCOMPARE(copied(), linesOf(1, rowsInView + 4));
}

void ResultsGridTest::readerFindsEveryRowAtItsIndex() {
    QAccessibleInterface* reader = gridreader::accessibleGrid(m_grid.get());
    QCOMPARE(reader->role(), QAccessible::Table);
    QCOMPARE(gridreader::headerRow(m_grid.get()),
             QStringList({QStringLiteral("Ionic Strength"), QStringLiteral("Activity Coeff")}));

    // Far out of sight, by row and column and as the table's last cell child.
    QCOMPARE(gridreader::shownText(m_grid.get(), lastRow - 7, 1), textOf(1, lastRow - 7));
    const int lastCell = 2 + 2 * lastRow + 1;
    QAccessibleInterface* last = reader->child(lastCell);
    QVERIFY(last != nullptr);
    QCOMPARE(last->text(QAccessible::Name), textOf(1, lastRow));
    QCOMPARE(last->tableCellInterface()->rowIndex(), lastRow);
    QCOMPARE(reader->indexOfChild(last), lastCell);
    QVERIFY(last->state().offscreen);

    // After the cells, the grid's own widgets, each naming the table as its parent
    // and found at its index: the scroll bars and the header view among them.
    QList<QObject*> widgets;
    for (int index = lastCell + 1; index < reader->childCount(); ++index) {
        QAccessibleInterface* child = reader->child(index);
        QVERIFY(child != nullptr);
        QCOMPARE(child->parent(), reader);
        QCOMPARE(reader->indexOfChild(child), index);
        widgets.append(child->object());
    }
    QVERIFY(widgets.contains(grid().verticalScrollBar()->parentWidget()));
    QVERIFY(widgets.contains(grid().horizontalScrollBar()->parentWidget()));
    QVERIFY(widgets.contains(grid().findChild<QHeaderView*>()));
    QVERIFY(widgets.contains(grid().viewport()));
    for (QWidget* part : {grid().verticalScrollBar()->parentWidget(),
                          static_cast<QWidget*>(grid().findChild<QHeaderView*>())}) {
        QAccessibleInterface* inside = QAccessible::queryAccessibleInterface(part);
        QCOMPARE(inside->parent(), reader);
        QCOMPARE(reader->child(reader->indexOfChild(inside)), inside);
    }
}

// A reader walking a long table leaves only so many cell objects behind: the
// oldest go, and a cell asked for again is made again.
void ResultsGridTest::readerKeepsFewCells() {
    QAccessibleInterface* first = gridreader::gridTable(m_grid.get())->cellAt(lastRow, 0);
    const QAccessible::Id firstId = QAccessible::uniqueId(first);
    for (int row = 0; row < 20'000; ++row) {
        QVERIFY(gridreader::gridTable(m_grid.get())->cellAt(row, 1) != nullptr);
    }
    QCOMPARE(QAccessible::accessibleInterface(firstId), nullptr);
    QCOMPARE(gridreader::shownText(m_grid.get(), lastRow, 0), textOf(0, lastRow));
    QCOMPARE(gridreader::shownText(m_grid.get(), 59, 1), textOf(1, 59));
}

QTEST_MAIN(ResultsGridTest)
#include "tst_resultsgrid.moc"
