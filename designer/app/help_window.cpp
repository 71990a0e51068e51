/*
 * Shows a local help page inside the program and can pass the same page to the system's browser.
 * showPage stores the path that openInBrowser uses later, so it has to come first. Both report
 * failure by throwing; only the button's own call is guarded here.
 */
#include "app/help_window.h"

#include "common/error.h"
#include "widgets/questions_dialog.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace morvane {

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Help"));
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    // Links within the help stay here; links to the web go to the system's browser.
    m_browser->setOpenExternalLinks(true);
    m_openInBrowser = new QPushButton(QStringLiteral("Open in Browser"), this);
    m_openInBrowser->setObjectName(QStringLiteral("OpenInBrowser"));
    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setObjectName(QStringLiteral("CloseHelp"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->addWidget(m_browser, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_openInBrowser);
    buttons->addStretch(1);
    buttons->addWidget(m_close);
    column->addLayout(buttons);
    resize(640, 560);

    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    // Runs after each page load, followed links included, so the caption keeps up with the page. A
    // page without a title gives "Help".
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = m_browser->documentTitle();
        setWindowTitle(title.isEmpty() ? QStringLiteral("Help") : title);
    });
    // Without a questions object nobody could be told of a failure, so the button does nothing.
    connect(m_openInBrowser, &QPushButton::clicked, this, [this] {
        if (m_questions)
            runGuarded(*m_questions, this, [this] { openInBrowser(); });
    });
}

void HelpWindow::showPage(const QString& path)
{
    // Checked before anything changes, so a missing page leaves the window and the stored path as
    // they were.
    if (!QFileInfo(path).isFile())
        throw Error(cannotOpenFile(path));
    m_path = path;
    m_browser->setSource(QUrl::fromLocalFile(path));
    // show() does not bring forward a window that is already open, hence the two calls after it.
    show();
    raise();
    activateWindow();
}

void HelpWindow::openInBrowser()
{
    if (m_path.isEmpty() || !QDesktopServices::openUrl(QUrl::fromLocalFile(m_path)))
        throw Error(QStringLiteral("No web browser could be started to show %1").arg(m_path));
}

} // namespace morvane
