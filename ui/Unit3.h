// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Unit3: the References window (TForm3): the two articles the equation and its
// constants come from; its text's context menu opens the data sources (ui/datasources).

#include "ui/textwindow.h"

namespace ionetta::ui {
class DataSourcesWindow;
}

class TForm3 : public ionetta::ui::TextWindow {
    Q_OBJECT

public:
    explicit TForm3(QWidget* owner);

private:
    void showMemoMenu(const QPoint& position);
    void showDataSources();

    // Made when first asked for, owned by the main window as this window is.
    ionetta::ui::DataSourcesWindow* m_dataSources = nullptr;
};

extern TForm3* Form3;
