/*
 * Lays out a message strip, the memo and a status bar, and converts line ends where text enters
 * and leaves the memo. setScript() turns CR LF into the memo's LF and script() turns it back.
 * copyAll() takes its text from script(), so what the user edited in the memo is copied too.
 */
#include "scripts/export_window.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace morvane {

ExportWindow::ExportWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm8"));
    setWindowTitle(QStringLiteral("Sphere Export"));
    resize(463, 406);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Wrapping is for display: the text read back holds no line breaks at the wrapped places.
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    m_status = new QLabel(StatusBar1);
    m_status->setObjectName(QStringLiteral("Label1"));
    m_status->setText(QStringLiteral("Cut and paste script in to dialog file"));
    StatusBar1->addWidget(m_status, 1);
    // One click copies the whole script, so nothing is left out by a careless selection.
    copyButton = new QPushButton(QStringLiteral("Copy all"), StatusBar1);
    copyButton->setObjectName(QStringLiteral("CopyAll"));
    copyButton->setToolTip(QStringLiteral("Copy the whole script to the clipboard"));
    StatusBar1->addPermanentWidget(copyButton);
    connect(copyButton, &QPushButton::clicked, this, &ExportWindow::copyAll);
    messages = new QLabel(this);
    messages->setObjectName(QStringLiteral("ExportMessages"));
    messages->setWordWrap(true);
    // Without this the label would guess the format, and a message with tags in it could be shown
    // as rich text.
    messages->setTextFormat(Qt::PlainText);
    messages->setTextInteractionFlags(Qt::TextSelectableByMouse);
    messages->setContentsMargins(6, 4, 6, 4);
    messages->setStyleSheet(QStringLiteral("QLabel { background: #fff4c2; color: #5a3c00; }"));
    // The strip stays hidden until setMessages() gets a list that is not empty.
    messages->hide();
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(messages);
    // Only the memo has a stretch factor, so it takes the height that the strip and the status bar
    // leave over.
    box->addWidget(Memo1, 1);
    box->addWidget(StatusBar1);
}

void ExportWindow::setScript(const QString& text)
{
    // The memo holds lines; its text is those lines each ended by CR LF.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // script() ends the last line again, so one line end is dropped here. "a", CR LF, "b", CR LF
    // becomes two lines; kept, it would show an empty third line and come back as an extra one.
    if (shown.endsWith(QLatin1Char('\n')))
        shown.chop(1);
    Memo1->setPlainText(shown);
    m_status->setText(QStringLiteral("Cut and paste script in to dialog file"));
}

void ExportWindow::setMessages(const QStringList& list)
{
    messages->setText(list.join(QLatin1Char('\n')));
    messages->setVisible(!list.isEmpty());
}

QString ExportWindow::script() const
{
    QString text = Memo1->toPlainText();
    // An empty memo gives an empty script, not a lone CR LF.
    if (text.isEmpty() && Memo1->document()->blockCount() <= 1)
        return QString();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text + QStringLiteral("\r\n");
}

void ExportWindow::copyAll()
{
    const QString text = script();
    QApplication::clipboard()->setText(text);
    // Each line in script() ends with CR LF, so counting those pairs counts the lines, and an
    // empty memo reports 0.
    const int lines = int(text.count(QStringLiteral("\r\n")));
    m_status->setText(lines == 1 ? QStringLiteral("1 line copied to the clipboard")
                                 : QStringLiteral("%1 lines copied to the clipboard").arg(lines));
}

} // namespace morvane
