// SPDX-License-Identifier: GPL-3.0-or-later
// The window layer's small pieces: the error report's text and the decimal
// separator taken from a locale.

#include <QTest>

#include "ui/commandguard.h"
#include "ui/decimalseparator.h"

class SupportTest : public QObject {
    Q_OBJECT

private slots:
    void errorReportText_data();
    void errorReportText();
    void decimalSeparator_data();
    void decimalSeparator();
};

void SupportTest::errorReportText_data() {
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty stays empty") << QByteArray() << "";
    QTest::newRow("letter gets a full stop")
        << QByteArray("Invalid floating point operation") << "Invalid floating point operation.";
    QTest::newRow("full stop not doubled") << QByteArray("Done.") << "Done.";
    QTest::newRow("conversion error gets one")
        << QByteArray("'abc' is not a valid number") << "'abc' is not a valid number.";
    QTest::newRow("closing quote, below the full stop, gets none")
        << QByteArray("Cannot open '/tmp/x'") << "Cannot open '/tmp/x'";
    QTest::newRow("closing parenthesis, below the full stop, gets none")
        << QByteArray(
               "'9\xe2\x80\xa6"
               "9' (a text of 1000000 bytes, shortened here)")
        << QString::fromUtf8("'9\u20269' (a text of 1000000 bytes, shortened here)");
    QTest::newRow("comma, below the full stop") << QByteArray("a,") << "a,";
    QTest::newRow("slash, above the full stop") << QByteArray("/tmp/") << "/tmp/.";
    QTest::newRow("non-ASCII letter") << QByteArray("caf\xc3\xa9") << QString::fromUtf8("café.");
}

void SupportTest::errorReportText() {
    QFETCH(QByteArray, message);
    QFETCH(QString, shown);
    QCOMPARE(ionetta::ui::errorReportText(std::string_view(message.constData(), message.size())),
             shown);
}

void SupportTest::decimalSeparator_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("point");
    QTest::addColumn<char>("separator");
    QTest::newRow("English") << "en_US"
                             << "." << '.';
    QTest::newRow("German") << "de_DE"
                            << "," << ',';
    QTest::newRow("French") << "fr_FR"
                            << "," << ',';
    QTest::newRow("C") << "C"
                       << "." << '.';
    // Arabic and Pashto write the Arabic decimal separator, which a field cannot take
    // as one byte: the program falls back to the full stop.
    QTest::newRow("Arabic (Egypt)") << "ar_EG" << QString::fromUtf8("\u066b") << '.';
    QTest::newRow("Pashto") << "ps_AF" << QString::fromUtf8("\u066b") << '.';
}

void SupportTest::decimalSeparator() {
    QFETCH(QString, locale);
    QFETCH(QString, point);
    QFETCH(char, separator);
    QCOMPARE(QLocale(locale).decimalPoint(), point);
    QCOMPARE(ionetta::ui::decimalSeparatorOf(QLocale(locale)), separator);
}

QTEST_MAIN(SupportTest)
#include "tst_support.moc"
