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
#include <QLocale>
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
#include "plotdata/plotframe.h"
#include "plotdata/plotseries.h"
#include "ui/commandguard.h"

namespace ionetta::ui {

namespace {

constexpr QSize startSize(640, 480);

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

// Numbers in the program's decimal separator, with no grouping of thousands.
QLocale tickLocale(char separator) {
    QLocale locale = separator == ',' ? QLocale(QLocale::German) : QLocale::c();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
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
    const QString tickFormat = QStringLiteral("%.%1g").arg(plotTickDigits);
    m_xAxis->setLabelFormat(tickFormat);
    m_yAxis->setLabelFormat(tickFormat);
    m_chart->addAxis(m_xAxis, Qt::AlignBottom);
    m_chart->addAxis(m_yAxis, Qt::AlignLeft);
    m_chart->setLocalizeNumbers(true);
    m_chart->setLocale(tickLocale(m_separator()));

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
    m_curve->setName(QString::fromStdString(plotCurveName(series.rowsPlotted)));
    m_curve->replace(qtPoints(series.points));
    const PlotFrame frame = plotFrame(series);
    setAxisRanges(frame);
    if (series.points.empty()) {
        // Nothing to round the axis to: the shading spans the unit square.
        shadeBeyondUsualRange(frame, 0, 1);
    }
}

// The y axis ends on round numbers, and the shading spans it whole.
void PlotWindow::setAxisRanges(const PlotFrame& frame) {
    m_xAxis->setRange(frame.x.low, frame.x.high);
    m_yAxis->setRange(frame.y.low, frame.y.high);
    m_yAxis->applyNiceNumbers();
    shadeBeyondUsualRange(frame, m_yAxis->min(), m_yAxis->max());
}

void PlotWindow::shadeBeyondUsualRange(const PlotFrame& frame, double yMin, double yMax) {
    const auto [from, to] = frame.shading;
    m_beyondUsualRange->upperSeries()->replace({{from, yMax}, {to, yMax}});
    m_beyondUsualRange->lowerSeries()->replace({{from, yMin}, {to, yMin}});
    m_beyondUsualRange->setVisible(frame.shaded);
    for (QLegendMarker* marker : m_chart->legend()->markers(m_beyondUsualRange)) {
        marker->setVisible(frame.shaded);
    }
}

QString PlotWindow::parameterText() const {
    return QString::fromStdString(plotTitle(m_state));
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
