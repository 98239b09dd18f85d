// SPDX-License-Identifier: GPL-3.0-or-later
// The About and References windows: texts, ownership, showing and hiding; and the
// window of the data sources that the References window's context menu opens.

#include <QAccessible>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <memory>

#include "files/foldermemory.h"
#include "resources/version.h"
#include "tests/ui/programwindows.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"

namespace {

// The two windows as designed: caption, client size and every line of the text,
// typed here from the design and never taken from the program, so that a change on
// either side shows.
struct DesignedTextWindow {
    const char* name;
    const char* caption;
    QSize clientSize;
    QStringList lines;
};

const DesignedTextWindow designedWindows[] = {
    {"Form2",
     "About",
     {517, 318},
     {
         QStringLiteral("ionetta ") + QLatin1String(ionetta::versionText) +
             QStringLiteral(", by the ionetta developers <ionetta@example.org>"),
         "",
         "Activity Coefficients Calculated using the Extended Debye-Huckel Equation.",
         "",
         "<<Definition of Activity Coefficient>>",
         "",
         "function actcoeff(z,a,b,r,i : double): double;",
         "var",
         "  mlog_ac : double;",
         "begin",
         "  mlog_ac := (a*z*z*sqrt(i))/(1+b*r*sqrt(i));",
         "  actcoeff := exp(-ln_10*mlog_ac);",
         "end;",
     }},
    {"Form3",
     "References",
     {635, 299},
     {
         "<<References>>",
         "",
         "(1) Individual Activity Coefficients of Ions in Aqueous Solutions ",
         "     J. Kielland",
         "     J. Am. Chem. Soc., 1937, 59, 1675-1678.",
         "",
         "(2) Values of the Constants in the Debye-Huckel Equations for Activity Coefficients",
         "      G. G. Manov, R. G. Bates, W. J. Hamer and S. F. Acree",
         "      J. Am. Chem. Soc., 1943, 65, 1765-1769.",
         "",
     }},
};

// Each data file the program uses and words of its source as the file's header
// gives it.
struct DataSource {
    const char* file;
    QStringList source;
};

const DataSource dataSources[] = {
    {"data/ions.tsv", {"J. Kielland", "1937", "Reaktoro", "thermo.com.V8.R6.230"}},
    {"data/truesdell-jones.tsv",
     {"Truesdell and Jones (1974)", "Ball and Nordstrom (1991)", "wateq4f.dat",
      "usgs-coupled/phreeqc3"}},
    {"data/pitzer.tsv", {"PITZER block of pitzer.dat", "not the original distribution"}},
    {"data/pitzer-phases.tsv", {"PHASES block", "not the original distribution"}},
    {"data/laliberte-density.tsv",
     {"Laliberte", "2009", "54, 1725-1760", "CalebBell/chemicals", "MIT licence"}},
    {"data/mean-activity-25C.tsv", {"CRC Handbook of Chemistry and", "92nd edition", "pyEQL"}},
    {"data/nacl-hamer-wu-1972.tsv", {"Hamer and Y.-C. Wu", "1972", "Table 16", "neqsim"}},
};

QString sourceFileText(const char* path) {
    QFile file(QStringLiteral(IONETTA_SOURCE_DIR "/") + QLatin1String(path));
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("cannot read %s", path);
    }
    return QString::fromUtf8(file.readAll()).trimmed();
}

}  // namespace

class TextWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windows_data();
    void windows();
    void texts_data();
    void texts();
    void menuShowsWindowInFront();
    void closingOnlyHidesAndKeepsEdits();
    void dataSourcesOpenFromReferencesMenu();
    void dataSourcesKeepTheirPlace();

private:
    void chooseDataSourcesFromReferencesMenu();

    TForm1& form() { return m_windows->form(); }

    std::unique_ptr<ProgramWindows> m_windows;
};

void TextWindowsTest::init() {
    m_windows = std::make_unique<ProgramWindows>();
}

void TextWindowsTest::cleanup() {
    m_windows.reset();
}

void TextWindowsTest::windows_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("clientSize");
    QTest::addColumn<QStringList>("lines");
    for (const DesignedTextWindow& window : designedWindows) {
        QTest::newRow(window.name)
            << QString::fromLatin1(window.caption) << window.clientSize << window.lines;
    }
}

void TextWindowsTest::windows() {
    QFETCH(QString, caption);
    QFETCH(QSize, clientSize);
    auto* window = form().findChild<ionetta::ui::TextWindow*>(QTest::currentDataTag());
    QVERIFY(window != nullptr);

    // Created hidden, owned by the main window as a window of its own.
    QVERIFY(!window->isVisible());
    QCOMPARE(window->parentWidget(), &form());
    QVERIFY(window->isWindow());
    QCOMPARE(window->windowTitle(), caption);
    QCOMPARE(window->size(), clientSize);
    QVERIFY(!window->windowIcon().isNull());
    QCOMPARE(window->font().pixelSize(), 11);

    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // As the window system and an accessible reader report the shown window.
    QCOMPARE(window->windowHandle()->size(), clientSize);
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(window);
    QCOMPARE(reader->text(QAccessible::Name), caption);
    QCOMPARE(reader->rect().size(), clientSize);
    QCOMPARE(window->windowHandle()->transientParent(), form().windowHandle());
    QVERIFY(!window->isModal());
    QPlainTextEdit* memo = window->Memo1;
    QCOMPARE(memo->objectName(), QStringLiteral("Memo1"));
    QCOMPARE(memo->geometry(), window->rect());
    QCOMPARE(memo->font().pixelSize(), 13);
    QVERIFY(!memo->isReadOnly());
    QVERIFY(memo->tabChangesFocus());
    QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    window->resize(clientSize + QSize(100, 50));
    QCOMPARE(memo->size(), clientSize + QSize(100, 50));
}

void TextWindowsTest::texts_data() {
    windows_data();
}

// The text as an accessible reader reads it out of the text box, line by line.
void TextWindowsTest::texts() {
    QFETCH(QStringList, lines);
    auto* window = form().findChild<ionetta::ui::TextWindow*>(QTest::currentDataTag());
    auto* memo = window->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(memo);
    QCOMPARE(reader->text(QAccessible::Name), QStringLiteral("Memo1"));
    QAccessibleTextInterface* text = reader->textInterface();
    QVERIFY(text != nullptr);
    QCOMPARE(text->text(0, text->characterCount()).split(QLatin1Char('\n')), lines);
}

void TextWindowsTest::menuShowsWindowInFront() {
    form().References1->trigger();
    QVERIFY(Form3->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(Form3));
    QCOMPARE(QApplication::focusWidget(), Form3->Memo1);
    QVERIFY(!Form3->Memo1->textCursor().hasSelection());
    QVERIFY(!Form2->isVisible());
    // The main window stays usable.
    QVERIFY(form().isEnabled());
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void TextWindowsTest::closingOnlyHidesAndKeepsEdits() {
    form().About1->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
    TForm2* shown = Form2;
    QTest::keyClicks(Form2->Memo1, QStringLiteral("note"));
    Form2->move(Form2->pos() + QPoint(30, 20));
    const QPoint place = Form2->pos();
    QVERIFY(Form2->close());
    QVERIFY(!Form2->isVisible());

    form().About1->trigger();
    QCOMPARE(Form2, shown);
    QVERIFY(Form2->isVisible());
    QVERIFY(Form2->Memo1->toPlainText().startsWith(QLatin1String("note")));
    QCOMPARE(Form2->pos(), place);
}

// Right-click on the References text, then click the item the text box's own
// items are followed by.
void TextWindowsTest::chooseDataSourcesFromReferencesMenu() {
    QWidget* viewport = Form3->Memo1->viewport();
    const QPoint at(40, 30);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    const QList<QAction*> items = menu->actions();
    QVERIFY(items.size() > 2);
    QVERIFY(std::any_of(items.begin(), items.end(), [](QAction* action) {
        return action->text().startsWith(QLatin1String("Select All"));
    }));
    QVERIFY(items.at(items.size() - 2)->isSeparator());
    QAction* item = items.last();
    QCOMPARE(item->text(), QStringLiteral("Data sources and notices…"));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
}

void TextWindowsTest::dataSourcesOpenFromReferencesMenu() {
    form().References1->trigger();
    QVERIFY(QTest::qWaitForWindowActive(Form3));
    QVERIFY(form().findChild<QWidget*>(QStringLiteral("DataSources")) == nullptr);
    chooseDataSourcesFromReferencesMenu();
    if (QTest::currentTestFailed()) {
        return;
    }

    auto* window = form().findChild<QWidget*>(QStringLiteral("DataSources"));
    QVERIFY(window != nullptr);
    QVERIFY(QTest::qWaitForWindowActive(window));
    QCOMPARE(window->windowTitle(), QStringLiteral("Data sources and notices"));
    QVERIFY(window->isWindow());
    QCOMPARE(window->windowHandle()->transientParent(), form().windowHandle());
    QVERIFY(!window->isModal());
    auto* text = window->findChild<QPlainTextEdit*>(QStringLiteral("DataSourcesText"));
    QCOMPARE(QApplication::focusWidget(), text);

    // As a screen reader reads it out of the text box.
    QAccessibleTextInterface* reader = QAccessible::queryAccessibleInterface(text)->textInterface();
    const QString shown = reader->text(0, reader->characterCount());
    for (const DataSource& source : dataSources) {
        const qsizetype at = shown.indexOf(QLatin1String(source.file));
        QVERIFY2(at >= 0, source.file);
        // Its source follows the file's name, before the next file's.
        const QString entry = shown.mid(at, shown.indexOf(QLatin1String("\n\n"), at) - at);
        for (const QString& words : source.source) {
            QVERIFY2(entry.simplified().contains(words), qPrintable(source.file + (": " + words)));
        }
    }
    // The two notices whole, as their files hold them, after every source.
    const qsizetype lastSource = shown.indexOf(QLatin1String("data/nacl-hamer-wu-1972.tsv"));
    for (const char* notice : {"data/pitzer-NOTICE.txt", "data/laliberte-NOTICE.txt"}) {
        QVERIFY2(shown.indexOf(sourceFileText(notice)) > lastSource, notice);
    }

    // It opens at its top, and the rest is reached by scrolling.
    QCOMPARE(text->verticalScrollBar()->value(), 0);
    QVERIFY(text->verticalScrollBar()->maximum() > 0);
    QVERIFY(text->cursorForPosition(QPoint(4, 4)).blockNumber() == 0);
}

void TextWindowsTest::dataSourcesKeepTheirPlace() {
    form().References1->trigger();
    QVERIFY(QTest::qWaitForWindowActive(Form3));
    chooseDataSourcesFromReferencesMenu();
    if (QTest::currentTestFailed()) {
        return;
    }
    auto* window = form().findChild<QWidget*>(QStringLiteral("DataSources"));
    QVERIFY(QTest::qWaitForWindowActive(window));
    auto* text = window->findChild<QPlainTextEdit*>(QStringLiteral("DataSourcesText"));
    for (int page = 0; page < 3; ++page) {
        QTest::keyClick(text, Qt::Key_PageDown);
    }
    const int place = text->verticalScrollBar()->value();
    QVERIFY(place > 0);

    // Escape closes it, as a dialog; chosen again, it comes back where it was.
    QTest::keyClick(text, Qt::Key_Escape);
    QVERIFY(!window->isVisible());
    Form3->showInFront();
    QVERIFY(QTest::qWaitForWindowActive(Form3));
    chooseDataSourcesFromReferencesMenu();
    if (QTest::currentTestFailed()) {
        return;
    }
    QCOMPARE(form().findChild<QWidget*>(QStringLiteral("DataSources")), window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    QCOMPARE(text->verticalScrollBar()->value(), place);
}

QTEST_MAIN(TextWindowsTest)
#include "tst_textwindows.moc"
