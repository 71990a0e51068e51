/*
 * Builds a modal dialog of fixed size around a read-only text box that is filled through setText
 * and read back through text().
 */
#include "update/news_window.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace morvane {

NewsWindow::NewsWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm16"));
    setWindowTitle(QStringLiteral("New Features and Fixs"));
    setModal(true);
    // CustomizeWindowHint turns off the default title-bar controls, so only the title is asked for
    // and no close button; "Ok" and Escape remain as the ways out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setReadOnly(true);
    m_memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_ok = new QPushButton(QStringLiteral("Ok"), this);
    m_ok->setObjectName(QStringLiteral("Button1"));
    m_ok->setDefault(true);
    // Escape reaches QDialog::reject, which closes the window like "Ok" does.
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* box = new QVBoxLayout(this);
    box->addWidget(m_memo, 1);
    box->addWidget(m_ok);
    setFixedSize(420, 360);
}

void NewsWindow::setText(const QString& text)
{
    m_memo->setPlainText(text);
}

QString NewsWindow::text() const
{
    return m_memo->toPlainText();
}

} // namespace morvane
