// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Unit1: the main window (TForm1): fields, buttons, results table, menu.

#include <QMainWindow>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "calc/state.h"

class QAction;
class QFileDialog;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace ionetta {
class FolderMemory;
class WorkerPool;
}  // namespace ionetta

namespace ionetta::ui {
class PlotWindow;
class ResultsGrid;
}  // namespace ionetta::ui

class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    explicit TForm1(ionetta::FolderMemory& folderMemory, QWidget* parent = nullptr);
    ~TForm1() override;

    // The controls, named as the program has always named them.
    QLabel* Label3;
    QLabel* Label5;
    QLabel* Label4;
    QLabel* Label6;
    QLabel* Label12;
    QLineEdit* zvalue;
    QLabel* Param_A;
    QLineEdit* ParamA;
    QLabel* Label8;
    QLineEdit* ParamB;
    QLabel* Label1;
    QLineEdit* Ionic_Strength;
    QLabel* Label2;
    QLineEdit* Radius;
    QPushButton* Calculate;
    QLabel* Label13;
    QLineEdit* activity_coeff;
    QLabel* Label7;
    QLabel* Label9;
    QLabel* Label10;
    QPushButton* Button1;
    QLineEdit* Imin;
    QLineEdit* Imax;
    QLineEdit* Iinterval;
    QLabel* Label11;
    ionetta::ui::ResultsGrid* StringGrid1;
    QMenu* File1;
    QAction* Save1;
    QAction* Exit1;
    QAction* About1;
    QAction* References1;
    QFileDialog* SaveDialog1;

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void CalculateClick();
    void Button1Click();
    void Save1Click();
    void Exit1Click();
    void About1Click();
    void References1Click();
    void PlotClick();

private:
    void createControls();
    void createMenu();
    void orderTabStops();
    void connectHandlers();
    QLabel* addLabel(const char* name, int left, int top, int width, const QString& caption);
    QLineEdit* addEdit(ionetta::Field field, int left, int top, int width);
    QPushButton* addButton(const char* name, int left, int top, int width, const QString& caption);

    // Runs a command on the calculator state, reports its failure, and shows
    // whatever it changed, also the part done before a failure.
    void runOnState(const std::function<void()>& command);
    void showState();
    void takeToField(ionetta::Field field);

    ionetta::FolderMemory& m_folderMemory;
    char m_separator;  // before m_state, whose start-up texts are written with it
    ionetta::CalculatorState m_state;
    QString m_lastSavePath;
    // Made when first asked for; owned by this window like About and References.
    ionetta::ui::PlotWindow* m_plotWindow = nullptr;
    std::vector<std::pair<ionetta::Field, QLineEdit*>> m_fieldEdits;
    // The threads a sweep's points are formed on, one per processor; also a
    // sweep's rows for Copy and Save.
    std::unique_ptr<ionetta::WorkerPool> m_sweepThreads;
};

extern TForm1* Form1;
