// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/solutionwindow.h"

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QStringListModel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "calc/number/errors.h"
#include "calc/solutioncommand.h"
#include "ui/commandguard.h"
#include "ui/curvewindow.h"

namespace ionetta::ui {

namespace {

constexpr QSize startSize(620, 580);

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

template <typename Text, std::size_t n>
QStringList texts(const std::array<Text, n>& words) {
    QStringList list;
    for (const std::string_view word : words) {
        list.append(fromUtf8(word));
    }
    return list;
}

QTableWidget* newTable(const QString& name, const QStringList& headers, QWidget* parent) {
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    table->setObjectName(name);
    table->setAccessibleName(name);
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->hide();
    // Rows as tight as the main window's grid, so that a few salts fit unscrolled.
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    return table;
}

void fillRow(QTableWidget* table, int row, const std::vector<std::string>& texts) {
    for (std::size_t column = 0; column < texts.size(); ++column) {
        auto* item = new QTableWidgetItem(fromUtf8(texts[column]));
        item->setTextAlignment(column == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                           : Qt::AlignRight | Qt::AlignVCenter);
        table->setItem(row, static_cast<int>(column), item);
    }
}

// The core counts in bytes of UTF-8, the line edit in UTF-16 units.
std::size_t utf8Offset(const QString& text, qsizetype utf16Offset) {
    return static_cast<std::size_t>(text.left(utf16Offset).toUtf8().size());
}

qsizetype utf16Offset(const QByteArray& utf8, std::size_t offset) {
    return QString::fromUtf8(utf8.left(static_cast<qsizetype>(offset))).size();
}

}  // namespace

SolutionWindow::SolutionWindow(QWidget* owner, Fields fields, std::function<char()> separator)
    : OwnedWindow(owner, Escape::closes),
      m_fields(std::move(fields)),
      m_separator(std::move(separator)),
      m_composition(new QLineEdit(this)),
      m_completer(new QCompleter(this)),
      m_scale(new QComboBox(this)),
      m_equation(new QComboBox(this)),
      m_temperature(new QLineEdit(this)),
      m_ionicStrengthLabel(new QLabel(this)),
      m_ionicStrength(new QLineEdit(this)),
      m_density(new QLineEdit(this)),
      m_osmoticCoefficient(new QLineEdit(this)),
      m_waterActivity(new QLineEdit(this)),
      m_form(new QFormLayout),
      m_ions(newTable(QStringLiteral("ions"),
                      texts(solutionIonColumns(ActivityEquation::extendedDebyeHuckel)), this)),
      m_salts(newTable(QStringLiteral("salts"), texts(solutionSaltColumns), this)),
      m_notes(new QLabel(this)),
      m_useNote(new QLabel(this)),
      m_copy(new QPushButton(QStringLiteral("&Copy"), this)),
      m_use(new QPushButton(QStringLiteral("&Use this ionic strength"), this)) {
    setObjectName(QStringLiteral("SolutionWindow"));
    setWindowTitle(QStringLiteral("Solution"));

    m_composition->setObjectName(QStringLiteral("composition"));
    m_composition->setPlaceholderText(fromUtf8(compositionExample));
    // The core chooses the formulas; the completer only shows them, under the word
    // they all begin in any case.
    m_completer->setModel(new QStringListModel(m_completer));
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_completer->setWidget(m_composition);
    m_scale->setObjectName(QStringLiteral("scale"));
    for (const ScaleInfo& info : concentrationScales) {
        m_scale->addItem(fromUtf8(info.choiceText), fromUtf8(info.name));
    }
    m_equation->setObjectName(QStringLiteral("equation"));
    for (const EquationInfo& info : activityEquations) {
        m_equation->addItem(
            fromUtf8(info.choiceText),
            QString::fromLatin1(info.name.data(), static_cast<qsizetype>(info.name.size())));
    }
    m_temperature->setObjectName(QStringLiteral("temperature"));
    m_temperature->setText(fromUtf8(SolutionInput().temperature));
    m_ionicStrengthLabel->setObjectName(QStringLiteral("ionicStrengthLabel"));
    m_ionicStrengthLabel->setBuddy(m_ionicStrength);
    m_ionicStrength->setObjectName(QStringLiteral("ionicStrength"));
    m_ionicStrength->setReadOnly(true);
    m_density->setObjectName(QStringLiteral("density"));
    m_density->setReadOnly(true);
    m_osmoticCoefficient->setObjectName(QStringLiteral("osmoticCoefficient"));
    m_osmoticCoefficient->setReadOnly(true);
    m_waterActivity->setObjectName(QStringLiteral("waterActivity"));
    m_waterActivity->setReadOnly(true);
    m_notes->setObjectName(QStringLiteral("notes"));
    m_notes->setWordWrap(true);
    m_notes->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_copy->setObjectName(QStringLiteral("copyButton"));
    m_copy->setToolTip(QStringLiteral("Copies the results as tab-separated text."));
    m_use->setObjectName(QStringLiteral("useButton"));
    m_useNote->setObjectName(QStringLiteral("useNote"));
    m_useNote->setWordWrap(true);

    m_form->addRow(QStringLiteral("C&omposition:"), m_composition);
    m_form->addRow(fromUtf8(concentrationScaleLabel), m_scale);
    m_form->addRow(QStringLiteral("&Equation:"), m_equation);
    m_form->addRow(fromUtf8(solutionTemperatureLabel), m_temperature);
    m_form->addRow(m_ionicStrengthLabel, m_ionicStrength);
    m_form->addRow(fromUtf8(densityLabel), m_density);
    m_form->addRow(fromUtf8(osmoticCoefficientLabel), m_osmoticCoefficient);
    m_form->addRow(fromUtf8(waterActivityLabel), m_waterActivity);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_copy);
    buttons->addStretch();
    buttons->addWidget(m_use);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_form);
    layout->addWidget(m_ions, 3);
    layout->addWidget(m_salts, 2);
    layout->addWidget(m_notes);
    layout->addWidget(m_useNote);
    layout->addLayout(buttons);

    connect(m_composition, &QLineEdit::textChanged, this,
            [this] { compute(FaultyTerm::leftAlone); });
    connect(m_composition, &QLineEdit::textEdited, this, &SolutionWindow::offerCompletion);
    connect(m_composition, &QLineEdit::returnPressed, this, &SolutionWindow::selectFaultyTerm);
    connect(m_completer, qOverload<const QString&>(&QCompleter::activated), this,
            &SolutionWindow::insertCompletion);
    connect(m_scale, &QComboBox::currentIndexChanged, this, &SolutionWindow::equationChanged);
    connect(m_equation, &QComboBox::currentIndexChanged, this, &SolutionWindow::equationChanged);
    auto* plotAction = new QAction(QStringLiteral("&Plot against concentration…"), this);
    plotAction->setObjectName(QStringLiteral("plotAction"));
    connect(plotAction, &QAction::triggered, this, &SolutionWindow::plotClick);
    addAction(plotAction);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(m_temperature, &QLineEdit::textChanged, this, [this] { compute(); });
    connect(m_copy, &QPushButton::clicked, this, &SolutionWindow::copyClick);
    connect(m_use, &QPushButton::clicked, this, &SolutionWindow::useClick);
    resize(startSize);
    equationChanged();
}

void SolutionWindow::showInFront() {
    equationChanged();  // A and B, or the separator, may have changed in the main window
    showInFrontWithFocusIn(m_composition);
}

ActivityEquation SolutionWindow::equation() const {
    return findEquation(m_equation->currentData().toString().toStdString())->equation;
}

ConcentrationScale SolutionWindow::scale() const {
    return findConcentrationScale(m_scale->currentData().toString().toStdString())->scale;
}

// The Debye-Hueckel family reads no temperature of its own: its density is formed at
// 25 degrees, which the notes say.
SolutionInput SolutionWindow::input() const {
    SolutionInput input{
        m_composition->text().toStdString(),   equation(),    m_fields.paramA->text().toStdString(),
        m_fields.paramB->text().toStdString(), m_separator(), m_temperature->text().toStdString()};
    input.scale = scale();
    input.temperatureGiven = equationInfo(input.equation).takesTemperature;
    return input;
}

// Every text that names the unit, and what the temperature box and Use do, follow
// the equation chosen.
void SolutionWindow::equationChanged() {
    const ActivityEquation chosen = equation();
    const bool pitzer = equationInfo(chosen).takesTemperature;
    m_ionicStrengthLabel->setText(fromUtf8(ionicStrengthLabel(chosen)));
    m_ions->setHorizontalHeaderLabels(texts(solutionIonColumns(chosen)));
    m_composition->setToolTip(fromUtf8(compositionHelp(scale())));
    m_temperature->setEnabled(pitzer);
    m_temperature->setToolTip(fromUtf8(solutionTemperatureHelp(m_separator())));
    m_form->setRowVisible(m_osmoticCoefficient, pitzer);
    m_form->setRowVisible(m_waterActivity, pitzer);
    const QString useNote = fromUtf8(useIonicStrengthNote(chosen));
    m_useNote->setText(useNote);
    m_useNote->setVisible(!useNote.isEmpty());
    m_use->setToolTip(useNote);
    compute();
}

void SolutionWindow::compute(FaultyTerm faultyTerm) {
    m_ions->setRowCount(0);
    m_salts->setRowCount(0);
    m_ionicStrength->clear();
    m_density->clear();
    m_useText.clear();
    m_osmoticCoefficient->clear();
    m_waterActivity->clear();
    m_text.clear();
    m_faultyTerm.reset();
    m_copy->setEnabled(false);
    m_use->setEnabled(false);
    const std::string composition = m_composition->text().toStdString();
    if (holdsNoTerm(composition)) {
        m_notes->setText(fromUtf8(compositionPrompt));
        return;
    }
    SolutionCells solution;
    MainWindowIonicStrength use;
    try {
        const Solution computed = computeSolution(input());
        solution = solutionCells(computed);
        use = mainWindowIonicStrength(computed);
    } catch (const CompositionError& error) {
        m_faultyTerm = error.term();
        showError(errorReportText(error.what()), faultyTerm);
        return;
    } catch (const Error& error) {
        showError(errorReportText(error.what()), faultyTerm);
        return;
    }
    m_ionicStrength->setText(fromUtf8(solution.ionicStrength));
    m_density->setText(fromUtf8(solution.density));
    m_useText = use.text;
    m_useNote->setText(fromUtf8(use.note));
    m_useNote->setVisible(!use.note.empty());
    m_use->setToolTip(fromUtf8(use.note));
    m_osmoticCoefficient->setText(fromUtf8(solution.osmoticCoefficient));
    m_waterActivity->setText(fromUtf8(solution.waterActivity));
    m_ions->setRowCount(static_cast<int>(solution.ions.size()));
    for (std::size_t row = 0; row < solution.ions.size(); ++row) {
        fillRow(m_ions, static_cast<int>(row), solution.ions[row]);
    }
    m_salts->setRowCount(static_cast<int>(solution.salts.size()));
    for (std::size_t row = 0; row < solution.salts.size(); ++row) {
        fillRow(m_salts, static_cast<int>(row), solution.salts[row]);
    }
    QString notes = fromUtf8(solution.heading);
    for (const std::string& note : solution.notes) {
        notes += QStringLiteral("\n") + fromUtf8(note);
    }
    m_notes->setStyleSheet(QString());
    m_notes->setText(notes);
    m_text = fromUtf8(solutionText(solution, equation()));
    m_copy->setEnabled(true);
    m_use->setEnabled(true);
}

void SolutionWindow::showError(const QString& message, FaultyTerm faultyTerm) {
    m_notes->setStyleSheet(QStringLiteral("color: #b00020;"));
    m_notes->setText(message);
    if (faultyTerm == FaultyTerm::selected) {
        selectFaultyTerm();
    }
}

void SolutionWindow::selectFaultyTerm() {
    if (!m_faultyTerm) {
        return;
    }
    const QByteArray text = m_composition->text().toUtf8();
    const qsizetype start = utf16Offset(text, m_faultyTerm->start);
    m_composition->setSelection(
        static_cast<int>(start),
        static_cast<int>(utf16Offset(text, m_faultyTerm->start + m_faultyTerm->length) - start));
}

void SolutionWindow::offerCompletion() {
    const QString text = m_composition->text();
    const qsizetype cursor = m_composition->cursorPosition();
    const FormulaCompletion completion =
        completeFormula(text.toStdString(), utf8Offset(text, cursor), m_separator());
    if (completion.formulas.empty()) {
        m_completer->popup()->hide();
        return;
    }
    QStringList formulas;
    for (const std::string& formula : completion.formulas) {
        formulas.append(fromUtf8(formula));
    }
    static_cast<QStringListModel*>(m_completer->model())->setStringList(formulas);
    const qsizetype start = utf16Offset(text.toUtf8(), completion.wordStart);
    m_completer->setCompletionPrefix(text.mid(start, cursor - start));
    m_completer->complete();
}

void SolutionWindow::insertCompletion(const QString& formula) {
    const QString text = m_composition->text();
    const qsizetype cursor = m_composition->cursorPosition();
    const qsizetype start = utf16Offset(
        text.toUtf8(),
        completeFormula(text.toStdString(), utf8Offset(text, cursor), m_separator()).wordStart);
    m_composition->setText(text.left(start) + formula + text.mid(cursor));
    m_composition->setCursorPosition(static_cast<int>(start + formula.size()));
}

void SolutionWindow::copyClick() {
    QGuiApplication::clipboard()->setText(m_text);
}

void SolutionWindow::useClick() {
    m_fields.useIonicStrength(m_useText);
}

void SolutionWindow::plotClick() {
    if (m_curveWindow == nullptr) {
        m_curveWindow = new CurveWindow(this, m_separator);
    }
    m_curveWindow->showFor(input());
}

}  // namespace ionetta::ui
