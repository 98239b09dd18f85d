// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/plotwindow.h"

#include <QAction>
#include <QAreaSeries>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImageWriter>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QScreen>
#include <QSvgGenerator>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "calc/number/errors.h"
#include "calc/programtexts.h"
#include "calc/state.h"
#include "files/outputfile.h"
#include "plotdata/plotseries.h"
#include "ui/commandguard.h"

namespace ionetta::ui {

namespace {

constexpr QSize startSize(640, 480);

// A field text as the results file writes it, shortened in the middle when long, so
// that the title stays one line.
QString shortFieldText(const std::string& text) {
    constexpr qsizetype longest = 24;
    const QString whole = QString::fromStdString(text);
    if (whole.size() <= longest) {
        return whole;
    }
    return whole.left(longest / 2 - 1) + QStringLiteral("…") + whole.right(longest / 2 - 1);
}

QList<QPointF> qtPoints(const std::vector<PlotPoint>& points) {
    QList<QPointF> converted;
    converted.reserve(static_cast<qsizetype>(points.size()));
    for (const PlotPoint& point : points) {
        converted.append(QPointF(point.x, point.y));
    }
    return converted;
}

// The file names the save dialog offers: a PNG or an SVG image.
QStringList imageFilters() {
    return {QStringLiteral("PNG image (*.png)"), QStringLiteral("SVG image (*.svg)")};
}

// A range of one value still needs a width to be drawn.
std::pair<double, double> drawableRange(double low, double high) {
    if (high > low) {
        return {low, high};
    }
    const double margin = low == 0 ? 1 : std::fabs(low) * 0.1;
    return {low - margin, high + margin};
}

}  // namespace

PlotWindow::PlotWindow(QWidget* owner, const CalculatorState& state,
                       std::function<char()> separator, WorkerPool& pool)
    : OwnedWindow(owner, Escape::closes),
      m_state(state),
      m_separator(std::move(separator)),
      m_pool(pool),
      m_chart(new QChart),
      m_view(new QChartView(m_chart, this)),
      m_curve(new QLineSeries(m_chart)),
      m_beyondUsualRange(new QAreaSeries(new QLineSeries(m_chart), new QLineSeries(m_chart))),
      m_xAxis(new QValueAxis(m_chart)),
      m_yAxis(new QValueAxis(m_chart)) {
    setObjectName(QStringLiteral("PlotWindow"));
    setWindowTitle(QStringLiteral("Activity coefficient against ionic strength"));

    m_xAxis->setTitleText(QStringLiteral("Ionic strength (mol/L)"));
    m_yAxis->setTitleText(QStringLiteral("Activity coefficient γ"));
    m_xAxis->setLabelFormat(QStringLiteral("%.4g"));
    m_yAxis->setLabelFormat(QStringLiteral("%.4g"));
    m_chart->addAxis(m_xAxis, Qt::AlignBottom);
    m_chart->addAxis(m_yAxis, Qt::AlignLeft);
    m_chart->setLocalizeNumbers(true);

    m_beyondUsualRange->setObjectName(QStringLiteral("beyondUsualRange"));
    m_beyondUsualRange->setName(QString::fromStdString(plotUsualRangeLegend(m_separator())));
    m_beyondUsualRange->setColor(QColor(128, 128, 128, 48));
    m_beyondUsualRange->setBorderColor(QColor(128, 128, 128, 96));
    m_chart->addSeries(m_beyondUsualRange);
    m_curve->setObjectName(QStringLiteral("curve"));
    m_curve->setPen(QPen(QColor(0, 0, 192), 1.5));
    m_chart->addSeries(m_curve);
    for (QAbstractSeries* series : {static_cast<QAbstractSeries*>(m_beyondUsualRange),
                                    static_cast<QAbstractSeries*>(m_curve)}) {
        series->attachAxis(m_xAxis);
        series->attachAxis(m_yAxis);
    }
    m_chart->legend()->setAlignment(Qt::AlignBottom);
    // Millions of points are drawn only as their decimation; no animation either.
    m_chart->setAnimationOptions(QChart::NoAnimation);

    m_view->setObjectName(QStringLiteral("chartView"));
    m_view->setRenderHint(QPainter::Antialiasing);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    createActions();
    resize(startSize);
}

void PlotWindow::createActions() {
    auto* saveImageAction = new QAction(QStringLiteral("&Save Image…"), this);
    saveImageAction->setObjectName(QStringLiteral("saveImageAction"));
    connect(saveImageAction, &QAction::triggered, this, &PlotWindow::saveImageClick);
    auto* copyImageAction = new QAction(QStringLiteral("&Copy Image"), this);
    copyImageAction->setObjectName(QStringLiteral("copyImageAction"));
    copyImageAction->setShortcut(QKeySequence::Copy);
    connect(copyImageAction, &QAction::triggered, this, &PlotWindow::copyImageClick);
    m_view->addAction(saveImageAction);
    m_view->addAction(copyImageAction);
    m_view->setContextMenuPolicy(Qt::ActionsContextMenu);
    copyImageAction->setShortcutContext(Qt::WindowShortcut);
}

void PlotWindow::showInFront() {
    if (m_stale) {
        refresh();
    }
    showInFrontWithFocusIn(m_view);
}

void PlotWindow::tableChanged() {
    m_stale = true;
    if (isVisible()) {
        refresh();
    }
}

void PlotWindow::refresh() {
    const PlotSeries series =
        readPlotSeries(m_state.table(), m_separator(), decimationColumns(), m_pool);
    m_stale = false;
    m_chart->setTitle(parameterText());
    m_curve->setName(QStringLiteral("γ (%1 rows)").arg(series.rowsPlotted));
    m_curve->replace(qtPoints(series.points));
    if (series.points.empty()) {
        setAxisRanges(0, 1, 0, 1);
        shadeBeyondUsualRange(0, 1, 0, 1);
        return;
    }
    setAxisRanges(series.xMin, series.xMax, series.yMin, series.yMax);
}

void PlotWindow::setAxisRanges(double xMin, double xMax, double yMin, double yMax) {
    const auto [xLow, xHigh] = drawableRange(xMin, xMax);
    auto [yLow, yHigh] = drawableRange(yMin, yMax);
    const double yMargin = (yHigh - yLow) * 0.05;
    yLow -= yMargin;
    yHigh += yMargin;
    m_xAxis->setRange(xLow, xHigh);
    m_yAxis->setRange(yLow, yHigh);
    m_yAxis->applyNiceNumbers();
    yLow = m_yAxis->min();
    yHigh = m_yAxis->max();
    shadeBeyondUsualRange(xLow, xHigh, yLow, yHigh);
}

void PlotWindow::shadeBeyondUsualRange(double xMin, double xMax, double yMin, double yMax) {
    const double usualRangeEnd = plotUsualRangeEnd();
    const bool shown = xMax > usualRangeEnd;
    const double from = std::max(usualRangeEnd, xMin);
    m_beyondUsualRange->upperSeries()->replace({{from, yMax}, {xMax, yMax}});
    m_beyondUsualRange->lowerSeries()->replace({{from, yMin}, {xMax, yMin}});
    m_beyondUsualRange->setVisible(shown);
    for (QLegendMarker* marker : m_chart->legend()->markers(m_beyondUsualRange)) {
        marker->setVisible(shown);
    }
}

// z, A, B and 10⁸×å as their field texts stand, the way the results file writes them.
QString PlotWindow::parameterText() const {
    return QStringLiteral("z = %1,  A = %2,  B = %3,  10⁸×å = %4")
        .arg(shortFieldText(m_state.text(Field::zvalue)),
             shortFieldText(m_state.text(Field::ParamA)),
             shortFieldText(m_state.text(Field::ParamB)),
             shortFieldText(m_state.text(Field::Radius)));
}

// One column for each device pixel across the screen: however wide the window is
// made, no column is wider than a pixel, so the curve needs no second reading.
int PlotWindow::decimationColumns() const {
    const QScreen* shownOn = screen();
    if (shownOn == nullptr) {
        return 4096;
    }
    const double pixels = shownOn->geometry().width() * shownOn->devicePixelRatio();
    return std::max(1024, static_cast<int>(std::ceil(pixels)));
}

// A plot's image is a few hundred kilobytes, so it is formed in memory whole.
QByteArray PlotWindow::imageBytes(bool svg) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (svg) {
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(m_view->size());
        generator.setViewBox(m_view->rect());
        generator.setTitle(windowTitle());
        generator.setDescription(parameterText());
        QPainter painter(&generator);
        m_view->render(&painter);
    } else {
        QImageWriter png(&buffer, "PNG");
        if (!png.write(m_view->grab().toImage())) {
            throw Error("The PNG image could not be formed: " + png.errorString().toStdString());
        }
    }
    return buffer.data();
}

void PlotWindow::writeImage(const QString& path) {
    const QByteArray bytes = imageBytes(path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive));
    OutputFile file(path.toStdString());
    file.write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    file.commit();
}

void PlotWindow::saveImageClick() {
    // Qt's own dialog, as File › Save uses.
    QFileDialog dialog(this, QStringLiteral("Save Image"));
    dialog.setObjectName(QStringLiteral("SaveImageDialog"));
    dialog.setOptions(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(imageFilters());
    dialog.setDefaultSuffix(QStringLiteral("png"));
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        dialog.setDefaultSuffix(filter.contains(QStringLiteral("svg")) ? QStringLiteral("svg")
                                                                       : QStringLiteral("png"));
    });
    if (!m_lastSavePath.isEmpty()) {
        dialog.selectFile(m_lastSavePath);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    m_lastSavePath = dialog.selectedFiles().constFirst();
    runCommand(this, [this] { writeImage(m_lastSavePath); });
}

void PlotWindow::copyImageClick() {
    QGuiApplication::clipboard()->setPixmap(m_view->grab());
}

}  // namespace ionetta::ui
