// SPDX-License-Identifier: GPL-3.0-or-later
// The Solution window, opened from Ionic_Strength's context menu as a person would:
// a composition typed, its ionic strength and γ read, the ionic strength used and
// then Calculate pressed.

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QBrush>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "tests/ui/programwindows.h"
#include "ui/Unit1.h"

class SolutionWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void typeReadUseThenCalculate();
    void equationsAndRangeNotes_data();
    void equationsAndRangeNotes();
    void errorsShowInTheWindow();
    void compositionErrorsSelectTheirTerm();
    void everyUnitTextFollowsTheEquation_data();
    void everyUnitTextFollowsTheEquation();
    void pitzerShowsPhiAndWaterActivityAtTheTemperature();
    void completesFormulas();
    void copyGivesTheTabSeparatedResult();
    void oneWindowEscapeCloses();
    void temperatureBoxSaysWhatTheOtherEquationsUse();
    void seawaterByPitzerShowsWhole();
    void pitzerCompletesOnlyItsSalts();
    void saveWritesWhatCopyTakes();
    void mineralsTableMarksTheSupersaturated();
    void mineralWindowsFollowTheComposition();
    void scaleIsTheCompositionsWhateverTheEquation();
    void plotDrawsEveryEquationOverTheMeasurements();

private:
    QWidget* openPitzerSolution(const QString& composition);
    // Right-clicks the window at `at` (in `widget`) and chooses the item `text`.
    void chooseFromContextMenu(QWidget* widget, QPoint at, const QString& text);
    // Saves a grab of `window` where IONETTA_SCREENSHOTS names a folder, for a person
    // to look at; the tests do not read it.
    static void keepScreenshot(QWidget* window, const QString& name);
    TForm1& form() { return m_windows->form(); }
    QWidget* openSolution();
    template <typename Widget>
    Widget* child(QWidget* window, const char* name) {
        auto* widget = window->findChild<Widget*>(QString::fromLatin1(name));
        if (widget == nullptr) {
            qFatal("no %s", name);
        }
        return widget;
    }
    void typeComposition(QWidget* window, const QString& text) {
        QLineEdit* box = child<QLineEdit>(window, "composition");
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        // The test's key table knows Latin-1 alone; any other character is typed as a
        // key press that carries its text, as an input method sends it.
        for (const QChar c : text) {
            if (c.unicode() < 0x100) {
                QTest::keyClick(box, c.toLatin1());
            } else {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QApplication::sendEvent(box, &press);
            }
        }
    }
    static QString cell(QTableWidget* table, int row, int column) {
        QTableWidgetItem* item = table->item(row, column);
        return item == nullptr ? QString() : item->text();
    }

    std::unique_ptr<ProgramWindows> m_windows;
};

void SolutionWindowTest::init() {
    m_windows = std::make_unique<ProgramWindows>();
    form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form()));
}

void SolutionWindowTest::cleanup() {
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
    }
    m_windows.reset();
}

// Right-clicks Ionic_Strength and chooses "From a solution…".
QWidget* SolutionWindowTest::openSolution() {
    QLineEdit* box = form().Ionic_Strength;
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), box->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(box, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) {
        qFatal("no context menu for Ionic_Strength");
    }
    QAction* entry = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text() == QStringLiteral("From a solution…")) {
            entry = action;
        }
    }
    if (entry == nullptr) {
        qFatal("no entry From a solution…");
    }
    entry->trigger();
    menu->close();
    auto* window = form().findChild<QWidget*>(QStringLiteral("SolutionWindow"));
    if (window == nullptr || !window->isVisible()) {
        qFatal("the Solution window is not shown");
    }
    return window;
}

void SolutionWindowTest::typeReadUseThenCalculate() {
    QWidget* window = openSolution();
    QCOMPARE(window->windowTitle(), QStringLiteral("Solution"));
    QCOMPARE(window->parentWidget(), &form());
    typeComposition(window, QStringLiteral("0.01 CaCl2 + 0.005 Na2SO4"));
    QCOMPARE(child<QLineEdit>(window, "ionicStrength")->text(), QStringLiteral("0.04500000"));
    auto* ions = child<QTableWidget>(window, "ions");
    QCOMPARE(ions->rowCount(), 4);
    QCOMPARE(cell(ions, 0, 0), QStringLiteral("Ca+2"));
    QCOMPARE(cell(ions, 0, 3), QStringLiteral("6.0"));
    QCOMPARE(cell(ions, 0, 5), QStringLiteral("0.4958"));
    auto* salts = child<QTableWidget>(window, "salts");
    QCOMPARE(salts->rowCount(), 2);
    QCOMPARE(cell(salts, 0, 0), QStringLiteral("CaCl2"));
    QCOMPARE(cell(salts, 0, 1), QStringLiteral("0.6901"));

    // The ionic strength goes to the main window as typed; Calculate for calcium
    // then gives the window's γ.
    QTest::mouseClick(child<QPushButton>(window, "useButton"), Qt::LeftButton);
    QCOMPARE(form().Ionic_Strength->text(), QStringLiteral("0.04500000"));
    form().Ionic_Strength->undo();
    QCOMPARE(form().Ionic_Strength->text(), QStringLiteral("0.1"));
    form().Ionic_Strength->redo();
    for (const auto& [box, text] : {std::pair{form().zvalue, QStringLiteral("2")},
                                    std::pair{form().Radius, QStringLiteral("6.0")}}) {
        box->selectAll();
        // The test's key table knows Latin-1 alone; any other character is typed as a
        // key press that carries its text, as an input method sends it.
        for (const QChar c : text) {
            if (c.unicode() < 0x100) {
                QTest::keyClick(box, c.toLatin1());
            } else {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QApplication::sendEvent(box, &press);
            }
        }
    }
    QTest::mouseClick(form().Calculate, Qt::LeftButton);
    QCOMPARE(form().activity_coeff->text(), cell(ions, 0, 5));
}

void SolutionWindowTest::equationsAndRangeNotes_data() {
    QTest::addColumn<QString>("equation");
    QTest::addColumn<QString>("gamma");
    QTest::addColumn<QString>("size");
    QTest::addColumn<bool>("beyondRange");
    // 0.2 mol/L NaCl: I = 0.2, Na+ first.
    QTest::newRow("edh") << "extended Debye-Huckel equation"
                         << "0.7188"
                         << "4.0" << true;
    QTest::newRow("limiting") << "Debye-Huckel limiting law"
                              << "0.5919"
                              << "" << true;
    QTest::newRow("davies") << "Davies equation"
                            << "0.7468"
                            << "" << false;
    QTest::newRow("truesdell-jones") << "Truesdell-Jones equation"
                                     << "0.744"
                                     << "4" << false;
}

void SolutionWindowTest::equationsAndRangeNotes() {
    QFETCH(QString, equation);
    QWidget* window = openSolution();
    auto* choice = child<QComboBox>(window, "equation");
    choice->setCurrentIndex(choice->findText(equation));
    typeComposition(window, QStringLiteral("0.2 NaCl"));
    QFETCH(QString, gamma);
    QFETCH(QString, size);
    QFETCH(bool, beyondRange);
    auto* ions = child<QTableWidget>(window, "ions");
    QCOMPARE(cell(ions, 0, 0), QStringLiteral("Na+"));
    QCOMPARE(cell(ions, 0, 3), size);
    QCOMPARE(cell(ions, 0, 5), gamma);
    const QString notes = child<QLabel>(window, "notes")->text();
    QVERIFY2(notes.startsWith(equation), qPrintable(notes));
    QCOMPARE(notes.contains(QStringLiteral("beyond the usual range")), beyondRange);
}

void SolutionWindowTest::errorsShowInTheWindow() {
    QWidget* window = openSolution();
    typeComposition(window, QStringLiteral("0.01 NaCl 0.01 Xyz"));
    const QString notes = child<QLabel>(window, "notes")->text();
    QVERIFY2(notes.startsWith(QStringLiteral("the term '0.01 Xyz': 'Xyz' is no ion")),
             qPrintable(notes));
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(!child<QPushButton>(window, "useButton")->isEnabled());
    QCOMPARE(child<QTableWidget>(window, "ions")->rowCount(), 0);
    QVERIFY(child<QLineEdit>(window, "ionicStrength")->text().isEmpty());
    // An A the main window cannot read is named too.
    form().ParamA->setText(QStringLiteral("abc"));
    typeComposition(window, QStringLiteral("0.01 NaCl"));
    QCOMPARE(child<QLabel>(window, "notes")->text(),
             QStringLiteral("'abc' is not a valid number."));
}

// A composition error selects the term it names where a selection takes no key being
// typed: on Return, and when the error comes from the equation chosen. The middle
// dot is one character of the box and two bytes of the core's text.
void SolutionWindowTest::compositionErrorsSelectTheirTerm() {
    QWidget* window = openSolution();
    auto* box = child<QLineEdit>(window, "composition");
    typeComposition(window, QStringLiteral("0.01 NaCl 0.01 Xyz"));
    QCOMPARE(box->text(), QStringLiteral("0.01 NaCl 0.01 Xyz"));
    QVERIFY(!box->hasSelectedText());
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(box->selectedText(), QStringLiteral("0.01 Xyz"));
    QCOMPARE(box->selectionStart(), 10);

    typeComposition(window, QStringLiteral("0.01 KCl\u00b7MgCl2\u00b76H2O 0.02 RbCl"));
    QCOMPARE(box->text(), QStringLiteral("0.01 KCl\u00b7MgCl2\u00b76H2O 0.02 RbCl"));
    QVERIFY(!box->hasSelectedText());
    auto* choice = child<QComboBox>(window, "equation");
    choice->setCurrentIndex(choice->findText(QStringLiteral("Truesdell-Jones equation")));
    const QString notes = child<QLabel>(window, "notes")->text();
    QVERIFY2(notes.contains(QStringLiteral("Rb+ (rubidium)")), qPrintable(notes));
    QCOMPARE(box->selectedText(), QStringLiteral("0.02 RbCl"));
    QCOMPARE(box->selectionStart(), 20);

    // A character that is no part of a formula is selected alone, after a dot
    // operator read as the middle dot.
    choice->setCurrentIndex(choice->findText(QStringLiteral("extended Debye-Huckel equation")));
    typeComposition(window, QStringLiteral("0.01 KCl\u22c5MgCl2 0.01 Na\u2603Cl"));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(box->selectedText(), QStringLiteral("\u2603"));
    QCOMPARE(box->selectionStart(), 22);
    QVERIFY2(child<QLabel>(window, "notes")->text().contains(QStringLiteral("at character 23")),
             qPrintable(child<QLabel>(window, "notes")->text()));
}

void SolutionWindowTest::everyUnitTextFollowsTheEquation_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("equation");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("otherUnit");
    QTest::addColumn<QString>("rangeEnd");
    QTest::newRow("to Pitzer") << "extended Debye-Huckel equation"
                               << "Pitzer (mol/kg)"
                               << "mol/kg"
                               << "mol/L"
                               << "about 6 mol/kg";
    QTest::newRow("back from Pitzer") << "Pitzer (mol/kg)"
                                      << "extended Debye-Huckel equation"
                                      << "mol/L"
                                      << "mol/kg"
                                      << "about 0.1 mol/L";
}

// The equation is changed after a composition was typed: the label, the column
// title, the help, an error and the range note all say the new unit.
void SolutionWindowTest::everyUnitTextFollowsTheEquation() {
    QFETCH(QString, from);
    QFETCH(QString, equation);
    QFETCH(QString, unit);
    QFETCH(QString, otherUnit);
    QFETCH(QString, rangeEnd);
    const bool pitzer = unit == QStringLiteral("mol/kg");
    QWidget* window = openSolution();
    auto* choice = child<QComboBox>(window, "equation");
    choice->setCurrentIndex(choice->findText(from));
    QVERIFY(choice->currentIndex() >= 0);
    typeComposition(window, QStringLiteral("7 NaCl"));
    choice->setCurrentIndex(choice->findText(equation));
    QVERIFY(choice->currentIndex() >= 0);

    QCOMPARE(child<QLabel>(window, "ionicStrengthLabel")->text(),
             QStringLiteral("Ionic strength (%1):").arg(unit));
    QCOMPARE(child<QTableWidget>(window, "ions")->horizontalHeaderItem(2)->text(), unit);
    // The composition's help names the scale it is typed on, whatever the equation.
    const QString help = child<QLineEdit>(window, "composition")->toolTip();
    QVERIFY2(help.contains(QStringLiteral(" in mol/L,")), qPrintable(help));
    const QString notes = child<QLabel>(window, "notes")->text();
    QVERIFY2(notes.contains(QStringLiteral("beyond the usual range")) && notes.contains(rangeEnd),
             qPrintable(notes));
    // The heading says which scale was typed; the results' notes name only the equation's.
    const QString rangeNote = notes.split(QLatin1Char('\n')).value(1);
    QVERIFY2(rangeNote.contains(QStringLiteral("beyond the usual range")), qPrintable(notes));
    QVERIFY2(!rangeNote.contains(otherUnit), qPrintable(notes));

    // Only Pitzer's equations read the temperature and give phi and a_w; only there
    // is the ionic strength Use puts into the main window in another unit.
    auto* temperature = child<QLineEdit>(window, "temperature");
    QCOMPARE(temperature->isEnabled(), pitzer);
    QVERIFY(temperature->toolTip().contains(QStringLiteral("Pitzer")));
    QCOMPARE(child<QLineEdit>(window, "osmoticCoefficient")->isVisibleTo(window), pitzer);
    QCOMPARE(child<QLineEdit>(window, "waterActivity")->isVisibleTo(window), pitzer);
    auto* useNote = child<QLabel>(window, "useNote");
    QCOMPARE(useNote->isVisibleTo(window), pitzer);
    if (pitzer) {
        QVERIFY2(useNote->text().contains(QStringLiteral("mol/kg")) &&
                     useNote->text().contains(QStringLiteral("mol/L")),
                 qPrintable(useNote->text()));
    }

    typeComposition(window, QStringLiteral("NaCl"));
    // A term is read on the scale chosen beside the composition, whatever the equation.
    QCOMPARE(child<QLabel>(window, "notes")->text(),
             QStringLiteral("the term 'NaCl': a term begins with its concentration in mol/L."));
}

// 3 mol/kg NaCl with 1 mol/kg CaCl2, the brine of a geochemist, at 25 and 60 degrees,
// as ionetta-cli --model pitzer [--temperature 60] solution gives it.
void SolutionWindowTest::pitzerShowsPhiAndWaterActivityAtTheTemperature() {
    QWidget* window = openSolution();
    auto* choice = child<QComboBox>(window, "equation");
    auto* scale = child<QComboBox>(window, "scale");
    scale->setCurrentIndex(scale->findText(QStringLiteral("mol/kg of water")));
    choice->setCurrentIndex(choice->findText(QStringLiteral("Pitzer (mol/kg)")));
    typeComposition(window, QStringLiteral("3 NaCl 1 CaCl2"));
    auto* temperature = child<QLineEdit>(window, "temperature");
    QCOMPARE(temperature->text(), QStringLiteral("25"));
    auto* ions = child<QTableWidget>(window, "ions");
    QCOMPARE(child<QLineEdit>(window, "ionicStrength")->text(), QStringLiteral("6.00000000"));
    QCOMPARE(child<QLineEdit>(window, "osmoticCoefficient")->text(), QStringLiteral("1.3150"));
    QCOMPARE(child<QLineEdit>(window, "waterActivity")->text(), QStringLiteral("0.8080"));
    QCOMPARE(cell(ions, 0, 0), QStringLiteral("Na+"));
    QCOMPARE(cell(ions, 0, 5), QStringLiteral("0.7749"));
    QTest::mouseClick(child<QPushButton>(window, "copyButton"), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral(
                 "# Pitzer equations (pitzer); 25 degrees Celsius, A-phi 0.39145; parameters of "
                 "pitzer.dat of PHREEQC (U.S. Geological Survey), Harvie-Moller-Weare form; "
                 "concentrations in mol/kg of water, as typed\n"
                 "# composition: 3 NaCl 1 CaCl2\n"
                 "ionic strength\t6.00000000\n"
                 "density\t1.17684\n"
                 "osmotic coefficient\t1.3150\n"
                 "water activity\t0.8080\n"
                 "ion\tz\tmol/kg\tsize\tb\tgamma\tlog10 gamma\n"
                 "Na+\t1\t3.00000000\t\t\t0.7749\t-0.1108\n"
                 "Cl-\t-1\t5.00000000\t\t\t1.209\t0.0824\n"
                 "Ca+2\t2\t1.00000000\t\t\t0.5187\t-0.2851\n"
                 "salt\tmean gamma\n"
                 "NaCl\t0.9679\n"
                 "CaCl2\t0.9119\n"));

    temperature->setFocus(Qt::TabFocusReason);
    temperature->selectAll();
    QTest::keyClicks(temperature, QStringLiteral("60"));
    QCOMPARE(child<QLineEdit>(window, "osmoticCoefficient")->text(), QStringLiteral("1.2910"));
    QCOMPARE(child<QLineEdit>(window, "waterActivity")->text(), QStringLiteral("0.8111"));
    QCOMPARE(cell(ions, 0, 5), QStringLiteral("0.7857"));
    QVERIFY(child<QLabel>(window, "notes")->text().contains(QStringLiteral("60")));

    // The main window reads mol/L: the molal ionic strength goes to it times the kg
    // of water a litre holds, rho / (1 + sum m M), with 3 NaCl and 1 CaCl2 to each kg
    // of water (the molar masses of Laliberte's table, 58.45 and 110.99 g/mol), at the
    // density of 60 degrees.
    const double density = child<QLineEdit>(window, "density")->text().toDouble();
    QVERIFY(density > 1.1 && density < 1.17684);
    QTest::mouseClick(child<QPushButton>(window, "useButton"), Qt::LeftButton);
    const double molar = 6 * density / (1 + (3 * 58.45 + 110.99) / 1000);
    QVERIFY2(std::abs(form().Ionic_Strength->text().toDouble() / molar - 1) < 1e-5,
             qPrintable(form().Ionic_Strength->text()));

    // A temperature writes a digit of its value.
    temperature->selectAll();
    QTest::keyClicks(temperature, QStringLiteral("."));
    QCOMPARE(child<QLabel>(window, "notes")->text(), QStringLiteral("'.' is not a valid number."));

    temperature->selectAll();
    QTest::keyClicks(temperature, QStringLiteral("150"));
    QCOMPARE(
        child<QLabel>(window, "notes")->text(),
        QStringLiteral(
            "'150' is outside 0 to 100 degrees Celsius, where the Pitzer parameters are known."));
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(ions->rowCount(), 0);
    QVERIFY(child<QLineEdit>(window, "osmoticCoefficient")->text().isEmpty());
    QVERIFY(!child<QPushButton>(window, "useButton")->isEnabled());
}

void SolutionWindowTest::completesFormulas() {
    QWidget* window = openSolution();
    typeComposition(window, QStringLiteral("0.01 Ca(NO"));
    auto* completer = window->findChild<QCompleter*>();
    QVERIFY(completer != nullptr);
    QVERIFY(completer->popup()->isVisible());
    QCOMPARE(completer->currentCompletion(), QStringLiteral("Ca(NO2)2"));
    QAbstractItemView* popup = completer->popup();
    popup->setCurrentIndex(completer->completionModel()->index(1, 0));
    QTest::keyClick(popup, Qt::Key_Return);
    QCOMPARE(child<QLineEdit>(window, "composition")->text(), QStringLiteral("0.01 Ca(NO3)2"));
    QCOMPARE(child<QLineEdit>(window, "ionicStrength")->text(), QStringLiteral("0.03000000"));
}

void SolutionWindowTest::copyGivesTheTabSeparatedResult() {
    QWidget* window = openSolution();
    typeComposition(window, QStringLiteral("0.02 Na+ 0.02 Cl-"));
    QTest::mouseClick(child<QPushButton>(window, "copyButton"), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("# extended Debye-Huckel equation (edh); A 0.5092, B 0.3286; Ion sizes "
                            "of Kielland (1937), J. Am. Chem. Soc. 59, 1675; concentrations in "
                            "mol/L, as typed\n"
                            "# composition: 0.02 Na+ 0.02 Cl-\n"
                            "# no density: the term '0.02 Na+': an ion alone has no density; give "
                            "it with its counter-ion as a salt, such as 0.1 NaCl\n"
                            "ionic strength\t0.02000000\n"
                            "ion\tz\tmol/L\tsize\tb\tgamma\tlog10 gamma\n"
                            "Na+\t1\t0.02000000\t4.0\t\t0.8695\t-0.0607\n"
                            "Cl-\t-1\t0.02000000\t3.0\t\t0.8646\t-0.0632\n"));
}

void SolutionWindowTest::oneWindowEscapeCloses() {
    QWidget* window = openSolution();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_Escape);
    QVERIFY(!window->isVisible());
    QCOMPARE(openSolution(), window);
    QCOMPARE(form().findChildren<QWidget*>(QStringLiteral("SolutionWindow")).size(), 1);
}

QWidget* SolutionWindowTest::openPitzerSolution(const QString& composition) {
    QWidget* window = openSolution();
    auto* choice = child<QComboBox>(window, "equation");
    choice->setCurrentIndex(choice->findText(QStringLiteral("Pitzer (mol/kg)")));
    // The compositions given are molalities, as the equations read them.
    auto* scale = child<QComboBox>(window, "scale");
    scale->setCurrentIndex(scale->findText(QStringLiteral("mol/kg of water")));
    typeComposition(window, composition);
    return window;
}

void SolutionWindowTest::chooseFromContextMenu(QWidget* widget, QPoint at, const QString& text) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    bool chosen = false;
    QTimer::singleShot(0, widget, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            qFatal("no context menu");
        }
        for (QAction* action : menu->actions()) {
            if (action->text() == text && action->isEnabled()) {
                chosen = true;
                // Chosen as a click would: once the menu has closed.
                QTimer::singleShot(0, action, &QAction::trigger);
            }
        }
        menu->close();
    });
    QApplication::sendEvent(widget, &event);
    QVERIFY2(chosen, qPrintable(text));
    QTest::qWait(0);
}

void SolutionWindowTest::keepScreenshot(QWidget* window, const QString& name) {
    const QString folder = qEnvironmentVariable("IONETTA_SCREENSHOTS");
    if (!folder.isEmpty()) {
        window->grab().save(folder + QStringLiteral("/") + name + QStringLiteral(".png"));
    }
}

// With the Debye-Hueckel family the results use the main window's A and B, of
// whatever temperature: the box shows no number then, and says so.
void SolutionWindowTest::temperatureBoxSaysWhatTheOtherEquationsUse() {
    QWidget* window = openSolution();
    auto* temperature = child<QLineEdit>(window, "temperature");
    QVERIFY(!temperature->isEnabled());
    QCOMPARE(temperature->text(), QString());
    QCOMPARE(temperature->placeholderText(), QStringLiteral("A and B from the main window"));
    keepScreenshot(window, QStringLiteral("solution-edh-temperature"));
    auto* choice = child<QComboBox>(window, "equation");
    choice->setCurrentIndex(choice->findText(QStringLiteral("Pitzer (mol/kg)")));
    QCOMPARE(temperature->text(), QStringLiteral("25"));
    temperature->setFocus(Qt::TabFocusReason);
    temperature->selectAll();
    QTest::keyClicks(temperature, QStringLiteral("5"));
    choice->setCurrentIndex(choice->findText(QStringLiteral("Davies equation")));
    QCOMPARE(temperature->text(), QString());
    typeComposition(window, QStringLiteral("0.01 NaCl"));
    QVERIFY(child<QLabel>(window, "notes")->text().contains(QStringLiteral("A 0.5092, B 0.3286")));
    // Back with Pitzer's equations, the temperature typed for them returns.
    choice->setCurrentIndex(choice->findText(QStringLiteral("Pitzer (mol/kg)")));
    QCOMPARE(temperature->text(), QStringLiteral("5"));
    QVERIFY(child<QLabel>(window, "notes")->text().contains(QStringLiteral("5 degrees Celsius")));
}

// Seawater (Millero's standard, by salts) by Pitzer's equations: its seven ions, six
// salts and notes, the buttons and the minerals beside them, without the window
// scrolling; the minerals may scroll within their table.
void SolutionWindowTest::seawaterByPitzerShowsWhole() {
    QWidget* window = openPitzerSolution(QStringLiteral(
        "0.4860 NaCl 0.0547 MgCl2 0.0293 MgSO4 0.0107 CaSO4 0.0106 KCl 0.0024 NaHCO3"));
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto* ions = child<QTableWidget>(window, "ions");
    auto* salts = child<QTableWidget>(window, "salts");
    QCOMPARE(ions->rowCount(), 7);
    QCOMPARE(salts->rowCount(), 6);
    for (QTableWidget* table : {ions, salts}) {
        QCOMPARE(table->verticalScrollBar()->maximum(), 0);
    }
    auto* minerals = child<QTableWidget>(window, "minerals");
    QVERIFY(minerals->isVisible());
    QCOMPARE(minerals->item(0, 0)->text(), QStringLiteral("Gypsum"));
    const QRect inside = window->rect();
    for (const char* name : {"notes", "copyButton", "useButton", "solubilityButton",
                             "evaporationButton", "minerals"}) {
        auto* widget = child<QWidget>(window, name);
        const QRect at(widget->mapTo(window, QPoint(0, 0)), widget->size());
        QVERIFY2(inside.contains(at), name);
    }
    auto* notes = child<QLabel>(window, "notes");
    QVERIFY(notes->height() >= notes->heightForWidth(notes->width()));
    keepScreenshot(window, QStringLiteral("solution-seawater-pitzer"));
}

// Pitzer's equations know 16 ions: no nitrate is offered, and an unreadable formula
// is answered with their salts.
void SolutionWindowTest::pitzerCompletesOnlyItsSalts() {
    QWidget* window = openPitzerSolution(QStringLiteral("0.01 Ca(NO"));
    auto* completer = window->findChild<QCompleter*>();
    QVERIFY(!completer->popup()->isVisible());
    typeComposition(window, QStringLiteral("0.01 MgS"));
    QVERIFY(completer->popup()->isVisible());
    QCOMPARE(completer->currentCompletion(), QStringLiteral("MgSO4"));
    QTest::keyClick(completer->popup(), Qt::Key_Escape);
    typeComposition(window, QStringLiteral("0.01 NaNO"));
    const QString notes = child<QLabel>(window, "notes")->text();
    QVERIFY2(notes.contains(QStringLiteral("16 ions of the Pitzer equations")), qPrintable(notes));
    QVERIFY2(!notes.contains(QStringLiteral("NaNO3")), qPrintable(notes));
}

void SolutionWindowTest::saveWritesWhatCopyTakes() {
    QWidget* window = openPitzerSolution(QStringLiteral("1 NaCl"));
    QTest::mouseClick(child<QPushButton>(window, "copyButton"), Qt::LeftButton);
    const QString copied = QGuiApplication::clipboard()->text();
    QVERIFY(copied.startsWith(QStringLiteral("# Pitzer equations")));
    QTemporaryDir folder;
    // The dialog opens from the menu's item, once the menu has closed.
    std::function<void()> answerDialog = [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            QTimer::singleShot(10, window, answerDialog);
            return;
        }
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (dialog == nullptr) {
            qFatal("%s", qPrintable(modal->objectName() + QLatin1Char(' ') +
                                    modal->findChild<QLabel*>()->text()));
        }
        QCOMPARE(dialog->objectName(), QStringLiteral("SaveSolutionDialog"));
        dialog->setDirectory(folder.path());
        dialog->selectFile(QStringLiteral("brine.tsv"));
        static_cast<QDialog*>(dialog)->accept();
        // An error box would wait for an answer: it names what failed.
        QTimer::singleShot(100, window, [] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                qFatal(
                    "%s",
                    qPrintable(box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text()));
            }
        });
    };
    QTimer::singleShot(10, window, answerDialog);
    chooseFromContextMenu(window, QPoint(2, 2), QStringLiteral("&Save…"));
    QFile saved(folder.filePath(QStringLiteral("brine.tsv")));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(saved.readAll()), copied);
    // Nothing else is left beside it.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"brine.tsv"});
}

// 5 mol/kg NaCl with 1 mol/kg CaCl2 lies past halite's saturation (SI 0.1438 by
// tests/calc/saturation_reference.py): its row is marked and it is named.
void SolutionWindowTest::mineralsTableMarksTheSupersaturated() {
    QWidget* window = openPitzerSolution(QStringLiteral("5 NaCl 1 CaCl2"));
    auto* minerals = child<QTableWidget>(window, "minerals");
    QCOMPARE(minerals->horizontalHeaderItem(2)->text(), QStringLiteral("SI"));
    QCOMPARE(cell(minerals, 0, 0), QStringLiteral("Halite"));
    QCOMPARE(cell(minerals, 0, 2), QStringLiteral("0.1438"));
    QCOMPARE(child<QLabel>(window, "mineralNotes")->text(),
             QStringLiteral("Most supersaturated: Halite"));
    auto* notes = child<QLabel>(window, "notes");
    // Laid out once the new notes have asked for their room.
    QTRY_VERIFY(notes->height() >= notes->heightForWidth(notes->width()));
    keepScreenshot(window, QStringLiteral("solution-brine-supersaturated"));
    QVERIFY(child<QLabel>(window, "notes")
                ->text()
                .contains(QStringLiteral("supersaturated with Halite (SI 0.1438)")));
    // With sulfate, thenardite lies above 0 and halite and mirabilite below: only the
    // first row is marked.
    typeComposition(window, QStringLiteral("5 NaCl 1 Na2SO4"));
    QCOMPARE(minerals->rowCount(), 3);
    const QBrush marked = minerals->item(0, 0)->background();
    for (int row = 0; row < minerals->rowCount(); ++row) {
        const bool above = !cell(minerals, row, 2).startsWith(QLatin1Char('-'));
        QCOMPARE(above, row == 0);
        QCOMPARE(minerals->item(row, 4)->background() == marked, above);
    }
    // The other equations show no minerals.
    auto* choice = child<QComboBox>(window, "equation");
    choice->setCurrentIndex(choice->findText(QStringLiteral("Davies equation")));
    QVERIFY(!minerals->isVisible());
    QVERIFY(!child<QPushButton>(window, "solubilityButton")->isVisible());
}

// Halite dissolves to 6.12911374 mol/kg in water by the parameter set (6.15 measured):
// in 2 mol/kg NaCl 4.12911374 more; the windows follow the composition as it is typed.
void SolutionWindowTest::mineralWindowsFollowTheComposition() {
    QWidget* window = openPitzerSolution(QStringLiteral("2 NaCl"));
    auto* minerals = child<QTableWidget>(window, "minerals");
    QCOMPARE(cell(minerals, 0, 0), QStringLiteral("Halite"));
    const QRect row = minerals->visualItemRect(minerals->item(0, 0));
    chooseFromContextMenu(minerals->viewport(), row.center(),
                          QStringLiteral("Solubility in this solution…"));
    auto* solubility = window->findChild<QWidget*>(QStringLiteral("SolubilityWindow"));
    QVERIFY(solubility != nullptr && solubility->isVisible());
    QCOMPARE(solubility->windowTitle(), QStringLiteral("Solubility of Halite in this solution"));
    auto* text = child<QPlainTextEdit>(solubility, "text");
    QVERIFY2(
        text->toPlainText().startsWith(QStringLiteral("mineral\tHalite\ndissolved\t4.12911374\n")),
        qPrintable(text->toPlainText()));
    QTest::mouseClick(child<QPushButton>(solubility, "copyButton"), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), text->toPlainText());
    keepScreenshot(solubility, QStringLiteral("solubility-halite"));

    typeComposition(window, QStringLiteral("1 NaCl"));
    QVERIFY(
        text->toPlainText().startsWith(QStringLiteral("mineral\tHalite\ndissolved\t5.12911374\n")));
    // A composition the solution cannot read takes the text's place with its error.
    typeComposition(window, QStringLiteral("1 NaCk"));
    QVERIFY(text->toPlainText().isEmpty());
    QVERIFY(child<QLabel>(solubility, "error")->isVisible());
    QVERIFY(!child<QPushButton>(solubility, "copyButton")->isEnabled());

    // Seawater concentrates to gypsum's saturation at F = 2.8919 and halite's at 9.8217
    // (tests/calc/saturation_test.cpp).
    typeComposition(
        window, QStringLiteral(
                    "0.4860 NaCl 0.0547 MgCl2 0.0293 MgSO4 0.0107 CaSO4 0.0106 KCl 0.0024 NaHCO3"));
    QTest::mouseClick(child<QPushButton>(window, "evaporationButton"), Qt::LeftButton);
    auto* evaporation = window->findChild<QWidget*>(QStringLiteral("EvaporationWindow"));
    QVERIFY(evaporation != nullptr && evaporation->isVisible());
    QCOMPARE(evaporation->windowTitle(), QStringLiteral("Evaporation of this solution"));
    const QString table = child<QPlainTextEdit>(evaporation, "text")->toPlainText();
    QVERIFY2(table.contains(QStringLiteral("\nGypsum\tCaSO4:2H2O\t2.8919\t")), qPrintable(table));
    QVERIFY2(table.contains(QStringLiteral("\nHalite\tNaCl\t9.8217\t")), qPrintable(table));
    QVERIFY(table.indexOf(QStringLiteral("Gypsum")) < table.indexOf(QStringLiteral("Halite")));
    keepScreenshot(evaporation, QStringLiteral("evaporation-seawater"));
    QTest::keyClick(evaporation, Qt::Key_Escape);
    QVERIFY(!evaporation->isVisible());
}

QTEST_MAIN(SolutionWindowTest)
#include "tst_solutionwindow.moc"

// Typed once, the digits keep their scale when the equation changes: 1 mol/kg NaCl
// is 1 mol/kg for Pitzer's equations and its molarity for the others, through the
// density Laliberte's model gives it, 1.03612 kg/L at 25 degrees. Use puts the
// ionic strength in mol/L into the main window: c = m rho / (1 + m M), M = 58.45 g/mol as
// Laliberte's table has it.
void SolutionWindowTest::scaleIsTheCompositionsWhateverTheEquation() {
    QWidget* window = openSolution();
    auto* scale = child<QComboBox>(window, "scale");
    QCOMPARE(scale->currentText(), QStringLiteral("mol/L of solution"));
    scale->setCurrentIndex(scale->findText(QStringLiteral("mol/kg of water")));
    auto* choice = child<QComboBox>(window, "equation");
    choice->setCurrentIndex(choice->findText(QStringLiteral("Pitzer (mol/kg)")));
    typeComposition(window, QStringLiteral("1 NaCl"));
    QCOMPARE(child<QLineEdit>(window, "density")->text(), QStringLiteral("1.03612"));
    QCOMPARE(child<QLineEdit>(window, "ionicStrength")->text(), QStringLiteral("1.00000000"));
    const double molarity = 1.03612 / (1 + 58.45e-3);
    QTest::mouseClick(child<QPushButton>(window, "useButton"), Qt::LeftButton);
    QVERIFY(std::abs(form().Ionic_Strength->text().toDouble() - molarity) < 2e-5);
    QVERIFY(!child<QLabel>(window, "useNote")->text().isEmpty());

    choice->setCurrentIndex(choice->findText(QStringLiteral("Davies equation")));
    QCOMPARE(child<QLineEdit>(window, "density")->text(), QStringLiteral("1.03612"));
    auto* ions = child<QTableWidget>(window, "ions");
    QVERIFY(std::abs(cell(ions, 0, 2).toDouble() - molarity) < 2e-5);
    QVERIFY(std::abs(child<QLineEdit>(window, "ionicStrength")->text().toDouble() - molarity) <
            2e-5);
    const QString notes = child<QLabel>(window, "notes")->text();
    QVERIFY2(notes.contains(QStringLiteral("25")), qPrintable(notes));
}

namespace {

// Hamer and Wu's rows, read from the data file as a chemist would read the table.
std::vector<QPointF> hamerWuRows(double upTo) {
    QFile file(QStringLiteral(IONETTA_SOURCE_DIR "/data/nacl-hamer-wu-1972.tsv"));
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("cannot read nacl-hamer-wu-1972.tsv");
    }
    std::vector<QPointF> rows;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> cells = line.split('\t');
        bool numeric = false;
        const double molality = cells.value(0).toDouble(&numeric);
        if (numeric && cells.size() == 2 && molality <= upTo) {
            rows.emplace_back(molality, cells[1].toDouble());
        }
    }
    return rows;
}

}  // namespace

// 1 mol/kg NaCl to 6 times: every equation's curve from 0 to 6 mol/kg, the measured
// points Hamer and Wu's, the Debye-Hueckel family's shaded beyond their usual ranges,
// and phi and a_w by Pitzer's equations on the second tab.
void SolutionWindowTest::plotDrawsEveryEquationOverTheMeasurements() {
    QWidget* window = openSolution();
    auto* scale = child<QComboBox>(window, "scale");
    scale->setCurrentIndex(scale->findText(QStringLiteral("mol/kg of water")));
    typeComposition(window, QStringLiteral("1 NaCl"));
    chooseFromContextMenu(window, QPoint(2, 2), QStringLiteral("&Plot against concentration…"));
    auto* curves = window->findChild<QWidget*>(QStringLiteral("CurveWindow"));
    QVERIFY(curves != nullptr && curves->isVisible());
    auto* top = child<QLineEdit>(curves, "top");
    QCOMPARE(top->text(), QStringLiteral("2"));
    top->selectAll();
    QTest::keyClicks(top, QStringLiteral("6"));
    QTest::keyClick(top, Qt::Key_Return);

    QChart* chart = child<QChartView>(curves, "gammaChart")->chart();
    QList<QLineSeries*> lines;
    QList<QScatterSeries*> measured;
    int shadings = 0;
    for (QAbstractSeries* series : chart->series()) {
        if (auto* points = qobject_cast<QScatterSeries*>(series)) {
            measured.append(points);
        } else if (auto* line = qobject_cast<QLineSeries*>(series)) {
            lines.append(line);
        } else {
            ++shadings;
        }
    }
    QCOMPARE(lines.size(), 5);
    // The limiting law, the extended equation, Davies and Truesdell-Jones.
    QCOMPARE(shadings, 4);
    for (QLineSeries* line : lines) {
        QCOMPARE(line->count(), 101);
        QCOMPARE(line->at(0), QPointF(0, 1));
    }
    const QLineSeries* pitzer = lines.last();
    QVERIFY2(pitzer->name().contains(QStringLiteral("Pitzer")), qPrintable(pitzer->name()));
    QCOMPARE(pitzer->at(100).x(), 6.0);
    // The Debye-Hueckel family's molar curves are drawn against molality too.
    QVERIFY(std::abs(lines.first()->at(100).x() - 6.0) < 1e-4);
    QVERIFY(lines.first()->name().contains(QStringLiteral("y± as γ±")));

    // Hamer and Wu's, and the handbook's at 25 degrees.
    QCOMPARE(measured.size(), 2);
    const auto hamerWu = std::find_if(measured.begin(), measured.end(), [](QScatterSeries* points) {
        return points->name().startsWith(QStringLiteral("Hamer and Wu 1972"));
    });
    QVERIFY(hamerWu != measured.end());
    const std::vector<QPointF> rows = hamerWuRows(6.0);
    QVERIFY(rows.size() > 20);
    QCOMPARE((*hamerWu)->points(), QList<QPointF>(rows.begin(), rows.end()));
    // Pitzer's curve meets the measurements at the top, within their fitting.
    QCOMPARE(rows.back().x(), 6.0);
    QVERIFY(std::abs(pitzer->at(100).y() - rows.back().y()) < 0.01);

    auto* tabs = child<QTabWidget>(curves, "curveTabs");
    QVERIFY(tabs->isTabEnabled(1));
    QChart* osmotic = child<QChartView>(curves, "osmoticChart")->chart();
    QCOMPARE(osmotic->series().size(), 2);
    // At 6 mol/kg, phi 1.271 and a_w 0.7598 measured (Robinson and Stokes, Electrolyte
    // Solutions, 2nd ed. 1959, Appendix 8.3 and 8.10), which the parameters were fitted to.
    const auto* phi = qobject_cast<QLineSeries*>(osmotic->series()[0]);
    const auto* waterActivity = qobject_cast<QLineSeries*>(osmotic->series()[1]);
    QCOMPARE(phi->count(), 101);
    QCOMPARE(phi->at(100).x(), 6.0);
    QVERIFY(std::abs(phi->at(100).y() - 1.271) < 0.01);
    QVERIFY(std::abs(waterActivity->at(100).y() - 0.7598) < 0.005);

    auto* equation = child<QComboBox>(curves, "curveEquation");
    equation->setCurrentIndex(equation->findText(QStringLiteral("Davies equation")));
    QCOMPARE(chart->series().size(), 4);  // the curve, its shading and both measurements
    QVERIFY(!tabs->isTabEnabled(1));
}
