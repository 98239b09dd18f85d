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
// menu opens the plot against concentration (ui/curvewindow.h).

#include <functional>
#include <optional>
#include <string>

#include "calc/chem/solution.h"
#include "calc/number/errors.h"
#include "ui/ownedwindow.h"

class QComboBox;
class QCompleter;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace ionetta::ui {
class CurveWindow;
}  // namespace ionetta::ui

namespace ionetta::ui {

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

private:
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
