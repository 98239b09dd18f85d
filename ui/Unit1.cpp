// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Unit1.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>

#include <limits>
#include <optional>
#include <string>

#include "calc/commands.h"
#include "calc/programtexts.h"
#include "files/save.h"
#include "platform/parallelsweep.h"
#include "platform/workerpool.h"
#include "plotdata/plotseries.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/appearance.h"
#include "ui/commandguard.h"
#include "ui/decimalseparator.h"
#include "ui/fieldmenus.h"
#include "ui/plotwindow.h"
#include "ui/resultsgrid.h"
#include "ui/sweepprogress.h"

TForm1* Form1 = nullptr;

using ionetta::Field;

namespace {

constexpr int clientWidth = 650;
constexpr int clientHeight = 353;
constexpr int labelHeight = 13;
constexpr int editHeight = 21;
constexpr int buttonHeight = 25;

QString fieldText(const std::string& text) {
    return QString::fromStdString(text);
}

template <typename Widget>
Widget* named(Widget* widget, const QString& name) {
    widget->setObjectName(name);
    widget->setAccessibleName(name);
    return widget;
}

}  // namespace

TForm1::TForm1(ionetta::FolderMemory& folderMemory, QWidget* parent)
    : QMainWindow(parent),
      m_folderMemory(folderMemory),
      m_separator(ionetta::ui::decimalSeparatorOf(QLocale::system())),
      m_state(m_separator),
      m_sweepThreads(std::make_unique<ionetta::WorkerPool>(ionetta::WorkerPool::processorCount())) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Activity Coeffs using Extended Debye-Huckel"));
    setWindowIcon(ionetta::ui::programIcon());
    setFont(ionetta::ui::windowFont());

    createControls();
    new ionetta::ui::FieldMenus(
        {zvalue, Radius, ParamA, ParamB, Ionic_Strength}, [this] { return m_separator; }, this);
    createMenu();
    orderTabStops();
    connectHandlers();

    SaveDialog1 = named(new QFileDialog(this), QStringLiteral("SaveDialog1"));
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1->setFileMode(QFileDialog::AnyFile);
    // Qt's own dialog behaves alike on every desktop; the file is replaced without
    // a question, as every save of this program always has.
    SaveDialog1->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);

    resize(clientWidth, clientHeight + menuBar()->sizeHint().height());
    Ionic_Strength->setFocus(Qt::TabFocusReason);
    Ionic_Strength->selectAll();
}

// Defined here, where the pool's type is complete.
// The grid and the windows this one owns read the calculator state, which as a
// member goes before QWidget's destructor would delete them: a shown grid is then
// still hidden, and repaints its header from the table.
TForm1::~TForm1() {
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

void TForm1::createControls() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(client);

    Label3 = addLabel("Label3", 21, 24, 160, QStringLiteral("Extended Debye-Huckel Equation"));
    Label5 = addLabel("Label5", 160, 43, 156, QStringLiteral("A x z<2> x sqrt(Ionic_Strength)"));
    Label4 = addLabel(
        "Label4", 21, 54, 334,
        QStringLiteral(
            " - log(activit_coeff) = ---------------------------------------------------------"));
    Label6 = addLabel("Label6", 132, 63, 205,
                      QStringLiteral("1   +   10<8>ai x B x sqrt(Ionic_Strength) "));
    Label12 = addLabel("Label12", 150, 98, 19, QStringLiteral("z = "));
    zvalue = addEdit(Field::zvalue, 176, 95, 80);
    Param_A = addLabel("Param_A", 149, 125, 21, QStringLiteral("A = "));
    ParamA = addEdit(Field::ParamA, 176, 122, 80);
    Label8 = addLabel("Label8", 150, 152, 20, QStringLiteral("B = "));
    ParamB = addEdit(Field::ParamB, 176, 149, 80);
    Label1 = addLabel("Label1", 69, 179, 101, QStringLiteral("Ionic Strength (M) = "));
    Ionic_Strength = addEdit(Field::Ionic_Strength, 176, 176, 80);
    Label2 = addLabel("Label2", 85, 206, 85, QStringLiteral("10<8> x a (M) = "));
    Radius = addEdit(Field::Radius, 176, 203, 80);
    Calculate = addButton("Calculate", 37, 240, 75, QStringLiteral("Calculate"));
    Label13 = addLabel("Label13", 134, 245, 96, QStringLiteral("activit_coefficient ="));
    activity_coeff = addEdit(Field::activity_coeff, 236, 242, 80);
    Label7 = addLabel("Label7", 147, 279, 45, QStringLiteral("I_min (M)"));
    Label9 = addLabel("Label9", 222, 279, 49, QStringLiteral("I_max (M)"));
    Label10 = addLabel("Label10", 290, 279, 65, QStringLiteral("I_interval (M)"));
    Button1 = addButton("Button1", 8, 296, 124, QStringLiteral("Compute Multi-Values"));
    Imin = addEdit(Field::Imin, 147, 298, 50);
    Imax = addEdit(Field::Imax, 221, 298, 50);
    Iinterval = addEdit(Field::Iinterval, 290, 298, 50);
    Label11 = addLabel("Label11", 8, 332, 363,
                       QStringLiteral("ionetta by the ionetta developers, ionetta@example.org, "
                                      "December 2026"));
    QPalette blue = Label11->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    Label11->setPalette(blue);

    StringGrid1 = named(new ionetta::ui::ResultsGrid(m_state.table(), *m_sweepThreads, client),
                        QStringLiteral("StringGrid1"));
    StringGrid1->setGeometry(384, 0, 266, clientHeight);
}

// A label takes the width of its caption, never less than the designed width, so
// that no caption is cut whatever the font's exact metrics.
QLabel* TForm1::addLabel(const char* name, int left, int top, int width, const QString& caption) {
    auto* label = named(new QLabel(caption, centralWidget()), QString::fromLatin1(name));
    const int captionWidth = QFontMetrics(font()).horizontalAdvance(caption);
    label->setGeometry(left, top, qMax(width, captionWidth), labelHeight);
    return label;
}

QLineEdit* TForm1::addEdit(Field field, int left, int top, int width) {
    const QString name = QString::fromLatin1(ionetta::fieldName(field));
    auto* edit = named(new QLineEdit(fieldText(m_state.text(field)), centralWidget()), name);
    edit->setGeometry(left, top, width, editHeight);
    edit->setMaxLength(std::numeric_limits<int>::max());  // a field text has no length limit
    edit->setCursorPosition(0);
    connect(edit, &QLineEdit::textChanged, this,
            [this, field](const QString& text) { m_state.setText(field, text.toStdString()); });
    m_fieldEdits.emplace_back(field, edit);
    return edit;
}

QPushButton* TForm1::addButton(const char* name, int left, int top, int width,
                               const QString& caption) {
    auto* button = named(new QPushButton(caption, centralWidget()), QString::fromLatin1(name));
    button->setGeometry(left, top, width, buttonHeight);
    // Enter on a focused button presses it; outside a dialog Qt needs autoDefault
    // for that, and no button becomes the window's default.
    button->setAutoDefault(true);
    return button;
}

void TForm1::createMenu() {
    QMenuBar* bar = named(menuBar(), QStringLiteral("MainMenu1"));
    File1 = named(bar->addMenu(QStringLiteral("&File")), QStringLiteral("File1"));
    Save1 = File1->addAction(QStringLiteral("&Save"));
    Save1->setObjectName(QStringLiteral("Save1"));
    Exit1 = File1->addAction(QStringLiteral("&Exit"));
    Exit1->setObjectName(QStringLiteral("Exit1"));
    About1 = bar->addAction(QStringLiteral("&About"));
    About1->setObjectName(QStringLiteral("About1"));
    References1 = bar->addAction(QStringLiteral("&References"));
    References1->setObjectName(QStringLiteral("References1"));
}

void TForm1::orderTabStops() {
    QWidget* const order[] = {Ionic_Strength, Radius, Calculate, ParamA,    ParamB, StringGrid1,
                              Button1,        Imin,   Imax,      Iinterval, zvalue, activity_coeff};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
        setTabOrder(order[i], order[i + 1]);
    }
}

void TForm1::connectHandlers() {
    connect(Calculate, &QPushButton::clicked, this, &TForm1::CalculateClick);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Save1, &QAction::triggered, this, &TForm1::Save1Click);
    connect(Exit1, &QAction::triggered, this, &TForm1::Exit1Click);
    connect(About1, &QAction::triggered, this, &TForm1::About1Click);
    connect(References1, &QAction::triggered, this, &TForm1::References1Click);
    connect(StringGrid1, &ionetta::ui::ResultsGrid::plotRequested, this, &TForm1::PlotClick);
    StringGrid1->setPlotAvailable(
        [this] { return ionetta::hasPlotPoint(m_state.table(), m_separator); });
}

void TForm1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) {
        m_separator = ionetta::ui::decimalSeparatorOf(QLocale::system());
    }
    QMainWindow::changeEvent(event);
}

void TForm1::runOnState(const std::function<void()>& command) {
    std::optional<ionetta::Field> unreadable;
    ionetta::ui::runCommand(this, [&] {
        try {
            command();
        } catch (const ionetta::FieldConversionError& error) {
            unreadable = error.field();
            showState();
            throw;
        } catch (...) {
            showState();
            throw;
        }
    });
    showState();
    if (unreadable) {
        takeToField(*unreadable);
    }
}

// After the error box has closed: the user retypes the text that could not be read.
void TForm1::takeToField(ionetta::Field field) {
    for (const auto& [shown, edit] : m_fieldEdits) {
        if (shown == field) {
            edit->setFocus(Qt::OtherFocusReason);
            edit->selectAll();
        }
    }
}

void TForm1::showState() {
    for (const auto& [field, edit] : m_fieldEdits) {
        const QString text = fieldText(m_state.text(field));
        if (edit->text() != text) {
            edit->setText(text);
            edit->setCursorPosition(0);
        }
    }
    StringGrid1->showTable();
}

void TForm1::CalculateClick() {
    runOnState([this] { ionetta::calculate(m_state, m_separator); });
}

void TForm1::Button1Click() {
    runOnState([this] {
        // The grid reads the table again once the sweep has ended, before it is shown.
        StringGrid1->setTableBeingWritten(true);
        const auto resume = qScopeGuard([this] { StringGrid1->setTableBeingWritten(false); });
        ionetta::ui::sweepWithProgress(this, m_state, m_separator, *m_sweepThreads);
    });
    // Also after a failure: the rows written before it stand.
    if (m_plotWindow != nullptr) {
        m_plotWindow->tableChanged();
    }
}

void TForm1::Save1Click() {
    ionetta::ui::runCommand(this, [this] {
        SaveDialog1->setDirectory(QString::fromStdString(m_folderMemory.initialFolder()));
        SaveDialog1->selectFile(m_lastSavePath);
        if (SaveDialog1->exec() != QDialog::Accepted || SaveDialog1->selectedFiles().isEmpty()) {
            return;
        }
        m_lastSavePath = SaveDialog1->selectedFiles().constFirst();
        const std::string path = m_lastSavePath.toStdString();
        // A cancelled save leaves the file that was there as it was.
        ionetta::ui::runWithProgress(this, ionetta::saveProgressTexts, "SaveProgress",
                                     [&](ionetta::SweepProgress& progress) {
                                         ionetta::ParallelSweepEngine rows(*m_sweepThreads,
                                                                           &progress);
                                         ionetta::saveResults(m_state, m_folderMemory, path, rows);
                                     });
    });
}

void TForm1::Exit1Click() {
    // Ends the run at once; main then destroys this window and the windows it owns.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        window->hide();
    }
    QCoreApplication::exit(0);
}

void TForm1::About1Click() {
    if (Form2 != nullptr) {
        Form2->showInFront();
    }
}

void TForm1::References1Click() {
    if (Form3 != nullptr) {
        Form3->showInFront();
    }
}

void TForm1::PlotClick() {
    if (m_plotWindow == nullptr) {
        // The pool is free: the sweep that uses it holds the window's input until it ends.
        m_plotWindow = new ionetta::ui::PlotWindow(
            this, m_state, [this] { return m_separator; }, *m_sweepThreads);
    }
    m_plotWindow->showInFront();
}
