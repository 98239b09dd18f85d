// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/fieldmenus.h"

#include <QAction>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>

#include <map>
#include <utility>

#include "calc/chem/ions.h"
#include "calc/chem/water.h"
#include "calc/number/extended.h"
#include "calc/programtexts.h"
#include "ui/commandguard.h"
#include "ui/solutionwindow.h"

namespace ionetta::ui {

namespace {

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// "calcium (Ca²⁺)", with the size on the right.
QString ionEntry(const Ion& ion, char separator) {
    return QStringLiteral("%1\t%2").arg(fromUtf8(ionMenuLabel(ion)),
                                        fromUtf8(ionMenuSize(ion, separator)));
}

// "25 °C", with A and B on the right.
QString waterEntry(int celsius, char separator) {
    const WaterMenuEntry entry = waterMenuEntry(celsius, separator);
    return QStringLiteral("%1\t%2").arg(fromUtf8(entry.label), fromUtf8(entry.detail));
}

// Replaces the whole text as typing over a selection does: the edit's undo takes
// it back, and the field's state follows through textChanged.
void setAsTyped(QLineEdit* edit, const std::string& text) {
    edit->selectAll();
    edit->insert(QString::fromStdString(text));
    edit->setCursorPosition(0);
}

}  // namespace

FieldMenus::FieldMenus(const Edits& edits, std::function<char()> separator, QObject* parent)
    : QObject(parent), m_edits(edits), m_separator(std::move(separator)) {
    const auto install = [this](QLineEdit* edit, void (FieldMenus::*addItems)(QMenu*)) {
        edit->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(
            edit, &QWidget::customContextMenuRequested, this,
            [this, edit, addItems](const QPoint& position) { showMenu(edit, position, addItems); });
    };
    install(m_edits.zvalue, &FieldMenus::addIonMenu);
    install(m_edits.radius, &FieldMenus::addIonMenu);
    install(m_edits.paramA, &FieldMenus::addWaterMenu);
    install(m_edits.paramB, &FieldMenus::addWaterMenu);
    install(m_edits.ionicStrength, &FieldMenus::addSolutionItem);

    for (const auto& [edit, field] : {std::pair{m_edits.zvalue, Field::zvalue},
                                      {m_edits.radius, Field::Radius},
                                      {m_edits.paramA, Field::ParamA},
                                      {m_edits.paramB, Field::ParamB},
                                      {m_edits.ionicStrength, Field::Ionic_Strength}}) {
        edit->setToolTip(fromUtf8(fieldTooltip(field)));
    }
}

// The edit box's own menu, with the table added at its end.
void FieldMenus::showMenu(QLineEdit* edit, const QPoint& position,
                          void (FieldMenus::*addItems)(QMenu*)) {
    // The ion table and the water constants are formed in the program's arithmetic.
    useProgramEnvironment();
    QMenu* menu = edit->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName(QStringLiteral("FieldMenu"));
    menu->addSeparator();
    (this->*addItems)(menu);
    menu->popup(edit->mapToGlobal(position));
}

void FieldMenus::addIonMenu(QMenu* menu) {
    QMenu* ions = menu->addMenu(fromUtf8(ionMenuTitle));
    const char separator = m_separator();
    std::map<int, QMenu*> byCharge;
    for (const int charge : ionMenuCharges()) {
        byCharge[charge] = ions->addMenu(fromUtf8(ionMenuChargeTitle(charge)));
    }
    for (const Ion& ion : ionTable()) {
        QAction* action = byCharge.at(ion.charge)->addAction(ionEntry(ion, separator));
        action->setData(QString::fromStdString(ion.formula));
        connect(action, &QAction::triggered, this, [this, &ion] { chooseIon(ion); });
    }
    ions->addSeparator();
    const QString note = fromUtf8(ionMenuNote(separator));
    ions->addAction(note)->setEnabled(false);
}

void FieldMenus::addWaterMenu(QMenu* menu) {
    QMenu* water = menu->addMenu(fromUtf8(waterMenuTitle));
    const char separator = m_separator();
    for (int celsius : tabulatedWaterTemperatures) {
        QAction* action = water->addAction(waterEntry(celsius, separator));
        action->setData(celsius);
        connect(action, &QAction::triggered, this, [this, celsius] { chooseTemperature(celsius); });
    }
    water->addSeparator();
    connect(water->addAction(fromUtf8(waterTemperatureItem)), &QAction::triggered, this,
            &FieldMenus::askTemperature);
}

void FieldMenus::addSolutionItem(QMenu* menu) {
    connect(menu->addAction(fromUtf8(fromSolutionItem)), &QAction::triggered, this,
            &FieldMenus::openSolution);
}

void FieldMenus::openSolution() {
    if (m_solutionWindow == nullptr) {
        QLineEdit* ionicStrength = m_edits.ionicStrength;
        m_solutionWindow = new SolutionWindow(
            ionicStrength->window(),
            {m_edits.paramA, m_edits.paramB,
             [ionicStrength](const std::string& text) { setAsTyped(ionicStrength, text); }},
            m_separator);
    }
    m_solutionWindow->showInFront();
}

void FieldMenus::chooseIon(const Ion& ion) {
    setAsTyped(m_edits.zvalue, chargeText(ion));
    setAsTyped(m_edits.radius, sizeText(ion, m_separator()));
}

void FieldMenus::chooseTemperature(double celsius) {
    useProgramEnvironment();
    const WaterConstantTexts texts = waterConstantTexts(celsius, m_separator());
    setAsTyped(m_edits.paramA, texts.a);
    setAsTyped(m_edits.paramB, texts.b);
}

// The text is read by the core's one temperature reader, as a field text is read,
// with the window's separator; what is wrong with it goes to the error report.
void FieldMenus::askTemperature() {
    const char separator = m_separator();
    QInputDialog dialog(m_edits.paramA->window());
    dialog.setObjectName(QStringLiteral("TemperatureDialog"));
    dialog.setWindowTitle(fromUtf8(waterMenuTitle));
    dialog.setLabelText(fromUtf8(waterTemperaturePrompt(separator)));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextValue(fromUtf8(m_lastTemperature.empty() ? startWaterTemperatureText(separator)
                                                           : m_lastTemperature));
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    m_lastTemperature = dialog.textValue().toStdString();
    readTemperature(m_lastTemperature);
}

void FieldMenus::readTemperature(const std::string& text) {
    QWidget* window = m_edits.paramA->window();
    runCommand(window, [&] {
        useProgramEnvironment();
        chooseTemperature(readWaterTemperature(text, m_separator()));
    });
}

}  // namespace ionetta::ui
