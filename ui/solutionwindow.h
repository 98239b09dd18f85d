// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Solution window: a composition typed as a chemist writes it, its ionic
// strength, every ion's γ and each salt's mean γ± by the chosen equation
// (calc/chem/solution.h), computed as the user types with the main window's A and B, or
// by Pitzer's equations in mol/kg at the window's temperature, with φ and a_w.
// The composition is typed in mol/L of solution or mol/kg of water, whatever the
// equation, converted through the solution's density, which is shown. Every text
// that names the unit of the results follows the chosen equation. Owned by the main
// window like the plot window (ui/ownedwindow.h). "Use this ionic strength" puts the
// ionic strength on the molar scale into Ionic_Strength as if typed. Its context
// menu opens the plot against concentration (ui/curvewindow.h). With Pitzer's equations
// a table of minerals stands beside the ions and salts; it opens the solubility of the
// chosen mineral in this solution and the evaporation table (ui/mineraltextwindow.h),
// which follow the composition. Save… writes what Copy takes to a file.

#include <functional>
#include <optional>
#include <string>

#include "calc/chem/solution.h"
#include "calc/chem/solutiontext.h"
#include "calc/number/errors.h"
#include "ui/ownedwindow.h"

class QAction;
class QComboBox;
class QCompleter;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

namespace ionetta::ui {
class CurveWindow;
}  // namespace ionetta::ui

namespace ionetta::ui {

class MineralTextWindow;

class SolutionWindow : public OwnedWindow {
    Q_OBJECT

public:
    struct Fields {
        QLineEdit* paramA;  // read at each computation
        QLineEdit* paramB;
        // Takes the ionic strength's text to Ionic_Strength as typing it would.
        std::function<void(const std::string&)> useIonicStrength;
    };

    SolutionWindow(QWidget* owner, Fields fields, std::function<char()> separator);

    // Shows the window in front of the program's others, computed afresh.
    void showInFront();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void showMinerals(const SolutionCells& solution);
    void showContextMenu(const QPoint& globalPosition);
    // The mineral whose row is chosen, else the first row's.
    std::string chosenMineral() const;
    void solubilityClick();
    void evaporationClick();
    void saveClick();
    ActivityEquation equation() const;
    ConcentrationScale scale() const;
    SolutionInput input() const;
    void equationChanged();
    // What an error of the composition does to the composition box: a selection
    // would take the next key typed, so the term at fault is selected only where
    // the error came from elsewhere (the equation, the temperature, A or B).
    enum class FaultyTerm { selected, leftAlone };
    void compute(FaultyTerm faultyTerm = FaultyTerm::selected);
    void showError(const QString& message, FaultyTerm faultyTerm);
    // Selects the term the error shown names, in the composition box.
    void selectFaultyTerm();
    void offerCompletion();
    void insertCompletion(const QString& formula);
    void copyClick();
    void useClick();
    void plotClick();

    Fields m_fields;
    std::function<char()> m_separator;
    QLineEdit* m_composition;
    QCompleter* m_completer;
    QComboBox* m_scale;
    QComboBox* m_equation;
    QLineEdit* m_temperature;
    QLabel* m_ionicStrengthLabel;
    QLineEdit* m_ionicStrength;
    QLineEdit* m_density;
    QLineEdit* m_osmoticCoefficient;
    QLineEdit* m_waterActivity;
    QFormLayout* m_form;
    QTableWidget* m_ions;
    QTableWidget* m_salts;
    QWidget* m_mineralsPane;
    QLabel* m_mineralsLabel;
    QTableWidget* m_minerals;
    QLabel* m_mineralNotes;
    QPushButton* m_solubility;
    QPushButton* m_evaporation;
    // The context menu's items, which the window's shortcuts also reach.
    QAction* m_copyAction;
    QAction* m_plotAction;
    QAction* m_saveAction;
    QAction* m_solubilityAction;
    QAction* m_evaporationAction;
    MineralTextWindow* m_solubilityWindow;
    MineralTextWindow* m_evaporationWindow;
    std::string m_solubilityMineral;  // the mineral the solubility window shows
    // The temperature typed for Pitzer's equations, kept while the box says that the
    // other equations take A and B instead.
    QString m_pitzerTemperature;
    QString m_lastSavePath;
    QLabel* m_notes;
    QLabel* m_useNote;
    QPushButton* m_copy;
    QPushButton* m_use;
    CurveWindow* m_curveWindow = nullptr;
    std::string m_useText;  // the ionic strength in mol/L that Use puts into the main window
    QString m_text;         // the tab-separated result that Copy takes
    std::optional<TextSpan> m_faultyTerm;  // of the composition error shown
};

}  // namespace ionetta::ui
