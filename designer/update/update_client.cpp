#include "update/update_client.h"

#include "common/error.h"
#include "common/text_lines.h"
#include "update/downloader.h"
#include "update/release_signature.h"

#include <QFile>
#include <QSaveFile>
#include <cstdio>

namespace morvane {

namespace {

// The text of a downloaded text file, its line breaks made plain, or nothing when it
// cannot be read.
QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return splitLines(file.readAll()).join(QLatin1Char('\n'));
}

// Puts a file under a new name in one step, replacing what was there.
bool replaceFile(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

UpdateClient::UpdateClient(const UpdateSource& source, UpdateHost& host, QObject* parent)
    : QObject(parent), m_source(source), m_host(host), m_transfer(new Downloader(this)),
      m_signature(new Downloader(this)), m_waiting(new Downloader(this))
{
    connect(m_transfer, &Downloader::progress, this,
            [this](qint64 received, qint64 total) { m_host.transferProgress(received, total); });
    connect(m_transfer, &Downloader::done, this, &UpdateClient::transferDone);
    connect(m_transfer, &Downloader::failed, this, &UpdateClient::transferFailed);
    connect(m_signature, &Downloader::done, this, &UpdateClient::transferDone);
    connect(m_signature, &Downloader::failed, this, &UpdateClient::transferFailed);
}

UpdateClient::~UpdateClient()
{
    discardStaged();
}

void UpdateClient::startupChecks(bool showNews, bool checkForUpdates)
{
    if (!m_source.configured()) {
        m_host.continueStartup();
        return;
    }
    if (showNews) {
        m_host.setStatus(QStringLiteral("Checking news"));
        checkNews();
    }
    if (checkForUpdates) {
        m_host.setStatus(QStringLiteral("Checking For updates"));
        startVersionCheck();
    } else {
        m_host.continueStartup();
    }
}

void UpdateClient::checkNews()
{
    if (!m_source.configured() ||
        !m_waiting->fetch(m_source.fileUrl(kNewsFile), kNewsFile, Downloader::Cache::Bypassed))
        return;
    const QString text = readText(kNewsFile);
    QFile::remove(kNewsFile);
    if (!text.isEmpty())
        m_host.showNews(text);
}

void UpdateClient::nextVersion()
{
    if (!m_source.configured() || !m_waiting->fetch(m_source.fileUrl(kNextVersionFile), kNextVersionLocal,
                                                    Downloader::Cache::Bypassed)) {
        m_host.warning(kNextVersionFailedMessage);
        return;
    }
    if (!QFile::exists(kNextVersionLocal))
        return;
    const QString text = readText(kNextVersionLocal);
    QFile::remove(kNextVersionLocal);
    if (!text.isEmpty())
        m_host.showNews(text);
}

void UpdateClient::startVersionCheck()
{
    m_step = Step::VersionFile;
    m_transfer->start(m_source.fileUrl(kVersionFile), kVersionLocal, Downloader::Cache::Bypassed);
}

void UpdateClient::transferDone()
{
    switch (m_step) {
    case Step::VersionFile:
        m_host.versionFileArrived();
        m_step = Step::VersionSignature;
        m_signature->start(m_source.fileUrl(kVersionFile + kSignatureSuffix), QString(),
                           Downloader::Cache::Bypassed);
        return;
    case Step::VersionSignature:
        m_step = Step::Idle;
        versionVerified();
        return;
    case Step::File: {
        m_step = Step::FileSignature;
        const DownloadPair& pair = m_version.pairs.at((m_index - 1) / 2);
        m_signature->start(m_source.fileUrl(pair.remote + kSignatureSuffix), QString(),
                           Downloader::Cache::Allowed);
        return;
    }
    case Step::FileSignature: {
        m_step = Step::Idle;
        const DownloadPair& pair = m_version.pairs.at((m_index - 1) / 2);
        const QString staged = stagingPath(pair.local);
        QFile file(staged);
        if (!file.open(QIODevice::ReadOnly) ||
            !verifyDetached(file.readAll(), m_signature->data(), m_source.publicKey))
            return refuse(staged);
        // A later pair for the same name replaces the earlier one.
        for (int i = m_staged.size() - 1; i >= 0; --i) {
            if (m_staged.at(i).local == pair.local)
                m_staged.removeAt(i);
        }
        m_staged.append({staged, pair.local, m_signature->data()});
        pairDone();
        return;
    }
    case Step::Idle:
        return;
    }
}

void UpdateClient::transferFailed(const QString& reason)
{
    const Step step = m_step;
    m_step = Step::Idle;
    switch (step) {
    case Step::VersionFile:
        // No version file: start-up goes on with the running build.
        m_host.continueStartup();
        return;
    case Step::VersionSignature:
        return refuse(kVersionLocal);
    case Step::File:
        discardStaged();
        m_updating = false;
        m_host.downloadFailed(QStringLiteral("Error On update: %1 - %2")
                                  .arg(m_version.pairs.at((m_index - 1) / 2).remote, reason));
        return;
    case Step::FileSignature:
        return refuse(stagingPath(m_version.pairs.at((m_index - 1) / 2).local));
    case Step::Idle:
        return;
    }
}

void UpdateClient::versionVerified()
{
    QFile file(kVersionLocal);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(kVersionLocal);
    const QByteArray bytes = file.readAll();
    file.close();
    if (!verifyDetached(bytes, m_signature->data(), m_source.publicKey))
        return refuse(kVersionLocal);
    // "TEMP.UP" stays on disk, as it always has.
    m_version = VersionFile::parse(bytes);
    if (!m_version.offersUpdate(m_source.localVersion) || !m_host.confirmUpdate()) {
        m_host.continueStartup();
        return;
    }
    m_host.setStatus(QStringLiteral("Updating to new Version"));
    m_updating = true;
    m_index = 1;
    downloadNext();
}

void UpdateClient::downloadNext()
{
    const int pairIndex = (m_index - 1) / 2;
    if (!m_updating || pairIndex >= m_version.pairs.size())
        return;
    const DownloadPair& pair = m_version.pairs.at(pairIndex);
    if (pair.passedOver)
        return pairDone();
    m_step = Step::File;
    m_transfer->start(m_source.fileUrl(pair.remote), stagingPath(pair.local), Downloader::Cache::Allowed);
}

void UpdateClient::pairDone()
{
    m_index += 2;
    if (m_version.lines.size() - 1 <= m_index)
        finishDownloads();
    else
        m_host.scheduleNextDownload();
}

void UpdateClient::finishDownloads()
{
    // Only now, with every file verified, does anything go under its own name; the new
    // build's signature goes beside it, for UPDATE to check once more.
    for (const Staged& staged : std::as_const(m_staged)) {
        bool stored = true;
        if (staged.local == kNewBuild) {
            QSaveFile signature(kNewBuild + kSignatureSuffix);
            stored = signature.open(QIODevice::WriteOnly) &&
                     signature.write(staged.signature) == staged.signature.size() && signature.commit();
        }
        if (!stored || !replaceFile(staged.path, staged.local)) {
            const QString reason = unableToWrite(staged.local);
            discardStaged();
            m_updating = false;
            m_host.downloadFailed(reason);
            return;
        }
    }
    m_staged.clear();
    m_updating = false;
    m_host.install();
}

void UpdateClient::refuse(const QString& downloaded)
{
    QFile::remove(downloaded);
    discardStaged();
    m_updating = false;
    m_host.warning(kNotVerifiedMessage);
    m_host.continueStartup();
}

void UpdateClient::discardStaged()
{
    for (const Staged& staged : std::as_const(m_staged))
        QFile::remove(staged.path);
    m_staged.clear();
}

QString UpdateClient::stagingPath(const QString& local) const
{
    return local + QStringLiteral(".part");
}

} // namespace morvane
