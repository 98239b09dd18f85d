// The About and References windows: texts, ownership, showing and hiding.

#include <QDir>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <memory>

#include "files/foldermemory.h"
#include "tests/ui/programwindows.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"

class TextWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windows_data();
    void windows();
    void aboutText();
    void referencesText();
    void menuShowsWindowInFront();
    void closingOnlyHidesAndKeepsEdits();

private:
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
    QTest::newRow("Form2") << "About" << QSize(517, 318);
    QTest::newRow("Form3") << "References" << QSize(635, 299);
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

void TextWindowsTest::aboutText() {
    const QStringList lines = Form2->Memo1->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 13);
    QVERIFY(lines[0].contains(QLatin1Char('@')));
    const QStringList expected = {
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
    };
    QCOMPARE(lines.mid(1), expected);
}

void TextWindowsTest::referencesText() {
    const QStringList lines = Form3->Memo1->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 10);
    QCOMPARE(lines[0], QStringLiteral("<<References>>"));
    QCOMPARE(lines[2],
             QStringLiteral("(1) Individual Activity Coefficients of Ions in Aqueous Solutions "));
    QVERIFY(lines[3].startsWith(QLatin1String("     ")) && lines[3].at(5) != QLatin1Char(' '));
    QCOMPARE(lines[4], QStringLiteral("     J. Am. Chem. Soc., 1937, 59, 1675-1678."));
    QCOMPARE(lines[6], QStringLiteral("(2) Values of the Constants in the Debye-Huckel Equations "
                                      "for Activity Coefficients"));
    QVERIFY(lines[7].startsWith(QLatin1String("      ")) && lines[7].at(6) != QLatin1Char(' '));
    QCOMPARE(lines[8], QStringLiteral("      J. Am. Chem. Soc., 1943, 65, 1765-1769."));
    QCOMPARE(lines[9], QString());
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

QTEST_MAIN(TextWindowsTest)
#include "tst_textwindows.moc"
