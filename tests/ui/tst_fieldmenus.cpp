// SPDX-License-Identifier: GPL-3.0-or-later
// The context menus of zvalue, Radius, ParamA and ParamB: Kielland's ions and the
// A and B of water, chosen through the menus as a person would, then computed.

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

#include "tests/ui/gridreader.h"
#include "tests/ui/messageboxwatcher.h"
#include "tests/ui/programwindows.h"
#include "ui/Unit1.h"
#include "ui/resultsgrid.h"

class FieldMenusTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void menusEndTheEditBoxesOwnMenu_data();
    void menusEndTheEditBoxesOwnMenu();
    void chooseThenCalculate_data();
    void chooseThenCalculate();
    void menuTextsCiteKielland();
    void temperatureDialogCancelled();
    void temperatureDialogReadsAsTheCore_data();
    void temperatureDialogReadsAsTheCore();
    void tooltips();
    void commaLocale();

private:
    TForm1& form() { return m_windows->form(); }
    QLineEdit* edit(const QString& name) {
        auto* box = form().findChild<QLineEdit*>(name);
        if (box == nullptr) {
            qFatal("no edit box %s", qPrintable(name));
        }
        return box;
    }
    void type(const QString& name, const QString& text) {
        QLineEdit* box = edit(name);
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
    void calculate() { QTest::mouseClick(form().Calculate, Qt::LeftButton); }

    // Right-clicks an edit box and returns the menu that pops up.
    QMenu* openContextMenu(const QString& name);
    static QMenu* submenu(QMenu* menu, const QString& title);
    static QAction* actionWithData(QMenu* menu, const QVariant& data);
    static QAction* actionWithText(QMenu* menu, const QString& text);
    void chooseIon(const QString& editName, const QString& charge, const QString& formula);
    void chooseTemperatureEntry(const QString& editName, int celsius);
    // Types `typed` into the dialog and accepts or cancels it; the text the dialog
    // showed when it opened.
    QString chooseTemperatureInDialog(const QString& editName, const QString& typed, bool accept);

    std::unique_ptr<ProgramWindows> m_windows;
};

void FieldMenusTest::init() {
    m_windows = std::make_unique<ProgramWindows>();
    form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form()));
}

void FieldMenusTest::cleanup() {
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
    }
    m_windows.reset();
}

QMenu* FieldMenusTest::openContextMenu(const QString& name) {
    QLineEdit* box = edit(name);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), box->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(box, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) {
        qFatal("no context menu for %s", qPrintable(name));
    }
    return menu;
}

QMenu* FieldMenusTest::submenu(QMenu* menu, const QString& title) {
    for (QAction* action : menu->actions()) {
        if (action->menu() != nullptr && action->text() == title) {
            return action->menu();
        }
    }
    qFatal("no submenu %s", qPrintable(title));
}

QAction* FieldMenusTest::actionWithData(QMenu* menu, const QVariant& data) {
    for (QAction* action : menu->actions()) {
        if (action->data() == data) {
            return action;
        }
    }
    qFatal("no entry %s", qPrintable(data.toString()));
}

QAction* FieldMenusTest::actionWithText(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions()) {
        if (action->text() == text) {
            return action;
        }
    }
    qFatal("no entry %s", qPrintable(text));
}

void FieldMenusTest::chooseIon(const QString& editName, const QString& charge,
                               const QString& formula) {
    QMenu* menu = openContextMenu(editName);
    QMenu* ions = submenu(menu, QStringLiteral("Ion (Kielland 1937)"));
    actionWithData(submenu(ions, charge), formula)->trigger();
    menu->close();
}

void FieldMenusTest::chooseTemperatureEntry(const QString& editName, int celsius) {
    QMenu* menu = openContextMenu(editName);
    actionWithData(submenu(menu, QStringLiteral("Water at")), celsius)->trigger();
    menu->close();
}

// Answers the dialog that "Temperature…" opens the moment it shows.
QString FieldMenusTest::chooseTemperatureInDialog(const QString& editName, const QString& typed,
                                                  bool accept) {
    QMenu* menu = openContextMenu(editName);
    QAction* ask =
        actionWithText(submenu(menu, QStringLiteral("Water at")), QStringLiteral("Temperature…"));
    menu->close();
    bool answered = false;
    QString shown;
    QTimer poll;
    poll.setInterval(5);
    connect(&poll, &QTimer::timeout, &poll, [&] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            return;
        }
        poll.stop();
        answered = true;
        QCOMPARE(dialog->objectName(), QStringLiteral("TemperatureDialog"));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Water at"));
        QCOMPARE(dialog->inputMode(), QInputDialog::TextInput);
        shown = dialog->textValue();
        dialog->setTextValue(typed);
        accept ? dialog->accept() : dialog->reject();
    });
    poll.start();
    ask->trigger();
    [&] { QVERIFY(answered); }();
    return shown;
}

void FieldMenusTest::menusEndTheEditBoxesOwnMenu_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("addition");
    QTest::newRow("zvalue") << "zvalue"
                            << "Ion (Kielland 1937)";
    QTest::newRow("Radius") << "Radius"
                            << "Ion (Kielland 1937)";
    QTest::newRow("ParamA") << "ParamA"
                            << "Water at";
    QTest::newRow("ParamB") << "ParamB"
                            << "Water at";
}

void FieldMenusTest::menusEndTheEditBoxesOwnMenu() {
    QFETCH(QString, edit);
    QFETCH(QString, addition);
    QMenu* menu = openContextMenu(edit);
    const QList<QAction*> actions = menu->actions();
    QVERIFY(actions.size() > 2);
    // The edit box's own entries come first, as its standard menu has them.
    QVERIFY(actions.front()->text().contains(QStringLiteral("Undo")));
    QVERIFY(std::any_of(actions.begin(), actions.end(), [](QAction* action) {
        return action->text().contains(QStringLiteral("Select All"));
    }));
    QVERIFY(actions[actions.size() - 2]->isSeparator());
    QCOMPARE(actions.back()->text(), addition);
    QVERIFY(actions.back()->menu() != nullptr);
    menu->close();
}

void FieldMenusTest::chooseThenCalculate_data() {
    QTest::addColumn<QString>("ionEdit");
    QTest::addColumn<QString>("charge");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("waterEdit");
    QTest::addColumn<double>("celsius");
    QTest::addColumn<bool>("byDialog");
    QTest::addColumn<QString>("z");
    QTest::addColumn<QString>("radius");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("gamma");

    QTest::newRow("calcium at 37 degrees, typed in the dialog") << "zvalue"
                                                                << "z = +2"
                                                                << "Ca+2"
                                                                << "ParamA" << 37.0 << true << "2"
                                                                << "6.0"
                                                                << "0.5210"
                                                                << "0.3312"
                                                                << "0.3938";
    QTest::newRow("sulfate at 60 degrees, from the list") << "Radius"
                                                          << "z = −2"
                                                          << "SO4-2"
                                                          << "ParamB" << 60.0 << false << "-2"
                                                          << "4.0"
                                                          << "0.5471"
                                                          << "0.3366"
                                                          << "0.3271";
    QTest::newRow("sodium at 0 degrees, Kielland's 4-4.5") << "Radius"
                                                           << "z = +1"
                                                           << "Na+"
                                                           << "ParamA" << 0.0 << false << "1"
                                                           << "4.0"
                                                           << "0.4883"
                                                           << "0.3241"
                                                           << "0.7771";
}

// The choices set the texts and compute nothing; Calculate then gives the
// coefficient of the same texts typed by hand.
void FieldMenusTest::chooseThenCalculate() {
    QFETCH(QString, ionEdit);
    QFETCH(QString, charge);
    QFETCH(QString, formula);
    QFETCH(QString, waterEdit);
    QFETCH(double, celsius);
    QFETCH(bool, byDialog);
    QFETCH(QString, z);
    QFETCH(QString, radius);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, gamma);

    chooseIon(ionEdit, charge, formula);
    if (byDialog) {
        chooseTemperatureInDialog(waterEdit, QString::number(static_cast<int>(celsius)), true);
    } else {
        chooseTemperatureEntry(waterEdit, static_cast<int>(celsius));
    }
    QCOMPARE(edit(QStringLiteral("zvalue"))->text(), z);
    QCOMPARE(edit(QStringLiteral("Radius"))->text(), radius);
    QCOMPARE(edit(QStringLiteral("ParamA"))->text(), a);
    QCOMPARE(edit(QStringLiteral("ParamB"))->text(), b);
    QCOMPARE(edit(QStringLiteral("activity_coeff"))->text(), QStringLiteral("0"));
    QCOMPARE(gridreader::shownRows(form().StringGrid1), 4);

    calculate();
    QCOMPARE(edit(QStringLiteral("activity_coeff"))->text(), gamma);

    // The same texts typed by hand.
    type(QStringLiteral("zvalue"), z);
    type(QStringLiteral("Radius"), radius);
    type(QStringLiteral("ParamA"), a);
    type(QStringLiteral("ParamB"), b);
    type(QStringLiteral("activity_coeff"), QStringLiteral("0"));
    calculate();
    QCOMPARE(edit(QStringLiteral("activity_coeff"))->text(), gamma);

    // A choice is an edit like typing: undo brings the typed text back.
    chooseIon(QStringLiteral("zvalue"), QStringLiteral("z = +3"), QStringLiteral("Al+3"));
    QCOMPARE(edit(QStringLiteral("zvalue"))->text(), QStringLiteral("3"));
    edit(QStringLiteral("zvalue"))->undo();
    edit(QStringLiteral("Radius"))->undo();
    QCOMPARE(edit(QStringLiteral("zvalue"))->text(), z);
    QCOMPARE(edit(QStringLiteral("Radius"))->text(), radius);
    // The calculator follows the texts taken back.
    calculate();
    QCOMPARE(edit(QStringLiteral("activity_coeff"))->text(), gamma);
}

void FieldMenusTest::menuTextsCiteKielland() {
    QMenu* menu = openContextMenu(QStringLiteral("zvalue"));
    QMenu* ions = submenu(menu, QStringLiteral("Ion (Kielland 1937)"));
    QStringList titles;
    for (QAction* action : ions->actions()) {
        titles << action->text();
    }
    QCOMPARE(titles, QStringList({"z = +1", "z = +2", "z = +3", "z = +4", "z = −1", "z = −2",
                                  "z = −3", "z = −4", "z = −5", "",
                                  "Sizes 10⁸ × å of Kielland (1937); a group printed 4–4.5 is "
                                  "used as 4.0"}));
    QVERIFY(!ions->actions().back()->isEnabled());
    QCOMPARE(actionWithData(submenu(ions, QStringLiteral("z = +1")), QStringLiteral("Na+"))->text(),
             QStringLiteral("sodium (Na⁺)\t4.0 (4–4.5)"));
    QCOMPARE(
        actionWithData(submenu(ions, QStringLiteral("z = −1")), QStringLiteral("H2PO4-"))->text(),
        QStringLiteral("dihydrogen phosphate (H₂PO₄⁻)\t4.0 (4–4.5)"));
    QCOMPARE(
        actionWithData(submenu(ions, QStringLiteral("z = +2")), QStringLiteral("Hg2+2"))->text(),
        QStringLiteral("mercury(I) (mercurous) (Hg₂²⁺)\t4.0"));
    menu->close();

    menu = openContextMenu(QStringLiteral("ParamB"));
    QMenu* water = submenu(menu, QStringLiteral("Water at"));
    QCOMPARE(water->actions().size(), 21 + 2);
    QCOMPARE(water->actions().front()->text(), QStringLiteral("0 °C\tA 0.4883, B 0.3241"));
    QCOMPARE(actionWithData(water, 25)->text(), QStringLiteral("25 °C\tA 0.5092, B 0.3286"));
    QCOMPARE(actionWithData(water, 100)->text(), QStringLiteral("100 °C\tA 0.6057, B 0.3482"));
    menu->close();
}

void FieldMenusTest::temperatureDialogCancelled() {
    chooseTemperatureInDialog(QStringLiteral("ParamB"), QStringLiteral("80"), false);
    QCOMPARE(edit(QStringLiteral("ParamA"))->text(), QStringLiteral("0.5092"));
    QCOMPARE(edit(QStringLiteral("ParamB"))->text(), QStringLiteral("0.3286"));
}

// The dialog's text is read as the page reads it, and as a field text: a text the
// core refuses gets the core's message and changes neither field, and the dialog
// opens again with the text last accepted.
void FieldMenusTest::temperatureDialogReadsAsTheCore_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("beyond the range, once clamped to 100")
        << "101"
        << "'101' is outside 0 to 100 degrees Celsius, where A and B of water are known.";
    QTest::newRow("below it") << "-0.5"
                              << "'-0.5' is outside 0 to 100 degrees Celsius, where A and B of "
                                 "water are known.";
    QTest::newRow("no number") << "warm"
                               << "'warm' is not a valid number.";
}

void FieldMenusTest::temperatureDialogReadsAsTheCore() {
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QString shown;
    const SeenMessageBox report = runAndCloseMessageBox(
        [&] { shown = chooseTemperatureInDialog(QStringLiteral("ParamA"), typed, true); });
    QCOMPARE(shown, QStringLiteral("25"));
    QVERIFY(report.shown);
    QCOMPARE(report.caption, QStringLiteral("ionetta"));
    QCOMPARE(report.text, message);
    QCOMPARE(edit(QStringLiteral("ParamA"))->text(), QStringLiteral("0.5092"));
    QCOMPARE(edit(QStringLiteral("ParamB"))->text(), QStringLiteral("0.3286"));
    QCOMPARE(chooseTemperatureInDialog(QStringLiteral("ParamB"), QStringLiteral("0"), false),
             typed);
}

void FieldMenusTest::tooltips() {
    for (const char* name : {"zvalue", "Radius"}) {
        QVERIFY2(edit(QString::fromLatin1(name))
                     ->toolTip()
                     .contains(QStringLiteral("Right-click for Kielland's table of ions (1937)")),
                 name);
    }
    for (const char* name : {"ParamA", "ParamB"}) {
        QVERIFY2(edit(QString::fromLatin1(name))
                     ->toolTip()
                     .contains(QStringLiteral("Right-click for A and B of water from 0 to 100 °C")),
                 name);
    }
    QVERIFY(edit(QStringLiteral("zvalue"))->toolTip().startsWith(QStringLiteral("The charge")));
    QVERIFY(edit(QStringLiteral("Ionic_Strength"))
                ->toolTip()
                .contains(QStringLiteral("Right-click to compute it from a solution")));
}

void FieldMenusTest::commaLocale() {
    if (!qEnvironmentVariable("LC_NUMERIC").startsWith(QLatin1String("de_"))) {
        QSKIP("runs under LC_NUMERIC=de_DE.UTF-8");
    }
    chooseIon(QStringLiteral("Radius"), QStringLiteral("z = +2"), QStringLiteral("Ca+2"));
    QCOMPARE(chooseTemperatureInDialog(QStringLiteral("ParamA"), QStringLiteral("37,0"), true),
             QStringLiteral("25"));
    QCOMPARE(edit(QStringLiteral("Radius"))->text(), QStringLiteral("6,0"));
    QCOMPARE(edit(QStringLiteral("ParamA"))->text(), QStringLiteral("0,5210"));
    QCOMPARE(edit(QStringLiteral("ParamB"))->text(), QStringLiteral("0,3312"));
    type(QStringLiteral("Ionic_Strength"), QStringLiteral("0,1"));
    calculate();
    QCOMPARE(edit(QStringLiteral("activity_coeff"))->text(), QStringLiteral("0,3938"));
}

QTEST_MAIN(FieldMenusTest)
#include "tst_fieldmenus.moc"
