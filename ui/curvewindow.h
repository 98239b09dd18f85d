// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Solution window's plot against concentration: each salt's mean activity
// coefficient on the molal scale against its molality, from 0 to a top factor times
// the typed concentrations (calc/chem/solutioncurve.h), by one equation or every
// one at once, with the measured values the program ships for that salt; and for
// Pitzer's equations phi and a_w on a second tab. The Debye-Hueckel family's molar
// y+- is drawn converted to gamma+-, which the legend says. The rows are computed on
// a worker pool of the window's own, so that a sweep of the main window never waits
// for it, with the progress dialog of a long sweep.

#include <functional>
#include <memory>
#include <vector>

#include "calc/chem/solution.h"
#include "ui/ownedwindow.h"

class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QValueAxis;

namespace ionetta {
class WorkerPool;
}  // namespace ionetta

namespace ionetta::ui {

class CurveWindow : public OwnedWindow {
    Q_OBJECT

public:
    CurveWindow(QWidget* owner, std::function<char()> separator);
    ~CurveWindow() override;

    // Draws the curve of `input` (its composition, scale, A, B and temperature; the
    // equation is the one the list offers first) and shows the window in front.
    void showFor(const SolutionInput& input);

private:
    void createActions();
    void redraw();
    // Every equation the list's choice names: one, or all five.
    std::vector<ActivityEquation> chosenEquations() const;
    QChartView* newChartTab(const QString& name, const QString& title);
    QChartView* shownChart() const;
    void saveImageClick();
    void copyImageClick();

    std::function<char()> m_separator;
    std::unique_ptr<WorkerPool> m_pool;
    SolutionInput m_input;
    QLineEdit* m_top;
    QComboBox* m_equation;
    QLabel* m_notes;
    QTabWidget* m_tabs;
    QChartView* m_gammaView;
    QChartView* m_osmoticView;
    QString m_lastSavePath;
};

}  // namespace ionetta::ui
