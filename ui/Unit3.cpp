// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Unit3.h"

#include <QMenu>
#include <QPlainTextEdit>

#include "calc/programtexts.h"
#include "ui/datasources.h"

TForm3* Form3 = nullptr;

TForm3::TForm3(QWidget* owner)
    : TextWindow(owner, QStringLiteral("References"), QSize(635, 299), ionetta::referenceLines()) {
    setObjectName(QStringLiteral("Form3"));
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Memo1, &QWidget::customContextMenuRequested, this, &TForm3::showMemoMenu);
}

// The text box's own menu, and below it the sources of the data the program uses.
void TForm3::showMemoMenu(const QPoint& position) {
    QMenu* menu = Memo1->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName(QStringLiteral("Memo1Menu"));
    menu->addSeparator();
    const std::string_view item = ionetta::dataSourcesItem;
    connect(menu->addAction(QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size()))),
            &QAction::triggered, this, &TForm3::showDataSources);
    // The position is the viewport's, as a scroll area reports it.
    menu->popup(Memo1->viewport()->mapToGlobal(position));
}

void TForm3::showDataSources() {
    if (m_dataSources == nullptr) {
        m_dataSources = new ionetta::ui::DataSourcesWindow(parentWidget());
    }
    m_dataSources->showInFront();
}
