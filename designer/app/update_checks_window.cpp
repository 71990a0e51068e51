#include "app/update_checks_window.h"

#include "app/system_update_window.h"
#include "common/error.h"
#include "common/install_layout.h"
#include "app/main_window.h"
#include "settings/options_dialog.h"
#include "widgets/questions_dialog.h"
#include "update/news_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <limits>

namespace morvane {

UpdateChecks::UpdateChecks(const UpdateSource& source, MainWindow* main, NewsWindow* news,
                           Questions& questions)
    : QObject(main), m_client(source, *this), m_main(main), m_news(news), m_questions(questions)
{
    startProgram = [](const QString& program, const QString& folder) {
        return QProcess::startDetached(program, {}, folder);
    };
    confirm = [](QWidget* parent) {
        return QMessageBox::question(parent, QStringLiteral("Confirm"),
                                     QStringLiteral("There is a new Version avalible download?"),
                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    mayReplaceItself = [this] { return QFileInfo(m_client.source().programFolder()).isWritable(); };
    packaged = [] { return isPackagedCopy(QCoreApplication::applicationDirPath()); };
}

void UpdateChecks::startupChecks(SystemUpdateWindow* window)
{
    if (m_window != window) {
        m_window = window;
        connect(window->Timer3, &QTimer::timeout, this, [this] {
            m_window->Timer3->stop();
            m_client.downloadNext();
        });
        // "Cancel Update" (while downloading, or after a failed download) and closing the
        // window stop the update and go on with the running build.
        window->closeRequested = [this] { cancel(); };
    }
    window->Edit1->setText(QString::number(m_client.source().localVersion));
    window->Edit2->setText(m_client.source().baseUrl);
    m_checking = true;
    // An installed package is updated by the package manager alone, whoever runs it: it
    // never checks for a new build, and its news say where updates come from.
    if (packaged && packaged()) {
        if (options)
            options->disableUpdateCheck(kPackageUpdatesMessage);
        if (m_main->settings().showNews) {
            setStatus(QStringLiteral("Checking news"));
            const QString news = m_client.fetchNews();
            if (!m_checking)
                return;
            showNews(news.isEmpty() ? kPackageUpdatesMessage : news + QStringLiteral("\n\n") + kPackageUpdatesMessage);
        }
        continueStartup();
        return;
    }
    m_client.startupChecks(m_main->settings().showNews,
                           m_main->settings().checkForUpdates && (!mayReplaceItself || mayReplaceItself()));
}

void UpdateChecks::cancel()
{
    if (!m_checking)
        return;
    m_client.cancel();
    continueStartup();
}

void UpdateChecks::nextVersion()
{
    m_client.nextVersion();
}

QWidget* UpdateChecks::dialogParent() const
{
    if (m_window && m_window->isVisible())
        return m_window;
    return m_main;
}

void UpdateChecks::setStatus(const QString& text)
{
    if (m_window)
        m_window->setStatus(text);
}

void UpdateChecks::transferProgress(qint64 received, qint64 total)
{
    if (!m_window)
        return;
    // The bar counts in bytes up to 2 GB, and in kilobytes beyond.
    const int shift = total > std::numeric_limits<int>::max() ? 10 : 0;
    if (total > 0)
        m_window->ProgressBar1->setRange(0, int(total >> shift));
    m_window->ProgressBar1->setValue(int(received >> shift));
}

void UpdateChecks::versionFileArrived()
{
    if (!m_window)
        return;
    m_window->ProgressBar2->setValue(m_window->ProgressBar2->value() + 1);
}

void UpdateChecks::showNews(const QString& text)
{
    m_news->setText(text);
    m_questions.exec(m_news);
}

bool UpdateChecks::confirmUpdate()
{
    if (m_window) {
        m_window->ListBox1->clear();
        m_window->ListBox1->addItems(m_client.versionLines());
    }
    const bool yes = confirm(dialogParent());
    // The downloads may be stopped while they run.
    if (yes && m_window)
        m_window->cancelUpdate->show();
    return yes;
}

void UpdateChecks::warning(const QString& text)
{
    m_questions.warning(dialogParent(), text);
}

void UpdateChecks::continueStartup()
{
    m_checking = false;
    if (!m_window)
        return;
    m_window->cancelUpdate->hide();
    m_window->startSecondStage();
}

void UpdateChecks::scheduleNextDownload()
{
    if (m_window)
        m_window->Timer3->start();
}

void UpdateChecks::downloadFailed(const QString& reason)
{
    if (!m_window)
        return;
    m_window->setStatus(reason);
    m_window->cancelUpdate->show();
}

void UpdateChecks::install()
{
    // UPDATE runs in the program's folder, where the downloads are, wherever the
    // designer was started.
    const QString program = m_client.source().localPath(kUpdaterProgram);
    if (!startProgram(program, m_client.source().programFolder())) {
        // Nothing of the update stays behind.
        m_client.abandonInstall();
        downloadFailed(cannotOpenFile(program));
        return;
    }
    // The designer ends; UPDATE puts the new build in place and starts it.
    m_checking = false;
    m_main->setShuttingDown();
    if (m_window)
        m_window->closeForUpdate();
    m_main->close();
}

} // namespace morvane
