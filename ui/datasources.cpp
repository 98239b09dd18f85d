// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/datasources.h"

#include <QPlainTextEdit>
#include <QStringList>
#include <QTextCursor>
#include <QVBoxLayout>

#include "calc/programtexts.h"
#include "ui/appearance.h"

namespace ionetta::ui {

namespace {

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

DataSourcesWindow::DataSourcesWindow(QWidget* owner)
    : OwnedWindow(owner, Escape::closes), m_text(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("DataSources"));
    setWindowTitle(fromUtf8(dataSourcesCaption));
    setFont(windowFont());

    m_text->setObjectName(QStringLiteral("DataSourcesText"));
    m_text->setAccessibleName(fromUtf8(dataSourcesCaption));
    m_text->setFont(memoFont());
    m_text->setReadOnly(true);
    // The keyboard moves a cursor through the text, so that it can be read and
    // selected without the mouse.
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setTabChangesFocus(true);
    QStringList lines;
    for (const std::string& line : dataSourcesLines()) {
        lines.append(QString::fromStdString(line));
    }
    m_text->setPlainText(lines.join(QLatin1Char('\n')));
    m_text->moveCursor(QTextCursor::Start);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text);
    // Wide enough for the longest line of the notices, which keep their authors' line breaks.
    resize(640, 520);
}

void DataSourcesWindow::showInFront() {
    showInFrontWithFocusIn(m_text);
}

}  // namespace ionetta::ui
