// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The plot window: γ against the ionic strength of the results table's rows, drawn
// with Qt Charts. Owned by the main window like About and References: closing it
// only hides it, and it follows each later sweep while it is shown.

#include <functional>

#include "ui/ownedwindow.h"

class QChart;
class QChartView;
class QLineSeries;
class QAreaSeries;
class QValueAxis;

namespace ionetta {
class CalculatorState;
struct PlotFrame;
class WorkerPool;
}  // namespace ionetta

namespace ionetta::ui {

class PlotWindow : public OwnedWindow {
    Q_OBJECT

public:
    // `separator` gives the decimal separator the table's texts are read with; the
    // table is read on the threads of `pool`, which no sweep may be using then.
    PlotWindow(QWidget* owner, const CalculatorState& state, std::function<char()> separator,
               WorkerPool& pool);

    // Shows the window in front of the program's others, with the table as it is.
    void showInFront();
    // A command has changed the table: the plot follows at once while shown, else
    // when it is shown again.
    void tableChanged();

private:
    void createActions();
    void refresh();
    void setAxisRanges(const PlotFrame& frame);
    void shadeBeyondUsualRange(const PlotFrame& frame, double yMin, double yMax);
    QString parameterText() const;
    int decimationColumns() const;
    // Writes the plot as it is shown, as SVG when the path ends in ".svg", else PNG,
    // as the results file is written: the file is named only when complete, so a
    // failed write (raised as IoError) leaves an earlier image as it was.
    void writeImage(const QString& path);
    QByteArray imageBytes(bool svg);
    void saveImageClick();
    void copyImageClick();

    const CalculatorState& m_state;
    std::function<char()> m_separator;
    WorkerPool& m_pool;
    QChart* m_chart;
    QChartView* m_view;
    QLineSeries* m_curve;
    QAreaSeries* m_beyondUsualRange;
    QValueAxis* m_xAxis;
    QValueAxis* m_yAxis;
    bool m_stale = true;
    QString m_lastSavePath;
};

}  // namespace ionetta::ui
