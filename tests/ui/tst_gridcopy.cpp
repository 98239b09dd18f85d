// SPDX-License-Identifier: GPL-3.0-or-later
// Copy and Select All in the results grid: the text the clipboard gets, from the
// keyboard and from the grid's context menu.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

#include "calc/sweep/resultstable.h"
#include "tests/ui/gridreader.h"
#include "tests/ui/messageboxwatcher.h"
#include "tests/ui/programwindows.h"
#include "ui/resultsgrid.h"

using ionetta::ui::ResultsGrid;

class GridCopyTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void copiedBlock_data();
    void copiedBlock();
    void selectAllCopiesTheWholeTable();
    void headerLeftOutAfterAnotherSelection();
    void cutTable();
    void bothFlavoursHoldTheText();
    void contextMenuActions();
    void blockBeyondTheBoundIsRefusedAtOnce();
    void cancelledCopyLeavesTheClipboard();

private:
    TForm1& form() { return m_windows->form(); }
    ResultsGrid* grid() { return form().StringGrid1; }
    void sweep(const char* min, const char* max, const char* interval);
    void selectBlock(int top, int left, int bottom, int right);
    QString copied();

    std::unique_ptr<ProgramWindows> m_windows;
};

void GridCopyTest::init() {
    m_windows = std::make_unique<ProgramWindows>();
    form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form()));
    QGuiApplication::clipboard()->clear();
}

void GridCopyTest::cleanup() {
    m_windows.reset();
}

void GridCopyTest::sweep(const char* min, const char* max, const char* interval) {
    form().Imin->setText(QString::fromLatin1(min));
    form().Imax->setText(QString::fromLatin1(max));
    form().Iinterval->setText(QString::fromLatin1(interval));
    QTest::mouseClick(form().Button1, Qt::LeftButton);
}

// With the mouse: a click on one corner, Shift and a click on the other; row 0 is
// the first row below the header.
void GridCopyTest::selectBlock(int top, int left, int bottom, int right) {
    gridreader::clickCell(grid(), top, left);
    gridreader::clickCell(grid(), bottom, right, Qt::ShiftModifier);
}

QString GridCopyTest::copied() {
    grid()->setFocus();
    QTest::keyClick(grid(), Qt::Key_C, Qt::ControlModifier);
    return QGuiApplication::clipboard()->text();
}

void GridCopyTest::copiedBlock_data() {
    QTest::addColumn<QRect>("cells");  // columns as x, rows below the header as y
    QTest::addColumn<QString>("text");

    QTest::newRow("one cell, alone") << QRect(QPoint(1, 2), QPoint(1, 2)) << "0.9517";
    QTest::newRow("two rows") << QRect(QPoint(0, 1), QPoint(1, 2))
                              << "0.001\t0.965\n0.002\t0.9517\n";
    QTest::newRow("one column") << QRect(QPoint(0, 0), QPoint(0, 3)) << "0\n0.001\n0.002\n0.003\n";
    QTest::newRow("every data row") << QRect(QPoint(0, 0), QPoint(1, 3))
                                    << "0\t1\n0.001\t0.965\n0.002\t0.9517\n0.003\t0.9419\n";
}

void GridCopyTest::copiedBlock() {
    QFETCH(QRect, cells);
    QFETCH(QString, text);
    sweep("0", "0.003", "0.001");
    selectBlock(cells.top(), cells.left(), cells.bottom(), cells.right());
    QCOMPARE(copied(), text);
    // Copying leaves the grid as it was.
    QCOMPARE(gridreader::shownRows(grid()), 4);
    QCOMPARE(gridreader::gridTable(grid())->selectedCellCount(), cells.width() * cells.height());
}

void GridCopyTest::selectAllCopiesTheWholeTable() {
    sweep("0", "0.003", "0.001");
    grid()->setFocus();
    QTest::keyClick(grid(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(copied(), QStringLiteral("Ionic Strength\tActivity Coeff\n"
                                      "0\t1\n0.001\t0.965\n0.002\t0.9517\n0.003\t0.9419\n"));
}

void GridCopyTest::headerLeftOutAfterAnotherSelection() {
    sweep("0", "0.003", "0.001");
    grid()->setFocus();
    QTest::keyClick(grid(), Qt::Key_A, Qt::ControlModifier);
    selectBlock(0, 0, 3, 1);
    QCOMPARE(copied(), QStringLiteral("0\t1\n0.001\t0.965\n0.002\t0.9517\n0.003\t0.9419\n"));
    // Only the current cell: a click below the rows leaves nothing selected.
    gridreader::clickCell(grid(), 3, 0);
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      gridreader::shownCellRect(grid(), 3, 0).center() + QPoint(0, 40));
    QCOMPARE(gridreader::gridTable(grid())->selectedCellCount(), 0);
    QCOMPARE(copied(), QStringLiteral("0.003"));
}

void GridCopyTest::cutTable() {
    // No point at all: the table is cut to its one row, which the grid shows as an
    // ordinary row; a longer sweep after it keeps that row as a data row.
    sweep("1", "0", "0.1");
    grid()->setFocus();
    QTest::keyClick(grid(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(copied(), QStringLiteral("Ionic Strength\tActivity Coeff\n"));

    sweep("0", "0.002", "0.001");
    QTest::keyClick(grid(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(copied(),
             QStringLiteral("Ionic Strength\tActivity Coeff\n0\t1\n0.001\t0.965\n0.002\t0.9517\n"));
}

void GridCopyTest::bothFlavoursHoldTheText() {
    sweep("0", "0.001", "0.001");
    grid()->setFocus();
    QTest::keyClick(grid(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(grid(), Qt::Key_C, Qt::ControlModifier);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data != nullptr);
    const QByteArray text("Ionic Strength\tActivity Coeff\n0\t1\n0.001\t0.965\n");
    QCOMPARE(data->data(QStringLiteral("text/plain")), text);
    QCOMPARE(data->data(QStringLiteral("text/tab-separated-values")), text);
}

void GridCopyTest::contextMenuActions() {
    sweep("0", "0.001", "0.001");
    auto* copy = grid()->findChild<QAction*>(QStringLiteral("copyAction"));
    auto* selectAll = grid()->findChild<QAction*>(QStringLiteral("selectAllAction"));
    auto* plot = grid()->findChild<QAction*>(QStringLiteral("plotAction"));
    QVERIFY(copy != nullptr && selectAll != nullptr && plot != nullptr);
    QCOMPARE(copy->text(), QStringLiteral("&Copy"));
    QCOMPARE(selectAll->text(), QStringLiteral("Select &All"));
    QCOMPARE(plot->text(), QStringLiteral("&Plot…"));
    selectAll->trigger();
    copy->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("Ionic Strength\tActivity Coeff\n0\t1\n0.001\t0.965\n"));
}

// Select All of a sweep of 2 * 10^9 points: even its TABs and line feeds pass what
// a desktop clipboard takes, so Copy says so before forming a row.
void GridCopyTest::blockBeyondTheBoundIsRefusedAtOnce() {
    sweep("0", "200", "0.0000001");
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    grid()->setFocus();
    QTest::keyClick(grid(), Qt::Key_A, Qt::ControlModifier);
    bool progressShown = false;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        progressShown |=
            grid()->findChild<QProgressDialog*>(QStringLiteral("CopyProgress")) != nullptr;
    });
    watch.start(5);
    const SeenMessageBox box =
        runAndCloseMessageBox([&] { QTest::keyClick(grid(), Qt::Key_C, Qt::ControlModifier); });
    QVERIFY(box.shown);
    QCOMPARE(box.text, QStringLiteral("The selection is too large to copy: its text would be "
                                      "longer than the 2147483647 characters a desktop clipboard "
                                      "takes. Select fewer rows, or save the table with File › "
                                      "Save."));
    QVERIFY(!progressShown);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
}

// A copy of 4 * 10^7 rows lasts long enough to show its progress; its Cancel ends
// it without an error and leaves the clipboard as it was.
void GridCopyTest::cancelledCopyLeavesTheClipboard() {
    sweep("0", "4", "0.0000001");
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    grid()->setFocus();
    QTest::keyClick(grid(), Qt::Key_A, Qt::ControlModifier);
    const CancelledProgress seen = runAndCancelProgress(QStringLiteral("CopyProgress"), [&] {
        QTest::keyClick(grid(), Qt::Key_C, Qt::ControlModifier);
    });
    QCOMPARE(seen.caption, QStringLiteral("Copy"));
    QCOMPARE(seen.label, QStringLiteral("Copying the selection..."));
    QVERIFY(!seen.errorShown);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    QCOMPARE(gridreader::gridTable(grid())->selectedRowCount(), 40'000'001);
}

QTEST_MAIN(GridCopyTest)
#include "tst_gridcopy.moc"
