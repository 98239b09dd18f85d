// SPDX-License-Identifier: GPL-3.0-or-later
// The plot window opened from the grid's context menu: what it draws, how it
// follows the table, and its images.

#include <QAction>
#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>

#include <csignal>
#include <memory>

#include "tests/ui/messageboxwatcher.h"
#include "tests/ui/programwindows.h"
#include "ui/plotwindow.h"
#include "ui/resultsgrid.h"

using ionetta::ui::PlotWindow;

class PlotTest : public QObject {
    Q_OBJECT

public:
    // Plot… as the grid's context menu shows it.
    enum class PlotItem { noMenuOpened, disabled, enabled };
    Q_ENUM(PlotItem)

private slots:
    void init();
    void cleanup();

    void plotUnavailableWithoutDataRows();
    void windowShowsTheSweep();
    void openedTwiceIsOneWindow();
    void followsLaterSweeps();
    void escapeCloses();
    void savesPngAndSvg();
    void saveFailureNamesTheFileAndTheReason_data();
    void saveFailureNamesTheFileAndTheReason();
    void failedWriteKeepsTheEarlierImage_data();
    void failedWriteKeepsTheEarlierImage();
    void copiesTheImage();
    void tickLabelsUseTheProgramsSeparator();

private:
    TForm1& form() { return m_windows->form(); }
    void sweep(const char* min, const char* max, const char* interval);
    PlotWindow* openPlot();
    PlotItem plotItemInTheMenu();
    QStringList saveImageAs(PlotWindow* plot, const QTemporaryDir& folder, const QString& name);

    std::unique_ptr<ProgramWindows> m_windows;
};

void PlotTest::init() {
    m_windows = std::make_unique<ProgramWindows>();
    form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form()));
}

void PlotTest::cleanup() {
    m_windows.reset();
}

void PlotTest::sweep(const char* min, const char* max, const char* interval) {
    form().Imin->setText(QString::fromLatin1(min));
    form().Imax->setText(QString::fromLatin1(max));
    form().Iinterval->setText(QString::fromLatin1(interval));
    QTest::mouseClick(form().Button1, Qt::LeftButton);
}

namespace {

QChartView* chartViewOf(PlotWindow* plot) {
    return plot->findChild<QChartView*>(QStringLiteral("chartView"));
}

// The chart's series by its object name.
template <typename Series>
Series* seriesOf(PlotWindow* plot, const QString& name) {
    for (QAbstractSeries* series : chartViewOf(plot)->chart()->series()) {
        if (series->objectName() == name) {
            return qobject_cast<Series*>(series);
        }
    }
    qFatal("no series %s", qPrintable(name));
}

QLineSeries* curveOf(PlotWindow* plot) {
    return seriesOf<QLineSeries>(plot, QStringLiteral("curve"));
}

QAreaSeries* usualRangeShadingOf(PlotWindow* plot) {
    return seriesOf<QAreaSeries>(plot, QStringLiteral("beyondUsualRange"));
}

}  // namespace

PlotWindow* PlotTest::openPlot() {
    form().StringGrid1->findChild<QAction*>(QStringLiteral("plotAction"))->trigger();
    return form().findChild<PlotWindow*>(QStringLiteral("PlotWindow"));
}

// Opens the grid's real context menu and reads Plot… in it.
PlotTest::PlotItem PlotTest::plotItemInTheMenu() {
    PlotItem item = PlotItem::noMenuOpened;
    QTimer::singleShot(50, this, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            return;
        }
        for (QAction* action : menu->actions()) {
            if (action->text() == QStringLiteral("&Plot…")) {
                item = action->isEnabled() ? PlotItem::enabled : PlotItem::disabled;
            }
        }
        menu->close();
    });
    QWidget* viewport = form().StringGrid1->viewport();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20),
                            viewport->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(viewport, &event);
    return item;
}

// Save Image… with `name` chosen in `folder` in its dialog; returns the file types
// the dialog offered.
QStringList PlotTest::saveImageAs(PlotWindow* plot, const QTemporaryDir& folder,
                                  const QString& name) {
    QStringList offered;
    QTimer::singleShot(0, plot, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || dialog->objectName() != QStringLiteral("SaveImageDialog")) {
            qFatal("no Save Image dialog");
        }
        offered = dialog->nameFilters();
        dialog->setDirectory(folder.path());
        dialog->selectFile(name);
        static_cast<QDialog*>(dialog)->accept();
    });
    plot->findChild<QAction*>(QStringLiteral("saveImageAction"))->trigger();
    return offered;
}

void PlotTest::plotUnavailableWithoutDataRows() {
    // The start-up table: empty rows below the header.
    QCOMPARE(plotItemInTheMenu(), PlotItem::disabled);
    // Cut to its one row, which holds only the captions.
    sweep("1", "0", "0.1");
    QCOMPARE(plotItemInTheMenu(), PlotItem::disabled);
    sweep("0", "0.002", "0.001");
    QCOMPARE(plotItemInTheMenu(), PlotItem::enabled);
}

void PlotTest::windowShowsTheSweep() {
    sweep("0", "0.2", "0.05");
    PlotWindow* plot = openPlot();
    QVERIFY(plot != nullptr);
    QVERIFY(plot->isVisible());
    QCOMPARE(plot->parentWidget(), &form());
    QCOMPARE(plot->windowTitle(), QStringLiteral("Activity coefficient against ionic strength"));
    const QChart* chart = chartViewOf(plot)->chart();
    QCOMPARE(chart->axes(Qt::Horizontal).constFirst()->titleText(),
             QStringLiteral("Ionic strength (mol/L)"));
    QCOMPARE(chart->axes(Qt::Vertical).constFirst()->titleText(),
             QStringLiteral("Activity coefficient γ"));
    QCOMPARE(chart->title(), QStringLiteral("z = 1,  A = 0.5092,  B = 0.3286,  10⁸×å = 4.0"));
    const QList<QPointF> expected{
        {0, 1}, {0.05, 0.8166}, {0.1, 0.7696}, {0.15, 0.7401}, {0.2, 0.7188}};
    QCOMPARE(curveOf(plot)->points(), expected);
    QCOMPARE(curveOf(plot)->name(), QStringLiteral("γ (5 rows)"));
    QVERIFY(usualRangeShadingOf(plot)->isVisible());
    QCOMPARE(usualRangeShadingOf(plot)->upperSeries()->at(0).x(), 0.1);
}

void PlotTest::openedTwiceIsOneWindow() {
    sweep("0", "0.002", "0.001");
    PlotWindow* first = openPlot();
    first->close();
    PlotWindow* second = openPlot();
    QCOMPARE(second, first);
    QVERIFY(second->isVisible());
    QCOMPARE(form().findChildren<PlotWindow*>().size(), 1);
}

void PlotTest::followsLaterSweeps() {
    sweep("0", "0.002", "0.001");
    PlotWindow* plot = openPlot();
    QCOMPARE(curveOf(plot)->count(), 3);
    form().zvalue->setText(QStringLiteral("2"));
    sweep("0", "0.05", "0.05");
    QCOMPARE(curveOf(plot)->points(), (QList<QPointF>{{0, 1}, {0.05, 0.4446}}));
    QVERIFY(chartViewOf(plot)->chart()->title().startsWith(QStringLiteral("z = 2,")));
    QVERIFY(!usualRangeShadingOf(plot)->isVisible());
}

void PlotTest::escapeCloses() {
    sweep("0", "0.002", "0.001");
    PlotWindow* plot = openPlot();
    QVERIFY(QTest::qWaitForWindowActive(plot));
    QTest::keyClick(chartViewOf(plot), Qt::Key_Escape);
    QVERIFY(!plot->isVisible());
    QVERIFY(form().isVisible());
}

void PlotTest::savesPngAndSvg() {
    sweep("0", "0.2", "0.001");
    PlotWindow* plot = openPlot();
    QTemporaryDir folder;
    const QString png = folder.filePath(QStringLiteral("plot.png"));
    const QString svg = folder.filePath(QStringLiteral("plot.svg"));
    QCOMPARE(
        saveImageAs(plot, folder, QStringLiteral("plot.png")),
        (QStringList{QStringLiteral("PNG image (*.png)"), QStringLiteral("SVG image (*.svg)")}));
    saveImageAs(plot, folder, QStringLiteral("plot.svg"));
    QFile pngFile(png);
    QVERIFY(pngFile.open(QIODevice::ReadOnly));
    QCOMPARE(pngFile.read(8), QByteArray("\x89PNG\r\n\x1a\n"));
    QFile svgFile(svg);
    QVERIFY(svgFile.open(QIODevice::ReadOnly));
    const QByteArray svgText = svgFile.readAll();
    QVERIFY(svgText.contains("<svg"));
    QVERIFY(svgText.contains("Activity coefficient against ionic strength"));
}

void PlotTest::saveFailureNamesTheFileAndTheReason_data() {
    QTest::addColumn<QString>("fileName");
    QTest::newRow("PNG") << "plot.png";
    QTest::newRow("SVG") << "plot.svg";
}

void PlotTest::saveFailureNamesTheFileAndTheReason() {
    QFETCH(QString, fileName);
    sweep("0", "0.002", "0.001");
    PlotWindow* plot = openPlot();
    QTemporaryDir folder;
    const QString name = QStringLiteral("no such folder/") + fileName;
    const SeenMessageBox box = runAndCloseMessageBox([&] { saveImageAs(plot, folder, name); });
    QVERIFY(box.shown);
    QCOMPARE(box.caption, QStringLiteral("ionetta"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.text, QStringLiteral("Cannot create '%1': No such file or directory.")
                           .arg(folder.filePath(name)));
    QVERIFY(plot->isVisible());
}

void PlotTest::failedWriteKeepsTheEarlierImage_data() {
    saveFailureNamesTheFileAndTheReason_data();
}

// The disk fills up while the image is written: files may grow to a few bytes only.
void PlotTest::failedWriteKeepsTheEarlierImage() {
    QFETCH(QString, fileName);
    sweep("0", "0.002", "0.001");
    PlotWindow* plot = openPlot();
    QTemporaryDir folder;
    const QString path = folder.filePath(fileName);
    const QByteArray earlier = "the earlier image";
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(earlier);
    }
    rlimit usual{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &usual), 0);
    rlimit small = usual;
    small.rlim_cur = 64;
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The dialog asks whether to replace the earlier image (Yes), then the error box
    // tells of the failure (OK).
    QString reported;
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        if (QAbstractButton* yes = box->button(QMessageBox::Yes)) {
            yes->click();
        } else if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
            reported = box->text();
            ok->click();
        }
    });
    answer.start(5);
    saveImageAs(plot, folder, fileName);
    answer.stop();
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &usual), 0);
    std::signal(SIGXFSZ, previousHandler);
    QCOMPARE(reported, QStringLiteral("Cannot write '%1': File too large.").arg(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), earlier);
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{fileName});
}

void PlotTest::copiesTheImage() {
    sweep("0", "0.002", "0.001");
    PlotWindow* plot = openPlot();
    QGuiApplication::clipboard()->clear();
    plot->findChild<QAction*>(QStringLiteral("copyImageAction"))->trigger();
    const QImage image = QGuiApplication::clipboard()->image();
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), chartViewOf(plot)->size() * plot->devicePixelRatio());
}

// The axes' numbers are written with the window's decimal separator, the one the
// fields use, whatever Qt's own locale writes: Pashto's Qt locale writes Arabic-Indic
// digits and the momayyez, the program the full stop. Run under LC_NUMERIC=de_DE
// and ps_AF too.
void PlotTest::tickLabelsUseTheProgramsSeparator() {
    const QString numeric = qEnvironmentVariable("LC_NUMERIC");
    const QString separator =
        numeric.startsWith(QLatin1String("de_")) ? QStringLiteral(",") : QStringLiteral(".");
    form().Imin->setText(QStringLiteral("0"));
    form().Imax->setText(QStringLiteral("0") + separator + QStringLiteral("2"));
    form().Iinterval->setText(QStringLiteral("0") + separator + QStringLiteral("05"));
    QTest::mouseClick(form().Button1, Qt::LeftButton);
    PlotWindow* plot = openPlot();
    QVERIFY(plot != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(plot));
    const QRegularExpression number(
        QStringLiteral("^-?[0-9]+(%1[0-9]+)?$").arg(QRegularExpression::escape(separator)));
    QStringList ticks;
    for (QGraphicsItem* item : chartViewOf(plot)->scene()->items()) {
        if (auto* text = qgraphicsitem_cast<QGraphicsTextItem*>(item);
            text != nullptr && text->isVisible()) {
            const QString shown = text->toPlainText();
            if (!shown.isEmpty() && !shown.contains(QLatin1Char(' '))) {
                ticks << shown;
            }
        }
    }
    QVERIFY2(ticks.size() >= 4, qPrintable(ticks.join(QLatin1Char(' '))));
    for (const QString& tick : ticks) {
        QVERIFY2(number.match(tick).hasMatch(), qPrintable(tick));
    }
    QVERIFY2(!ticks.filter(separator).isEmpty(), qPrintable(ticks.join(QLatin1Char(' '))));
}

QTEST_MAIN(PlotTest)
#include "tst_plot.moc"
