// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mineraltextwindow.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "calc/number/errors.h"
#include "ui/appearance.h"
#include "ui/commandguard.h"

namespace ionetta::ui {

MineralTextWindow::MineralTextWindow(QWidget* owner, const QString& objectName,
                                     std::function<std::string()> text)
    : OwnedWindow(owner, Escape::closes),
      m_source(std::move(text)),
      m_text(new QPlainTextEdit(this)),
      m_error(new QLabel(this)),
      m_copy(new QPushButton(QStringLiteral("&Copy"), this)) {
    setObjectName(objectName);
    m_text->setObjectName(QStringLiteral("text"));
    m_text->setReadOnly(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setTabChangesFocus(true);
    m_text->setFont(memoFont());
    // Columns a tab apart line up as far as the widest mineral's name and formula.
    m_text->setTabStopDistance(QFontMetrics(m_text->font()).horizontalAdvance(QLatin1Char('x')) *
                               18);
    m_error->setObjectName(QStringLiteral("error"));
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: #b00020;"));
    m_error->hide();
    m_copy->setObjectName(QStringLiteral("copyButton"));
    m_copy->setToolTip(QStringLiteral("Copies the text as tab-separated lines."));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_copy);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_error);
    layout->addWidget(m_text);
    layout->addLayout(buttons);
    connect(m_copy, &QPushButton::clicked, this, &MineralTextWindow::copyClick);
    resize(900, 480);
}

void MineralTextWindow::showInFront(const QString& caption) {
    setWindowTitle(caption);
    show();
    refresh();
    showInFrontWithFocusIn(m_text);
}

void MineralTextWindow::setText(std::function<std::string()> text) {
    m_source = std::move(text);
    refresh();
}

void MineralTextWindow::refresh() {
    if (!isVisible()) {
        return;
    }
    try {
        m_copied = QString::fromStdString(m_source());
        m_error->hide();
    } catch (const Error& error) {
        m_copied.clear();
        m_error->setText(errorReportText(error.what()));
        m_error->show();
    }
    m_text->setPlainText(m_copied);
    m_copy->setEnabled(!m_copied.isEmpty());
}

void MineralTextWindow::copyClick() {
    QGuiApplication::clipboard()->setText(m_copied);
}

}  // namespace ionetta::ui
