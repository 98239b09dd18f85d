// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The context menus of the ion and water fields: zvalue and Radius offer Kielland's
// table of ions, ParamA and ParamB the A and B of water from 0 to 100 degrees. A
// choice sets both texts of its pair as typing them would, with the window's
// decimal separator; nothing is computed until a command runs. Ionic_Strength
// offers the Solution window, which computes it from a composition.

#include <QObject>

#include <functional>
#include <string>

class QLineEdit;
class QMenu;
class QPoint;

namespace ionetta {
struct Ion;
}

namespace ionetta::ui {

class SolutionWindow;

class FieldMenus : public QObject {
    Q_OBJECT

public:
    struct Edits {
        QLineEdit* zvalue;
        QLineEdit* radius;
        QLineEdit* paramA;
        QLineEdit* paramB;
        QLineEdit* ionicStrength;
    };

    // `separator` gives the window's decimal separator when a choice is made.
    FieldMenus(const Edits& edits, std::function<char()> separator, QObject* parent);

private:
    void showMenu(QLineEdit* edit, const QPoint& position, void (FieldMenus::*addItems)(QMenu*));
    void addIonMenu(QMenu* menu);
    void addWaterMenu(QMenu* menu);
    void chooseIon(const Ion& ion);
    void chooseTemperature(double celsius);
    void askTemperature();
    void readTemperature(const std::string& text);
    void addSolutionItem(QMenu* menu);
    void openSolution();

    Edits m_edits;
    std::function<char()> m_separator;
    // The Temperature dialog's last accepted text; empty until one is.
    std::string m_lastTemperature;
    // Made when first asked for; owned by the main window.
    SolutionWindow* m_solutionWindow = nullptr;
};

}  // namespace ionetta::ui
