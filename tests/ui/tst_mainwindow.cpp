// SPDX-License-Identifier: GPL-3.0-or-later
// The main window through its real widgets: layout, focus, commands, errors,
// the results grid and File > Save.

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <memory>

#include "calc/commands.h"
#include "calc/number/errors.h"
#include "files/foldermemory.h"
#include "tests/ui/gridreader.h"
#include "tests/ui/messageboxwatcher.h"
#include "tests/ui/programwindows.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/resultsgrid.h"

using ionetta::ui::ResultsGrid;

namespace {

// The main window's controls as designed: kind, place and size in the client area,
// and caption or start-up text; typed here from the design and never taken from
// the program, so that a change on either side shows. A label is as wide as its
// caption, never narrower than designed.
struct DesignedControl {
    const char* name;
    const char* kind;
    QRect geometry;
    const char* text;
};

const DesignedControl designedControls[] = {
    {"Label3", "QLabel", {21, 24, 160, 13}, "Extended Debye-Huckel Equation"},
    {"Label5", "QLabel", {160, 43, 156, 13}, "A x z<2> x sqrt(Ionic_Strength)"},
    {"Label4",
     "QLabel",
     {21, 54, 334, 13},
     " - log(activit_coeff) = ---------------------------------------------------------"},
    {"Label6", "QLabel", {132, 63, 205, 13}, "1   +   10<8>ai x B x sqrt(Ionic_Strength) "},
    {"Label12", "QLabel", {150, 98, 19, 13}, "z = "},
    {"zvalue", "QLineEdit", {176, 95, 80, 21}, "1"},
    {"Param_A", "QLabel", {149, 125, 21, 13}, "A = "},
    {"ParamA", "QLineEdit", {176, 122, 80, 21}, "0.5092"},
    {"Label8", "QLabel", {150, 152, 20, 13}, "B = "},
    {"ParamB", "QLineEdit", {176, 149, 80, 21}, "0.3286"},
    {"Label1", "QLabel", {69, 179, 101, 13}, "Ionic Strength (M) = "},
    {"Ionic_Strength", "QLineEdit", {176, 176, 80, 21}, "0.1"},
    {"Label2", "QLabel", {85, 206, 85, 13}, "10<8> x a (M) = "},
    {"Radius", "QLineEdit", {176, 203, 80, 21}, "4.0"},
    {"Calculate", "QPushButton", {37, 240, 75, 25}, "Calculate"},
    {"Label13", "QLabel", {134, 245, 96, 13}, "activit_coefficient ="},
    {"activity_coeff", "QLineEdit", {236, 242, 80, 21}, "0"},
    {"Label7", "QLabel", {147, 279, 45, 13}, "I_min (M)"},
    {"Label9", "QLabel", {222, 279, 49, 13}, "I_max (M)"},
    {"Label10", "QLabel", {290, 279, 65, 13}, "I_interval (M)"},
    {"Button1", "QPushButton", {8, 296, 124, 25}, "Compute Multi-Values"},
    {"Imin", "QLineEdit", {147, 298, 50, 21}, "0.000"},
    {"Imax", "QLineEdit", {221, 298, 50, 21}, "1"},
    {"Iinterval", "QLineEdit", {290, 298, 50, 21}, "0.001"},
    {"Label11",
     "QLabel",
     {8, 332, 363, 13},
     "ionetta by the ionetta developers, ionetta@example.org, December 2026"},
    {"StringGrid1", "ionetta::ui::ResultsGrid", {384, 0, 266, 353}, ""},
};

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void window();
    void controls_data();
    void controls();
    void captionsFitTheirControls();
    void tabOrder();
    void enterRunsOnlyAFocusedButton();
    void menu();
    void calculate_data();
    void calculate();
    void sweepFillsTheGrid();
    void errorReport_data();
    void errorReport();
    void sweepErrorKeepsPartialTable();
    void millionCharacterFieldText();
    void gridHeaderWhenCutToOneRowAndBack();
    void currentCellFollowsShrinkingTable();
    void gridScrollBars();
    void save();
    void saveCancelled();
    void longSaveShowsProgressAndItsCancelKeepsTheFile();
    void aboutTwiceShowsOneWindow();
    void commaLocale();

private:
    TForm1& form() { return m_windows->form(); }
    template <typename Widget>
    Widget* control(const char* name) {
        auto* widget = form().findChild<Widget*>(QString::fromLatin1(name));
        if (widget == nullptr) {
            qFatal("no control %s", name);
        }
        return widget;
    }
    void type(const char* edit, const QString& text);
    void click(const char* button);
    QString cell(int column, int shownRow);
    QPoint currentCell();

    std::unique_ptr<ProgramWindows> m_windows;
};

void MainWindowTest::init() {
    // Each test starts in its own folder with no memory file.
    m_windows = std::make_unique<ProgramWindows>();
    form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form()));
}

void MainWindowTest::cleanup() {
    m_windows.reset();
}

void MainWindowTest::type(const char* edit, const QString& text) {
    auto* box = control<QLineEdit>(edit);
    box->setFocus(Qt::TabFocusReason);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

void MainWindowTest::click(const char* button) {
    QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
}

// Row 0 is the first row below the header row.
QString MainWindowTest::cell(int column, int shownRow) {
    return gridreader::shownText(form().StringGrid1, shownRow, column);
}

// The grid's current cell as the user sees it: its column, and its row counted from
// the table's top, the header row 0 while it is shown.
QPoint MainWindowTest::currentCell() {
    ResultsGrid* grid = form().StringGrid1;
    const int headerRows = gridreader::headerRow(grid).isEmpty() ? 0 : 1;
    return gridreader::currentCell(grid) + QPoint(0, headerRows);
}

void MainWindowTest::window() {
    QCOMPARE(form().windowTitle(), QStringLiteral("Activity Coeffs using Extended Debye-Huckel"));
    QCOMPARE(form().centralWidget()->size(), QSize(650, 353));
    QCOMPARE(form().centralWidget()->pos().y(), form().menuBar()->height());
    // The shown window as the window system has it: the client area below the menu bar.
    QCOMPARE(form().windowHandle()->size(), QSize(650, 353 + form().menuBar()->height()));
    QVERIFY(!form().windowIcon().isNull());
    QCOMPARE(form().font().pixelSize(), 11);
}

void MainWindowTest::controls_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");

    for (const DesignedControl& control : designedControls) {
        QTest::newRow(control.name) << QString::fromLatin1(control.kind) << control.geometry
                                    << QString::fromLatin1(control.text);
    }
}

void MainWindowTest::controls() {
    QFETCH(QString, kind);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    const QString name = QString::fromLatin1(QTest::currentDataTag());

    auto* widget = form().findChild<QWidget*>(name);
    QVERIFY(widget != nullptr);
    QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), kind);
    QCOMPARE(widget->accessibleName(), name);
    QCOMPARE(widget->parentWidget(), form().centralWidget());
    // The shown window as an accessible reader finds it on the screen, relative to
    // the client area; the same as the widget's own geometry.
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(!reader->state().invisible);
    const QPoint client =
        QAccessible::queryAccessibleInterface(form().centralWidget())->rect().topLeft();
    for (const QRect& shown : {widget->geometry(), reader->rect().translated(-client)}) {
        if (qobject_cast<QLabel*>(widget) != nullptr) {
            QCOMPARE(shown.topLeft(), geometry.topLeft());
            QCOMPARE(shown.height(), geometry.height());
            QVERIFY(shown.width() >= geometry.width());
        } else {
            QCOMPARE(shown, geometry);
        }
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        QCOMPARE(label->text(), text);
    }
    if (qobject_cast<QLineEdit*>(widget) != nullptr) {
        QCOMPARE(reader->text(QAccessible::Value), text);
    }
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        QCOMPARE(button->text(), text);
    }
}

void MainWindowTest::captionsFitTheirControls() {
    for (QLabel* label : form().centralWidget()->findChildren<QLabel*>()) {
        QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
                 qPrintable(label->objectName()));
    }
    for (QPushButton* button : form().centralWidget()->findChildren<QPushButton*>()) {
        QVERIFY2(
            button->sizeHint().width() <= button->width() ||
                button->fontMetrics().horizontalAdvance(button->text()) + 12 <= button->width(),
            qPrintable(button->objectName()));
    }
    QCOMPARE(control<QLabel>("Label11")->palette().color(QPalette::WindowText), QColor(0, 0, 255));
}

void MainWindowTest::tabOrder() {
    const QStringList order = {"Ionic_Strength", "Radius",      "Calculate", "ParamA",
                               "ParamB",         "StringGrid1", "Button1",   "Imin",
                               "Imax",           "Iinterval",   "zvalue",    "activity_coeff"};
    QCOMPARE(QApplication::focusWidget()->objectName(), order.first());
    QCOMPARE(control<QLineEdit>("Ionic_Strength")->selectedText(), QStringLiteral("0.1"));

    for (qsizetype i = 1; i <= order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), order[i % order.size()]);
    }
    for (qsizetype i = order.size() - 1; i >= 0; --i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), order[i]);
    }
    // An edit box entered by keyboard has its whole text selected.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(control<QLineEdit>("Radius")->selectedText(), QStringLiteral("4.0"));
}

void MainWindowTest::enterRunsOnlyAFocusedButton() {
    type("Ionic_Strength", QStringLiteral("0"));
    QTest::keyClick(control<QLineEdit>("Ionic_Strength"), Qt::Key_Return);
    QTest::keyClick(control<QLineEdit>("Ionic_Strength"), Qt::Key_Escape);
    QCOMPARE(control<QLineEdit>("activity_coeff")->text(), QStringLiteral("0"));

    control<QPushButton>("Calculate")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(control<QPushButton>("Calculate"), Qt::Key_Return);
    QCOMPARE(control<QLineEdit>("activity_coeff")->text(), QStringLiteral("1"));

    control<QPushButton>("Button1")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(control<QPushButton>("Button1"), Qt::Key_Space);
    QCOMPARE(gridreader::shownRows(form().StringGrid1), 1001);
}

void MainWindowTest::menu() {
    QMenuBar* bar = form().menuBar();
    QCOMPARE(bar->objectName(), QStringLiteral("MainMenu1"));
    const QList<QAction*> top = bar->actions();
    QCOMPARE(top.size(), 3);
    QCOMPARE(top[0]->text(), QStringLiteral("&File"));
    QCOMPARE(top[1]->text(), QStringLiteral("&About"));
    QCOMPARE(top[2]->text(), QStringLiteral("&References"));
    QVERIFY(top[1]->menu() == nullptr);
    QVERIFY(top[2]->menu() == nullptr);
    const QList<QAction*> file = top[0]->menu()->actions();
    QCOMPARE(file.size(), 2);
    QCOMPARE(file[0]->text(), QStringLiteral("&Save"));
    QCOMPARE(file[1]->text(), QStringLiteral("&Exit"));
    for (QAction* action : top + file) {
        QVERIFY(action->shortcut().isEmpty());
    }
}

void MainWindowTest::calculate_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("start-up texts") << "zvalue"
                                    << "1"
                                    << "0.7696";
    QTest::newRow("zero ionic strength") << "Ionic_Strength"
                                         << "0"
                                         << "1";
    QTest::newRow("z = 2") << "zvalue"
                           << "2"
                           << "0.3508";
    QTest::newRow("z = -2") << "zvalue"
                            << "-2"
                            << "0.3508";
    QTest::newRow("blanks around") << "ParamA"
                                   << "  0.5092  "
                                   << "0.7696";
}

void MainWindowTest::calculate() {
    QFETCH(QString, edit);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    type(edit.toLatin1().constData(), text);
    click("Calculate");
    QCOMPARE(control<QLineEdit>("activity_coeff")->text(), expected);
    click("Calculate");
    QCOMPARE(control<QLineEdit>("activity_coeff")->text(), expected);
}

void MainWindowTest::sweepFillsTheGrid() {
    click("Button1");
    ResultsGrid* grid = form().StringGrid1;
    QCOMPARE(gridreader::shownRows(grid), 1001);
    QCOMPARE(gridreader::headerRow(grid),
             QStringList({QStringLiteral("Ionic Strength"), QStringLiteral("Activity Coeff")}));
    const struct {
        int row;
        const char* ionicStrength;
        const char* coefficient;
    } rows[] = {{1, "0", "1"},          {2, "0.001", "0.965"},  {3, "0.002", "0.9517"},
                {4, "0.003", "0.9419"}, {101, "0.1", "0.7696"}, {1001, "1", "0.6025"}};
    for (const auto& row : rows) {
        QCOMPARE(cell(0, row.row - 1), QString::fromLatin1(row.ionicStrength));
        QCOMPARE(cell(1, row.row - 1), QString::fromLatin1(row.coefficient));
    }
    QCOMPARE(control<QLineEdit>("activity_coeff")->text(), QStringLiteral("0"));
}

void MainWindowTest::errorReport_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("restore");
    QTest::addColumn<bool>("takesFocus");  // the box closed, the unreadable field has it

    QTest::newRow("ParamA not a number") << "ParamA"
                                         << "abc"
                                         << "Calculate"
                                         << "'abc' is not a valid number."
                                         << "0.5092" << true;
    QTest::newRow("negative ionic strength") << "Ionic_Strength"
                                             << "-0.1"
                                             << "Calculate"
                                             << "Invalid floating-point operation."
                                             << "0.1" << false;
    QTest::newRow("number beyond a double") << "Radius"
                                            << "1e400"
                                            << "Calculate"
                                            << "Floating-point overflow."
                                            << "4.0" << false;
    QTest::newRow("zero interval") << "Iinterval"
                                   << "0"
                                   << "Button1"
                                   << "Floating-point division by zero."
                                   << "0.001" << false;
    QTest::newRow("empty Imin") << "Imin"
                                << ""
                                << "Button1"
                                << "'' is not a valid number."
                                << "0.000" << true;
}

void MainWindowTest::errorReport() {
    QFETCH(QString, edit);
    QFETCH(QString, text);
    QFETCH(QString, button);
    QFETCH(QString, message);
    QFETCH(QString, restore);
    QFETCH(bool, takesFocus);
    type(edit.toLatin1().constData(), text);
    auto* field = control<QLineEdit>(edit.toLatin1().constData());
    auto* pressed = control<QPushButton>(button.toLatin1().constData());
    pressed->setFocus();

    const SeenMessageBox box = runAndCloseMessageBox([&] { click(button.toLatin1().constData()); });
    QVERIFY(box.shown);
    QCOMPARE(box.caption, QStringLiteral("ionetta"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(box.modality, Qt::ApplicationModal);
    QCOMPARE(box.text, message);
    if (takesFocus) {
        QCOMPARE(form().focusWidget(), field);
        QCOMPARE(field->selectedText(), text);
    } else {
        QCOMPARE(form().focusWidget(), pressed);
    }

    // The window goes on: nothing changed, and the next command works.
    QCOMPARE(control<QLineEdit>("activity_coeff")->text(), QStringLiteral("0"));
    QCOMPARE(gridreader::shownRows(form().StringGrid1), 4);
    QCOMPARE(field->text(), text);
    type(edit.toLatin1().constData(), restore);
    type("Ionic_Strength", QStringLiteral("0"));
    click("Calculate");
    QCOMPARE(control<QLineEdit>("activity_coeff")->text(), QStringLiteral("1"));
}

void MainWindowTest::millionCharacterFieldText() {
    const QString digits(1'000'000, QLatin1Char('9'));
    control<QLineEdit>("ParamA")->setText(digits);
    QCOMPARE(control<QLineEdit>("ParamA")->text().size(), digits.size());

    const SeenMessageBox box = runAndCloseMessageBox([&] { click("Calculate"); });
    QVERIFY(box.shown);
    // The error box quotes such a text shortened in the middle, so it stays readable.
    QVERIFY2(box.text.size() < 300, qPrintable(box.text.left(300)));
    QVERIFY(box.text.startsWith(QStringLiteral("'9999")));
    QVERIFY(box.text.contains(QStringLiteral("1000000")));
    QCOMPARE(control<QLineEdit>("ParamA")->text(), digits);
    QCOMPARE(control<QLineEdit>("activity_coeff")->text(), QStringLiteral("0"));
}

void MainWindowTest::sweepErrorKeepsPartialTable() {
    // A sweep from -0.5 fails at its first row: the new row count and header stay.
    type("Imin", QStringLiteral("-0.5"));
    const SeenMessageBox box = runAndCloseMessageBox([&] { click("Button1"); });
    QVERIFY(box.shown);
    QCOMPARE(gridreader::shownRows(form().StringGrid1), 1501);
    QCOMPARE(gridreader::headerRow(form().StringGrid1).value(0), QStringLiteral("Ionic Strength"));
    QCOMPARE(cell(0, 0), QString());
}

void MainWindowTest::gridHeaderWhenCutToOneRowAndBack() {
    ResultsGrid* grid = form().StringGrid1;
    QCOMPARE(currentCell(), QPoint(0, 1));
    QCOMPARE(gridreader::headerRow(grid).size(), 2);

    type("Imin", QStringLiteral("1"));
    type("Imax", QStringLiteral("0"));
    type("Iinterval", QStringLiteral("0.1"));
    click("Button1");
    // Cut to one row: row 0 is an ordinary row now, and the current cell moves to it.
    QCOMPARE(gridreader::headerRow(grid), QStringList());
    QCOMPARE(gridreader::shownRows(grid), 1);
    QCOMPARE(cell(0, 0), QStringLiteral("Ionic Strength"));
    QCOMPARE(cell(1, 0), QStringLiteral("Activity Coeff"));
    QCOMPARE(currentCell(), QPoint(0, 0));

    // It stays an ordinary row when the table grows again.
    type("Imin", QStringLiteral("0.000"));
    type("Imax", QStringLiteral("1"));
    type("Iinterval", QStringLiteral("0.001"));
    click("Button1");
    QCOMPARE(gridreader::headerRow(grid), QStringList());
    QCOMPARE(gridreader::shownRows(grid), 1002);
    QCOMPARE(cell(0, 0), QStringLiteral("Ionic Strength"));
    QCOMPARE(cell(1, 1001), QStringLiteral("0.6025"));
}

void MainWindowTest::currentCellFollowsShrinkingTable() {
    ResultsGrid* grid = form().StringGrid1;
    click("Button1");
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(currentCell(), QPoint(1, 1001));

    // Shrinking below the current cell moves it up to the new last row.
    type("Imax", QStringLiteral("0.01"));
    click("Button1");
    QCOMPARE(currentCell(), QPoint(1, 11));

    // Growing leaves it where it is.
    type("Imax", QStringLiteral("1"));
    click("Button1");
    QCOMPARE(currentCell(), QPoint(1, 11));
}

void MainWindowTest::gridScrollBars() {
    ResultsGrid* grid = form().StringGrid1;
    QVERIFY(!grid->verticalScrollBar()->isVisible());

    // Twenty rows fit the grid, the twenty-first brings the vertical scroll bar.
    type("Imax", QStringLiteral("0.018"));
    click("Button1");
    QCOMPARE(gridreader::shownRows(grid), 19);
    QCoreApplication::processEvents();
    QVERIFY(!grid->verticalScrollBar()->isVisible());
    type("Imax", QStringLiteral("0.019"));
    click("Button1");
    QCOMPARE(gridreader::shownRows(grid), 20);
    QTRY_VERIFY(grid->verticalScrollBar()->isVisible());
    QVERIFY(!grid->horizontalScrollBar()->isVisible());
}

void MainWindowTest::save() {
    const QString path = QDir(m_windows->folder()).filePath(QStringLiteral("run1.txt"));
    auto* dialog = form().findChild<QFileDialog*>(QStringLiteral("SaveDialog1"));
    QVERIFY(dialog != nullptr);
    QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
    QVERIFY(dialog->testOption(QFileDialog::DontConfirmOverwrite));

    click("Button1");
    QString openedIn;
    QTimer::singleShot(0, dialog, [&] {
        openedIn = dialog->directory().absolutePath();
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept();
    });
    form().Save1->trigger();
    QCOMPARE(openedIn, m_windows->folder());

    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = saved.readAll().split('\n');
    QCOMPARE(lines.size(), 1009 + 1);
    QCOMPARE(lines[0], QByteArray("Z value = 1\r"));
    QCOMPARE(lines[3], QByteArray("Radius = 4.0    10<8>xa \r"));
    QCOMPARE(lines[4], QByteArray("min, max, interval = 0.000, 1, 0.001\r"));
    QCOMPARE(lines[7], QByteArray("Ionic Strength\tActivity Coeff\r"));
    QCOMPARE(lines[1008], QByteArray("1\t0.6025\r"));

    // The next save's dialog holds the path just confirmed.
    QString offered;
    QTimer::singleShot(0, dialog, [&] {
        offered = dialog->selectedFiles().value(0);
        dialog->reject();
    });
    form().Save1->trigger();
    QCOMPARE(QFileInfo(offered).absoluteFilePath(), QFileInfo(path).absoluteFilePath());
}

void MainWindowTest::saveCancelled() {
    auto* dialog = form().findChild<QFileDialog*>(QStringLiteral("SaveDialog1"));
    QTimer::singleShot(0, dialog, [&] { dialog->reject(); });
    form().Save1->trigger();
    QCOMPARE(QDir(m_windows->folder()).entryList(QDir::Files), QStringList());
    QCOMPARE(QDir::currentPath(), m_windows->folder());
}

// A save of 10^8 rows is still forming its rows when its progress shows, however
// quick the machine (a Cancel that comes once every row is written, while the file
// is flushed, is too late to stop it); the Cancel ends it without an error, the
// earlier file as it was and nothing beside it.
void MainWindowTest::longSaveShowsProgressAndItsCancelKeepsTheFile() {
    const QString path = QDir(m_windows->folder()).filePath(QStringLiteral("run1.txt"));
    {
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("the earlier results\r\n");
    }
    type("Imin", QStringLiteral("0"));
    type("Imax", QStringLiteral("1"));
    type("Iinterval", QStringLiteral("0.00000001"));
    click("Button1");
    auto* dialog = form().findChild<QFileDialog*>(QStringLiteral("SaveDialog1"));
    QTimer::singleShot(0, dialog, [&] {
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept();
    });
    const CancelledProgress seen =
        runAndCancelProgress(QStringLiteral("SaveProgress"), [&] { form().Save1->trigger(); });
    QCOMPARE(seen.caption, QStringLiteral("Save"));
    QCOMPARE(seen.label, QStringLiteral("Saving the table..."));
    QVERIFY(!seen.errorShown);
    QFile earlier(path);
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    QCOMPARE(earlier.readAll(), QByteArray("the earlier results\r\n"));
    QCOMPARE(
        QDir(m_windows->folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        (QStringList{QStringLiteral("dirinfo"), QStringLiteral("run1.txt")}));
}

void MainWindowTest::aboutTwiceShowsOneWindow() {
    form().About1->trigger();
    form().About1->trigger();
    QVERIFY(Form2->isVisible());
    int shown = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        shown += qobject_cast<TForm2*>(window) != nullptr && window->isVisible() ? 1 : 0;
    }
    QCOMPARE(shown, 1);
    QVERIFY(form().isVisible());
}

void MainWindowTest::commaLocale() {
    if (!qEnvironmentVariable("LC_NUMERIC").startsWith(QLatin1String("de_"))) {
        QSKIP("runs under LC_NUMERIC=de_DE.UTF-8");
    }
    // The start-up texts are written with the comma, so both buttons work at once.
    const std::pair<const char*, const char*> startupTexts[] = {
        {"zvalue", "1"},   {"ParamA", "0,5092"},      {"ParamB", "0,3286"},
        {"Radius", "4,0"}, {"Ionic_Strength", "0,1"}, {"Imin", "0,000"},
        {"Imax", "1"},     {"Iinterval", "0,001"},    {"activity_coeff", "0"},
    };
    for (const auto& [name, text] : startupTexts) {
        QCOMPARE(control<QLineEdit>(name)->text(), QString::fromLatin1(text));
    }
    click("Calculate");
    QCOMPARE(control<QLineEdit>("activity_coeff")->text(), QStringLiteral("0,7696"));
    click("Button1");
    QCOMPARE(gridreader::shownRows(form().StringGrid1), 1001);
    QCOMPARE(cell(0, 1), QStringLiteral("0,001"));
    QCOMPARE(cell(1, 1000), QStringLiteral("0,6025"));

    // A full stop is no separator here: the error takes the user to the field.
    type("ParamB", QStringLiteral("0.3286"));
    const SeenMessageBox box = runAndCloseMessageBox([&] { click("Calculate"); });
    QCOMPARE(box.text, QStringLiteral("'0.3286' is not a valid number."));
    QCOMPARE(form().focusWidget(), control<QLineEdit>("ParamB"));
    QCOMPARE(control<QLineEdit>("ParamB")->selectedText(), QStringLiteral("0.3286"));
}

QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
