/*
 * Drives an update through a chain of asynchronous transfers. m_step records which answer is
 * awaited: transferDone moves from the version file to its signature, then for each listed file
 * from the file to its signature, and transferFailed picks its ending from the same field. Between
 * files control returns to the host, which calls downloadNext later. Verified downloads collect in
 * m_staged under temporary names until finishDownloads renames them and records them in m_placed,
 * from which abandonInstall can remove them. News and next-version texts use a separate downloader
 * and are waited for in place.
 */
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

// A downloaded text, its line breaks made plain.
QString plainText(const QByteArray& bytes)
{
    return splitLines(bytes).join(QLatin1Char('\n'));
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
    // Both background downloaders report to the same slots, which tell them apart by m_step alone,
    // so only one of the two may run at a time. m_waiting is not connected, as its callers use the
    // result of fetch directly.
    connect(m_transfer, &Downloader::progress, this, &UpdateClient::transferProgress);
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
    m_cancelled = false;
    if (!m_source.configured()) {
        m_host.continueStartup();
        return;
    }
    if (showNews) {
        m_host.setStatus(QStringLiteral("Checking news"));
        checkNews();
        // Cancelled while the news came: the host goes on by itself.
        if (m_cancelled)
            return;
    }
    if (checkForUpdates) {
        m_host.setStatus(QStringLiteral("Checking For updates"));
        startVersionCheck();
    } else {
        m_host.continueStartup();
    }
}

QString UpdateClient::fetchNews()
{
    // A failed fetch and an empty news file both end as an empty text, which checkNews does not
    // show.
    if (!m_source.configured() || !m_waiting->fetch(m_source.fileUrl(kNewsFile), QString(), Downloader::Cache::Bypassed))
        return {};
    return plainText(m_waiting->data());
}

void UpdateClient::checkNews()
{
    const QString text = fetchNews();
    if (!text.isEmpty())
        m_host.showNews(text);
}

void UpdateClient::nextVersion()
{
    if (!m_source.configured() ||
        !m_waiting->fetch(m_source.fileUrl(kNextVersionFile), QString(), Downloader::Cache::Bypassed)) {
        m_host.warning(kNextVersionFailedMessage);
        return;
    }
    const QString text = plainText(m_waiting->data());
    if (!text.isEmpty())
        m_host.showNews(text);
}

void UpdateClient::startVersionCheck()
{
    m_step = Step::VersionFile;
    m_transfer->start(m_source.fileUrl(kVersionFile), QString(), Downloader::Cache::Bypassed);
}

void UpdateClient::cancel()
{
    m_cancelled = true;
    // The step goes to Idle before the aborts, so that a done or failed signal they may cause
    // lands in the Idle cases and reaches no host call.
    m_step = Step::Idle;
    m_transfer->abort();
    m_signature->abort();
    m_waiting->abort();
    discardStaged();
    m_updating = false;
}

void UpdateClient::abandonInstall()
{
    for (const QString& path : std::as_const(m_placed))
        QFile::remove(path);
    m_placed.clear();
}

void UpdateClient::transferProgress(qint64 received, qint64 total)
{
    m_host.transferProgress(received, total);
    // Only in this step does m_pair name the file being received; the version file and the
    // signatures have no size to compare with.
    if (m_step != Step::File)
        return;
    // A listed file larger than its version file says is stopped at once.
    const DownloadPair& pair = m_version.pairs.at(m_pair);
    // Either number above the listed size stops the transfer. With a size of 1000, an announced
    // total of 5000 stops it at the first report; with an unknown total of -1 it stops once more
    // than 1000 bytes have come.
    if (!pair.digest || (received <= pair.digest->size && total <= pair.digest->size))
        return;
    m_step = Step::Idle;
    m_transfer->abort();
    const QString staged = stagingPath(pair.local);
    // Queued, so that the file is removed and the host is called from the event loop, after the
    // downloader's own signal has returned. The path is captured by value because m_pair and
    // m_version may have changed by then.
    QMetaObject::invokeMethod(this, [this, staged] { refuse(staged); }, Qt::QueuedConnection);
}

void UpdateClient::transferDone()
{
    switch (m_step) {
    case Step::VersionFile:
        m_host.versionFileArrived();
        // These bytes are kept so that versionVerified checks and parses exactly the same data.
        m_versionBytes = m_transfer->data();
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
        const DownloadPair& pair = m_version.pairs.at(m_pair);
        m_signature->start(m_source.fileUrl(pair.remote + kSignatureSuffix), QString(),
                           Downloader::Cache::Allowed);
        return;
    }
    case Step::FileSignature: {
        m_step = Step::Idle;
        const DownloadPair& pair = m_version.pairs.at(m_pair);
        const QString staged = stagingPath(pair.local);
        if (!stagedFileVerified(pair, staged))
            return refuse(staged);
        // A later pair for the same name replaces the earlier one.
        for (int i = m_staged.size() - 1; i >= 0; --i) {
            // Both entries have the same staging path, since it is derived from the local name, so
            // only the list entry is dropped and no file is deleted. Counting down keeps the
            // remaining indexes valid after a removal.
            if (m_staged.at(i).local == pair.local)
                m_staged.removeAt(i);
        }
        // The signature is stored with the entry because m_signature is used again for the next
        // file.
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
    // Reset before any host call, so that whatever the host starts in response finds no stale
    // step.
    m_step = Step::Idle;
    switch (step) {
    case Step::VersionFile:
        // No version file: start-up goes on with the running build.
        m_host.continueStartup();
        return;
    case Step::VersionSignature:
        return refuse(QString());
    case Step::File:
        // One failed file ends the whole update, so the files already verified are removed as
        // well.
        discardStaged();
        m_updating = false;
        m_host.downloadFailed(QStringLiteral("Error On update: %1 - %2")
                                  .arg(m_version.pairs.at(m_pair).remote, reason));
        return;
    case Step::FileSignature:
        return refuse(stagingPath(m_version.pairs.at(m_pair).local));
    case Step::Idle:
        return;
    }
}

void UpdateClient::versionVerified()
{
    // The signature is checked before parsing, so nothing in the file is acted on until it has
    // passed.
    if (!verifyDetached(m_versionBytes, m_signature->data(), m_source.publicKey))
        return refuse(QString());
    m_version = VersionFile::parse(m_versionBytes);
    // Never the running build or an older one.
    if (!m_version.offersUpdate(m_source.localVersion)) {
        m_host.continueStartup();
        return;
    }
    // A version that could not be installed is refused before it is offered.
    const QString refusal = m_version.refusal();
    if (!refusal.isEmpty()) {
        m_host.warning(refusal);
        m_host.continueStartup();
        return;
    }
    if (!m_host.confirmUpdate()) {
        m_host.continueStartup();
        return;
    }
    m_host.setStatus(QStringLiteral("Updating to new Version"));
    m_updating = true;
    m_pair = 0;
    downloadNext();
}

void UpdateClient::downloadNext()
{
    // A scheduled call that arrives after cancel, a refusal or the last pair does nothing.
    if (!m_updating || m_pair >= m_version.pairs.size())
        return;
    const DownloadPair& pair = m_version.pairs.at(m_pair);
    m_step = Step::File;
    m_transfer->start(m_source.fileUrl(pair.remote), stagingPath(pair.local), Downloader::Cache::Allowed);
}

bool UpdateClient::stagedFileVerified(const DownloadPair& pair, const QString& staged) const
{
    QFile file(staged);
    if (!pair.digest || !file.open(QIODevice::ReadOnly))
        return false;
    // Size, hash and signature are all checked on this one read, so they speak of the same bytes.
    // The signature alone would also accept an older signed build; the digest ties the file to
    // this version.
    const QByteArray bytes = file.readAll();
    const FileDigest digest = digestOf(bytes);
    return digest.size == pair.digest->size && digest.sha256 == pair.digest->sha256 &&
           verifyDetached(bytes, m_signature->data(), m_source.publicKey);
}

void UpdateClient::pairDone()
{
    // With two pairs the index goes from 0 to 1 and the next download is scheduled; at 2 the
    // downloads are finished.
    ++m_pair;
    if (m_pair >= m_version.pairs.size())
        finishDownloads();
    else
        m_host.scheduleNextDownload();
}

void UpdateClient::finishDownloads()
{
    // Only now, with every file verified, does anything go under its own name; the new
    // build's signature goes beside it, for UPDATE to check once more. Should one file
    // fail, those already in place go again.
    m_placed.clear();
    for (const Staged& staged : std::as_const(m_staged)) {
        const QString target = m_source.localPath(staged.local);
        bool stored = true;
        if (staged.local == kNewBuild) {
            const QString signaturePath = target + kSignatureSuffix;
            QSaveFile signature(signaturePath);
            // The signature is committed before the build is renamed, so a new build does not
            // appear under its own name without the signature UPDATE needs. QSaveFile leaves no
            // partial file when the write fails.
            stored = signature.open(QIODevice::WriteOnly) &&
                     signature.write(staged.signature) == staged.signature.size() && signature.commit();
            // Recorded at once, so that abandonInstall also removes the signature if the rename
            // below fails.
            if (stored)
                m_placed.append(signaturePath);
        }
        if (!stored || !replaceFile(staged.path, target)) {
            const QString reason = unableToWrite(target);
            abandonInstall();
            // Entries already renamed no longer exist under their staging path, so removing them
            // here has no effect.
            discardStaged();
            m_updating = false;
            m_host.downloadFailed(reason);
            return;
        }
        m_placed.append(target);
    }
    // m_placed is kept on purpose: abandonInstall needs it if UPDATE cannot be started.
    m_staged.clear();
    m_updating = false;
    m_host.install();
}

void UpdateClient::refuse(const QString& downloaded)
{
    // The refused file has not been added to m_staged yet, so it is removed separately. The path
    // is empty when the version file was refused, as that is held in memory.
    if (!downloaded.isEmpty())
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
    // Staging beside the target, such as "Kestrin.new.part" for "Kestrin.new", keeps the later
    // rename within one folder.
    return m_source.localPath(local + QStringLiteral(".part"));
}

} // namespace morvane
