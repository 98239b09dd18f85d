// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/solutionwindow.h"

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFont>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSizePolicy>
#include <QStringList>
#include <QStringListModel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "calc/number/errors.h"
#include "calc/solutioncommand.h"
#include "files/outputfile.h"
#include "ui/commandguard.h"
#include "ui/curvewindow.h"
#include "ui/mineraltextwindow.h"

namespace ionetta::ui {

namespace {

// Seawater by Pitzer's equations shows whole: seven ions, six salts and their notes,
// with the minerals beside them, which scroll within their table.
constexpr QSize startSize(1060, 700);

// A supersaturated mineral's row stands out, as a warning would.
const QColor supersaturatedColor(255, 224, 224);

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

// Names and formulas (the first `wordColumns`) read from the left, numbers from the right.
void fillRow(QTableWidget* table, int row, const std::vector<std::string>& texts,
             std::size_t wordColumns = 1) {
    for (std::size_t column = 0; column < texts.size(); ++column) {
        auto* item = new QTableWidgetItem(fromUtf8(texts[column]));
        item->setTextAlignment(column < wordColumns ? Qt::AlignLeft | Qt::AlignVCenter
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
      m_mineralsPane(new QWidget(this)),
      m_mineralsLabel(new QLabel(fromUtf8(mineralsCaption), this)),
      m_minerals(newTable(QStringLiteral("minerals"), texts(solutionMineralColumns), this)),
      m_mineralNotes(new QLabel(this)),
      m_solubility(new QPushButton(fromUtf8(solubilityItem), this)),
      m_evaporation(new QPushButton(fromUtf8(evaporationItem), this)),
      m_copyAction(new QAction(QStringLiteral("&Copy"), this)),
      m_plotAction(new QAction(QStringLiteral("&Plot against concentration…"), this)),
      m_saveAction(new QAction(QStringLiteral("&Save\u2026"), this)),
      m_solubilityAction(new QAction(fromUtf8(solubilityItem), this)),
      m_evaporationAction(new QAction(fromUtf8(evaporationItem), this)),
      m_solubilityWindow(new MineralTextWindow(
          this, QStringLiteral("SolubilityWindow"),
          [this] { return solubilityInSolution(input(), m_solubilityMineral); })),
      m_evaporationWindow(new MineralTextWindow(this, QStringLiteral("EvaporationWindow"),
                                                [this] { return evaporationOfSolution(input()); })),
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
    m_pitzerTemperature = fromUtf8(SolutionInput().temperature);
    m_temperature->setText(m_pitzerTemperature);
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
    // Every line of the notes stays in sight: the tables give up their height first.
    m_notes->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    m_copy->setObjectName(QStringLiteral("copyButton"));
    m_copy->setToolTip(QStringLiteral("Copies the results as tab-separated text."));
    m_use->setObjectName(QStringLiteral("useButton"));
    m_useNote->setObjectName(QStringLiteral("useNote"));
    m_useNote->setWordWrap(true);
    m_mineralsLabel->setBuddy(m_minerals);
    m_minerals->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_minerals->setSelectionMode(QAbstractItemView::SingleSelection);
    m_minerals->setContextMenuPolicy(Qt::CustomContextMenu);
    m_minerals->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_minerals->horizontalHeader()->setStretchLastSection(true);
    m_mineralNotes->setObjectName(QStringLiteral("mineralNotes"));
    m_mineralNotes->setWordWrap(true);
    m_mineralNotes->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_solubility->setObjectName(QStringLiteral("solubilityButton"));
    m_evaporation->setObjectName(QStringLiteral("evaporationButton"));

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
    auto* mineralButtons = new QHBoxLayout;
    mineralButtons->addWidget(m_solubility);
    mineralButtons->addWidget(m_evaporation);
    mineralButtons->addStretch();
    auto* minerals = new QVBoxLayout(m_mineralsPane);
    minerals->setContentsMargins(0, 0, 0, 0);
    minerals->addWidget(m_mineralsLabel);
    minerals->addWidget(m_minerals, 1);
    minerals->addWidget(m_mineralNotes);
    minerals->addLayout(mineralButtons);
    auto* ionsAndSalts = new QVBoxLayout;
    ionsAndSalts->addWidget(m_ions, 7);
    ionsAndSalts->addWidget(m_salts, 6);
    auto* tables = new QHBoxLayout;
    tables->addLayout(ionsAndSalts, 1);
    tables->addWidget(m_mineralsPane, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_form);
    layout->addLayout(tables, 1);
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
    connect(m_temperature, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_pitzerTemperature = text;
        compute();
    });
    connect(m_minerals, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const int row = m_minerals->rowAt(at.y());
        if (row >= 0) {
            m_minerals->selectRow(row);
        }
        showContextMenu(m_minerals->viewport()->mapToGlobal(at));
    });
    m_saveAction->setObjectName(QStringLiteral("saveAction"));
    m_saveAction->setShortcut(QKeySequence::Save);
    addAction(m_saveAction);
    connect(m_copyAction, &QAction::triggered, this, &SolutionWindow::copyClick);
    connect(m_saveAction, &QAction::triggered, this, &SolutionWindow::saveClick);
    connect(m_solubilityAction, &QAction::triggered, this, &SolutionWindow::solubilityClick);
    connect(m_evaporationAction, &QAction::triggered, this, &SolutionWindow::evaporationClick);
    connect(m_solubility, &QPushButton::clicked, this, &SolutionWindow::solubilityClick);
    connect(m_evaporation, &QPushButton::clicked, this, &SolutionWindow::evaporationClick);
    m_plotAction->setObjectName(QStringLiteral("plotAction"));
    connect(m_plotAction, &QAction::triggered, this, &SolutionWindow::plotClick);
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
        m_fields.paramB->text().toStdString(), m_separator(), m_pitzerTemperature.toStdString()};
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
    // The other equations take A and B from the main window, which may be of any
    // temperature: the box shows no number for them and says so.
    m_temperature->setEnabled(pitzer);
    m_temperature->setText(pitzer ? m_pitzerTemperature : QString());
    m_temperature->setPlaceholderText(pitzer ? QString() : fromUtf8(solutionTemperatureUnused));
    m_temperature->setToolTip(fromUtf8(solutionTemperatureHelp(m_separator())));
    m_mineralsPane->setVisible(pitzer);
    m_form->setRowVisible(m_osmoticCoefficient, pitzer);
    m_form->setRowVisible(m_waterActivity, pitzer);
    const QString useNote = fromUtf8(useIonicStrengthNote(chosen));
    m_useNote->setText(useNote);
    m_useNote->setVisible(!useNote.isEmpty());
    m_use->setToolTip(useNote);
    compute();
}

void SolutionWindow::compute(FaultyTerm faultyTerm) {
    m_solubilityWindow->refresh();
    m_evaporationWindow->refresh();
    m_ions->setRowCount(0);
    m_salts->setRowCount(0);
    m_minerals->setRowCount(0);
    m_mineralNotes->clear();
    m_solubility->setEnabled(false);
    m_evaporation->setEnabled(false);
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
    showMinerals(solution);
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

void SolutionWindow::showMinerals(const SolutionCells& solution) {
    const std::string chosen = chosenMineral();
    m_minerals->setRowCount(static_cast<int>(solution.minerals.size()));
    for (std::size_t row = 0; row < solution.minerals.size(); ++row) {
        fillRow(m_minerals, static_cast<int>(row), solution.minerals[row], 2);
        if (static_cast<int>(row) < solution.supersaturatedMinerals) {
            for (int column = 0; column < m_minerals->columnCount(); ++column) {
                QTableWidgetItem* item = m_minerals->item(static_cast<int>(row), column);
                item->setBackground(supersaturatedColor);
                item->setToolTip(QStringLiteral("supersaturated"));
            }
        }
        if (solution.minerals[row][0] == chosen) {
            m_minerals->selectRow(static_cast<int>(row));
        }
    }
    QString notes;
    if (!solution.mostSupersaturated.empty()) {
        notes =
            QStringLiteral("Most supersaturated: %1").arg(fromUtf8(solution.mostSupersaturated));
    }
    for (const std::string& note : solution.mineralNotes) {
        notes += (notes.isEmpty() ? QString() : QStringLiteral("\n")) + fromUtf8(note);
    }
    m_mineralNotes->setText(notes);
    m_mineralNotes->setVisible(!notes.isEmpty());
    m_solubility->setEnabled(!solution.minerals.empty());
    m_evaporation->setEnabled(!solution.minerals.empty());
}

std::string SolutionWindow::chosenMineral() const {
    const QList<QTableWidgetItem*> chosen = m_minerals->selectedItems();
    const int row = chosen.isEmpty() ? 0 : chosen.front()->row();
    const QTableWidgetItem* name = m_minerals->item(row, 0);
    return name == nullptr ? std::string() : name->text().toStdString();
}

void SolutionWindow::contextMenuEvent(QContextMenuEvent* event) {
    showContextMenu(event->globalPos());
}

void SolutionWindow::showContextMenu(const QPoint& globalPosition) {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("SolutionMenu"));
    m_copyAction->setEnabled(m_copy->isEnabled());
    m_saveAction->setEnabled(m_copy->isEnabled());
    menu.addAction(m_copyAction);
    menu.addAction(m_saveAction);
    if (m_mineralsPane->isVisible()) {
        m_solubilityAction->setEnabled(m_solubility->isEnabled());
        m_evaporationAction->setEnabled(m_evaporation->isEnabled());
        menu.addSeparator();
        menu.addAction(m_solubilityAction);
        menu.addAction(m_evaporationAction);
    }
    menu.addSeparator();
    menu.addAction(m_plotAction);
    menu.exec(globalPosition);
}

void SolutionWindow::solubilityClick() {
    m_solubilityMineral = chosenMineral();
    m_solubilityWindow->showInFront(fromUtf8(solubilityCaption(m_solubilityMineral)));
}

void SolutionWindow::evaporationClick() {
    m_evaporationWindow->showInFront(fromUtf8(evaporationCaption));
}

void SolutionWindow::saveClick() {
    if (m_text.isEmpty()) {
        return;
    }
    // Qt's own dialog, as File › Save uses.
    QFileDialog dialog(this, QStringLiteral("Save"));
    dialog.setObjectName(QStringLiteral("SaveSolutionDialog"));
    dialog.setOptions(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(
        {QStringLiteral("Tab-separated text (*.tsv *.txt)"), QStringLiteral("All files (*)")});
    dialog.setDefaultSuffix(QStringLiteral("tsv"));
    if (!m_lastSavePath.isEmpty()) {
        dialog.selectFile(m_lastSavePath);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    m_lastSavePath = dialog.selectedFiles().constFirst();
    const QByteArray bytes = m_text.toUtf8();
    runCommand(this, [&] {
        OutputFile file(m_lastSavePath.toStdString());
        file.write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        file.commit();
    });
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
    const FormulaCompletion completion = completeFormula(
        text.toStdString(), utf8Offset(text, cursor), m_separator(), formulaScope(equation()));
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
    const qsizetype start =
        utf16Offset(text.toUtf8(), completeFormula(text.toStdString(), utf8Offset(text, cursor),
                                                   m_separator(), formulaScope(equation()))
                                       .wordStart);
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
