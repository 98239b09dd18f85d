// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/curvewindow.h"

#include <QAction>
#include <QAreaSeries>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGuiApplication>
#include <QImageWriter>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QPainter>
#include <QScatterSeries>
#include <QSvgGenerator>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <array>
#include <atomic>
#include <limits>
#include <string_view>

#include "calc/number/errors.h"
#include "calc/number/numberwriting.h"
#include "calc/programtexts.h"
#include "calc/solutioncommand.h"
#include "files/outputfile.h"
#include "platform/parallelsweep.h"
#include "platform/workerpool.h"
#include "plotdata/plotframe.h"
#include "ui/commandguard.h"
#include "ui/sweepprogress.h"

namespace ionetta::ui {

namespace {

constexpr QSize startSize(960, 720);
constexpr ProgressTexts curveProgressTexts{"Plot against concentration", "Computing the curve..."};
const QString everyEquation = QStringLiteral("every");

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// One colour per equation, in the list's order, so that a curve and its shading match.
QColor equationColor(ActivityEquation equation) {
    static constexpr std::array<QRgb, 5> colors{0x1f4e9c, 0x8c564b, 0x2ca02c, 0xd08c00, 0xc0182a};
    for (std::size_t at = 0; at < activityEquations.size(); ++at) {
        if (activityEquations[at].equation == equation) {
            return QColor::fromRgb(colors[at]);
        }
    }
    return Qt::black;
}

// The rows of one equation's curve, each a core call, spread over the pool's threads.
std::vector<Solution> curveRows(const CurveInput& curve, double top, int steps, WorkerPool& pool,
                                SweepProgress& progress) {
    std::vector<Solution> rows(static_cast<std::size_t>(steps) + 1);
    std::atomic<int> next{0};
    progress.points = steps + 1;
    pool.run([&](unsigned) {
        for (int row = next++; row <= steps; row = next++) {
            if (progress.cancelRequested) {
                throw SweepCancelledError();
            }
            rows[static_cast<std::size_t>(row)] = curvePoint(curve, curveFactor(top, steps, row));
            ++progress.pointsDone;
        }
    });
    return rows;
}

struct EquationCurve {
    ActivityEquation equation;
    std::vector<Solution> rows;
};

// What the axes span, grown by each point drawn.
struct Extent {
    double xHigh = 0;
    double yLow = std::numeric_limits<double>::infinity();
    double yHigh = -std::numeric_limits<double>::infinity();
    void take(double x, double y) {
        xHigh = std::max(xHigh, x);
        yLow = std::min(yLow, y);
        yHigh = std::max(yHigh, y);
    }
};

QValueAxis* addAxis(QChart* chart, const QString& title, Qt::Alignment alignment) {
    auto* axis = new QValueAxis(chart);
    axis->setTitleText(title);
    axis->setLabelFormat(QStringLiteral("%.%1g").arg(plotTickDigits));
    chart->addAxis(axis, alignment);
    return axis;
}

void attach(QChart* chart, QAbstractSeries* series, const QString& name) {
    series->setName(name);
    chart->addSeries(series);
    for (QAbstractAxis* axis : chart->axes()) {
        series->attachAxis(axis);
    }
}

void clearChart(QChart* chart) {
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
}

QString curveName(const EquationInfo& info, const std::string& salt, bool severalSalts) {
    QString name = severalSalts ? fromUtf8(salt) + QStringLiteral(", ") : QString();
    name += fromUtf8(info.title);
    if (info.unit.symbol != molalUnit.symbol) {
        name += QStringLiteral(" (y± as γ±)");
    }
    return name;
}

// The salt's molal gamma+- against its molality, the rows without a density left out.
QList<QPointF> saltPoints(const std::vector<Solution>& rows, std::size_t salt, Extent& extent) {
    QList<QPointF> points;
    for (const Solution& row : rows) {
        const std::optional<double> molality = molalityOf(row, row.salts[salt]);
        const std::optional<double> gamma = molalMeanGammaOf(row, row.salts[salt]);
        if (molality && gamma) {
            points.append(QPointF(*molality, *gamma));
            extent.take(*molality, *gamma);
        }
    }
    return points;
}

// The first salt's molality from the first row whose ionic strength passes the
// equation's usual range; none where no row does, or where none has a molality.
std::optional<double> usualRangeLeftAt(const EquationCurve& curve) {
    const double end = equationInfo(curve.equation).usualRangeEnd;
    for (const Solution& row : curve.rows) {
        if (ionicStrengthAsWritten(row.ionicStrength) > end) {
            return molalityOf(row, row.salts.front());
        }
    }
    return std::nullopt;
}

// Grey as on the plot against ionic strength; where several equations have left
// their ranges the shades add up, darker the fewer equations still hold.
void shadeBeyondUsualRange(QChart* chart, double from, double to, double yLow, double yHigh) {
    auto* upper = new QLineSeries(chart);
    auto* lower = new QLineSeries(chart);
    upper->append({{from, yHigh}, {to, yHigh}});
    lower->append({{from, yLow}, {to, yLow}});
    auto* area = new QAreaSeries(upper, lower);
    area->setObjectName(QStringLiteral("beyondUsualRange"));
    area->setColor(QColor(128, 128, 128, 32));
    area->setBorderColor(Qt::transparent);
    attach(chart, area, QString());
    for (QLegendMarker* marker : chart->legend()->markers(area)) {
        marker->setVisible(false);
    }
}

// The note that says what the shades are: each equation's usual range.
QString shadingNote(const std::vector<ActivityEquation>& shaded, char separator) {
    QStringList ranges;
    for (const ActivityEquation equation : shaded) {
        const EquationInfo& info = equationInfo(equation);
        ranges.append(QStringLiteral("%1 I > %2 %3")
                          .arg(fromUtf8(info.title),
                               fromUtf8(writeNumberText(info.usualRangeEnd, separator)),
                               fromUtf8(info.unit.symbol)));
    }
    return QStringLiteral("Shaded beyond the usual range: %1.\n")
        .arg(ranges.join(QStringLiteral("; ")));
}

// phi and a_w by Pitzer's equations against the first salt's molality, which their
// rows hold as its concentration.
void drawOsmotic(QChart* osmotic, const std::vector<Solution>& rows, const QString& composition) {
    const std::string& firstSalt = rows.front().salts.front().formula;
    osmotic->setTitle(QStringLiteral("%1, φ and a_w by Pitzer's equations").arg(composition));
    QValueAxis* molalityAxis = addAxis(
        osmotic,
        QStringLiteral("Molality of %1 (%2)").arg(firstSalt.c_str(), molalUnit.words.data()),
        Qt::AlignBottom);
    QValueAxis* valueAxis = addAxis(osmotic, QStringLiteral("φ, a_w"), Qt::AlignLeft);
    auto* phi = new QLineSeries(osmotic);
    auto* waterActivity = new QLineSeries(osmotic);
    phi->setObjectName(QStringLiteral("phi"));
    waterActivity->setObjectName(QStringLiteral("waterActivity"));
    Extent values;
    for (const Solution& row : rows) {
        const double m = row.salts.front().concentration;
        if (row.osmoticCoefficient && row.waterActivity) {
            phi->append(m, row.osmoticCoefficient->toDouble());
            waterActivity->append(m, row.waterActivity->toDouble());
            values.take(m, row.osmoticCoefficient->toDouble());
            values.take(m, row.waterActivity->toDouble());
        }
    }
    attach(osmotic, phi, QStringLiteral("osmotic coefficient φ"));
    attach(osmotic, waterActivity, QStringLiteral("water activity a_w"));
    molalityAxis->setRange(0, values.xHigh);
    valueAxis->setRange(values.yLow, values.yHigh);
    valueAxis->applyNiceNumbers();
}

}  // namespace

CurveWindow::CurveWindow(QWidget* owner, std::function<char()> separator)
    : OwnedWindow(owner, Escape::closes),
      m_separator(std::move(separator)),
      m_pool(std::make_unique<WorkerPool>(WorkerPool::processorCount())),
      m_top(new QLineEdit(QStringLiteral("2"), this)),
      m_equation(new QComboBox(this)),
      m_notes(new QLabel(this)),
      m_tabs(new QTabWidget(this)),
      m_gammaView(newChartTab(QStringLiteral("gammaChart"), QStringLiteral("γ±"))),
      m_osmoticView(newChartTab(QStringLiteral("osmoticChart"), QStringLiteral("φ and a_w"))) {
    setObjectName(QStringLiteral("CurveWindow"));
    setWindowTitle(QStringLiteral("Plot against concentration"));
    m_top->setObjectName(QStringLiteral("top"));
    m_top->setToolTip(
        QStringLiteral("The curve runs from 0 to this factor times the typed concentrations."));
    m_equation->setObjectName(QStringLiteral("curveEquation"));
    m_equation->addItem(QStringLiteral("Every equation"), everyEquation);
    for (const EquationInfo& info : activityEquations) {
        m_equation->addItem(fromUtf8(info.choiceText), fromUtf8(info.name));
    }
    m_notes->setObjectName(QStringLiteral("curveNotes"));
    m_notes->setWordWrap(true);
    m_tabs->setObjectName(QStringLiteral("curveTabs"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Up to (× the typed concentrations):"), m_top);
    form->addRow(QStringLiteral("&Equation:"), m_equation);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_tabs, 1);
    layout->addWidget(m_notes);
    connect(m_top, &QLineEdit::editingFinished, this, &CurveWindow::redraw);
    connect(m_equation, &QComboBox::currentIndexChanged, this, &CurveWindow::redraw);
    createActions();
    resize(startSize);
}

CurveWindow::~CurveWindow() = default;

QChartView* CurveWindow::newChartTab(const QString& name, const QString& title) {
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignRight);
    chart->setLocalizeNumbers(true);
    auto* view = new QChartView(chart, this);
    view->setObjectName(name);
    view->setRenderHint(QPainter::Antialiasing);
    m_tabs->addTab(view, title);
    return view;
}

QChartView* CurveWindow::shownChart() const {
    return static_cast<QChartView*>(m_tabs->currentWidget());
}

void CurveWindow::createActions() {
    auto* saveImageAction = new QAction(QStringLiteral("&Save Image…"), this);
    saveImageAction->setObjectName(QStringLiteral("saveImageAction"));
    connect(saveImageAction, &QAction::triggered, this, &CurveWindow::saveImageClick);
    auto* copyImageAction = new QAction(QStringLiteral("&Copy Image"), this);
    copyImageAction->setObjectName(QStringLiteral("copyImageAction"));
    copyImageAction->setShortcut(QKeySequence::Copy);
    copyImageAction->setShortcutContext(Qt::WindowShortcut);
    connect(copyImageAction, &QAction::triggered, this, &CurveWindow::copyImageClick);
    for (QChartView* view : {m_gammaView, m_osmoticView}) {
        view->addAction(saveImageAction);
        view->addAction(copyImageAction);
        view->setContextMenuPolicy(Qt::ActionsContextMenu);
    }
}

void CurveWindow::showFor(const SolutionInput& input) {
    m_input = input;
    redraw();
    showInFrontWithFocusIn(m_top);
}

std::vector<ActivityEquation> CurveWindow::chosenEquations() const {
    const QString chosen = m_equation->currentData().toString();
    std::vector<ActivityEquation> equations;
    for (const EquationInfo& info : activityEquations) {
        if (chosen == everyEquation || chosen == fromUtf8(info.name)) {
            equations.push_back(info.equation);
        }
    }
    return equations;
}

void CurveWindow::redraw() {
    QChart* gamma = m_gammaView->chart();
    QChart* osmotic = m_osmoticView->chart();
    clearChart(gamma);
    clearChart(osmotic);
    m_notes->setStyleSheet(QString());
    m_notes->clear();
    std::vector<EquationCurve> curves;
    std::vector<const MeasuredSeries*> measured;
    try {
        const double top = readCurveTop(m_top->text().toStdString(), m_separator());
        for (const ActivityEquation equation : chosenEquations()) {
            SolutionInput input = m_input;
            input.equation = equation;
            input.separator = m_separator();
            const CurveInput curve = curveInput(input);
            EquationCurve drawn{equation, {}};
            if (!runWithProgress(
                    this, curveProgressTexts, "CurveProgress", [&](SweepProgress& progress) {
                        drawn.rows = curveRows(curve, top, defaultCurveSteps, *m_pool, progress);
                    })) {
                return;
            }
            if (curves.empty()) {
                const Solution& last = drawn.rows.back();
                measured = measuredSeriesFor(curve.composition,
                                             last.density ? last.densityCelsius : last.celsius);
            }
            curves.push_back(std::move(drawn));
        }
    } catch (const Error& error) {
        m_notes->setStyleSheet(QStringLiteral("color: #b00020;"));
        m_notes->setText(errorReportText(error.what()));
        return;
    }

    const QString scale = QStringLiteral("molal scale");
    gamma->setTitle(
        QStringLiteral("%1 (typed in %2), γ± against molality")
            .arg(m_input.composition.c_str(),
                 fromUtf8(concentrationUnit(m_input.scale.value_or(equationScale(m_input.equation)))
                              .words)));
    QValueAxis* xAxis = addAxis(
        gamma, QStringLiteral("Molality m (%1)").arg(molalUnit.words.data()), Qt::AlignBottom);
    QValueAxis* yAxis = addAxis(
        gamma, QStringLiteral("Mean activity coefficient γ± (%1)").arg(scale), Qt::AlignLeft);
    Extent extent;
    QStringList undrawn;
    for (const EquationCurve& curve : curves) {
        const std::vector<SolutionSalt>& salts = curve.rows.front().salts;
        const EquationInfo& info = equationInfo(curve.equation);
        for (std::size_t salt = 0; salt < salts.size(); ++salt) {
            auto* series = new QLineSeries(gamma);
            series->setObjectName(QStringLiteral("curve"));
            series->setPen(QPen(equationColor(curve.equation), 1.8));
            series->replace(saltPoints(curve.rows, salt, extent));
            if (series->count() < 2) {
                undrawn.append(fromUtf8(info.title));
            }
            attach(gamma, series, curveName(info, salts[salt].formula, salts.size() > 1));
        }
    }
    double measuredHigh = 0;
    for (std::size_t at = 0; at < measured.size(); ++at) {
        const MeasuredSeries* series = measured[at];
        auto* points = new QScatterSeries(gamma);
        points->setObjectName(QStringLiteral("measured"));
        // Each source its own marker, the second hollow, so that both show where they meet.
        const bool first = at == 0;
        points->setMarkerShape(first ? QScatterSeries::MarkerShapeCircle
                                     : QScatterSeries::MarkerShapeRectangle);
        points->setMarkerSize(first ? 7 : 8);
        points->setColor(first ? QColor(Qt::black) : QColor(Qt::white));
        points->setBorderColor(Qt::black);
        for (const MeasuredPoint& point : series->points) {
            if (point.molality <= extent.xHigh) {
                points->append(point.molality, point.meanGamma);
                measuredHigh = std::max(measuredHigh, point.meanGamma);
            }
        }
        m_notes->setText(m_notes->text() + fromUtf8(series->citation) + QStringLiteral("\n"));
        attach(gamma, points,
               QStringLiteral("%1, measured at %2 °C")
                   .arg(fromUtf8(series->source),
                        fromUtf8(writeNumberText(series->celsius, m_separator()))));
    }
    if (extent.xHigh > 0) {
        xAxis->setRange(0, extent.xHigh);
        // Where measurements are drawn they frame the plot, so that an equation far
        // beyond its range leaves the plot rather than flattening the others.
        yAxis->setRange(0, measuredHigh > 0 ? 1.3 * measuredHigh : extent.yHigh);
        yAxis->applyNiceNumbers();
        std::vector<ActivityEquation> shaded;
        for (const EquationCurve& curve : curves) {
            if (const std::optional<double> from = usualRangeLeftAt(curve);
                from && !equationInfo(curve.equation).takesTemperature) {
                shadeBeyondUsualRange(gamma, *from, extent.xHigh, yAxis->min(), yAxis->max());
                shaded.push_back(curve.equation);
            }
        }
        if (!shaded.empty()) {
            m_notes->setText(shadingNote(shaded, m_separator()) + m_notes->text());
        }
    }
    if (!undrawn.isEmpty()) {
        m_notes->setText(
            m_notes->text() +
            QStringLiteral("No density could be formed for this composition, so the curves of %1 "
                           "cannot be drawn against molality.")
                .arg(undrawn.join(QStringLiteral(", "))));
    }

    const auto pitzer = std::find_if(curves.begin(), curves.end(), [](const EquationCurve& curve) {
        return equationInfo(curve.equation).takesTemperature;
    });
    m_tabs->setTabEnabled(1, pitzer != curves.end());
    if (pitzer == curves.end()) {
        m_tabs->setCurrentIndex(0);
        return;
    }
    drawOsmotic(osmotic, pitzer->rows, QString::fromStdString(m_input.composition));
}

void CurveWindow::saveImageClick() {
    QFileDialog dialog(this, QStringLiteral("Save Image"));
    dialog.setObjectName(QStringLiteral("SaveImageDialog"));
    dialog.setOptions(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(
        {QStringLiteral("PNG image (*.png)"), QStringLiteral("SVG image (*.svg)")});
    dialog.setDefaultSuffix(QStringLiteral("png"));
    if (!m_lastSavePath.isEmpty()) {
        dialog.selectFile(m_lastSavePath);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    m_lastSavePath = dialog.selectedFiles().constFirst();
    runCommand(this, [this] {
        QChartView* view = shownChart();
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        if (m_lastSavePath.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
            QSvgGenerator generator;
            generator.setOutputDevice(&buffer);
            generator.setSize(view->size());
            generator.setViewBox(view->rect());
            generator.setTitle(windowTitle());
            QPainter painter(&generator);
            view->render(&painter);
        } else if (QImageWriter png(&buffer, "PNG"); !png.write(view->grab().toImage())) {
            throw Error("The PNG image could not be formed: " + png.errorString().toStdString());
        }
        // Named only when complete, as the results file is.
        OutputFile file(m_lastSavePath.toStdString());
        file.write(std::string_view(buffer.data().constData(),
                                    static_cast<std::size_t>(buffer.data().size())));
        file.commit();
    });
}

void CurveWindow::copyImageClick() {
    QGuiApplication::clipboard()->setPixmap(shownChart()->grab());
}

}  // namespace ionetta::ui
