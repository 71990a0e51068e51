/*
 * Fetches one URL at a time, into a file or into memory, and reports each outcome by signal.
 * start() ends whatever was running, resets the shared state and issues the request; receive()
 * then stores chunks as they arrive, and finish() checks the total before done is raised. Errors
 * on the way go through fail(), which drops the reply and the partial bytes. A null m_reply means
 * that no request is active, and the handlers test it because an earlier step may have ended the
 * transfer.
 */
#include "update/downloader.h"

#include "common/error.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>
#include <utility>

namespace morvane {

const QByteArray Downloader::kAgentName = QByteArrayLiteral("UtilMind HTTPGet");
const QByteArray Downloader::kAccept = QByteArrayLiteral("*/*");

Downloader::Downloader(QObject* parent) : QObject(parent), m_network(new QNetworkAccessManager(this)) {}

Downloader::~Downloader()
{
    abort();
}

void Downloader::start(const QUrl& url, const QString& localPath, Cache cache)
{
    abort();
    m_localPath = localPath;
    m_data.clear();
    m_received = 0;
    m_error.clear();
    m_ended = false;

    QNetworkRequest request(url);
    request.setRawHeader("User-Agent", kAgentName);
    request.setRawHeader("Accept", kAccept);
    // The length the server announces must be the length stored, so no compression.
    request.setRawHeader("Accept-Encoding", "identity");
    if (cache == Cache::Bypassed) {
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setRawHeader("Cache-Control", "no-cache");
        request.setRawHeader("Pragma", "no-cache");
    } else {
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    }
    request.setTransferTimeout(m_timeout);

    if (!localPath.isEmpty()) {
        m_file = std::make_unique<QSaveFile>(localPath);
        if (!m_file->open(QIODevice::WriteOnly)) {
            m_file.reset();
            const QString reason = cannotCreateFile(localPath);
            // Like every other outcome, this one arrives from the event loop.
            const int transfer = ++m_transfer;
            // The number ties the queued call to this attempt. On a new object abort() makes the
            // count 1 and this attempt 2; another start() or abort() before the event loop runs
            // makes it 3, so the stale failure stays silent.
            QTimer::singleShot(0, this, [this, reason, transfer] {
                if (transfer == m_transfer)
                    fail(reason);
            });
            return;
        }
    }

    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &Downloader::receive);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &Downloader::progress);
    connect(m_reply, &QNetworkReply::finished, this, &Downloader::finish);
}

bool Downloader::fetch(const QUrl& url, const QString& localPath, Cache cache)
{
    QEventLoop loop;
    bool ok = false;
    const auto onDone = connect(this, &Downloader::done, &loop, [&] {
        ok = true;
        loop.quit();
    });
    const auto onFailed = connect(this, &Downloader::failed, &loop, [&] { loop.quit(); });
    start(url, localPath, cache);
    if (!m_ended) {
        // A slot run by this loop may call fetch() again, so the previous loop pointer is kept and
        // put back afterwards.
        QEventLoop* outer = std::exchange(m_waiting, &loop);
        loop.exec();
        m_waiting = outer;
    }
    disconnect(onDone);
    disconnect(onFailed);
    return ok;
}

void Downloader::abort()
{
    ++m_transfer;
    if (m_waiting)
        m_waiting->quit();
    if (m_reply) {
        // Aborting a reply makes it emit finished at once; without disconnecting first, finish()
        // would run and report a failure.
        m_reply->disconnect(this);
        m_reply->abort();
    }
    release();
}

void Downloader::release()
{
    if (m_reply) {
        // This can run inside a signal of the reply itself, so deletion waits for the event loop.
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    if (m_file) {
        m_file->cancelWriting();
        m_file.reset();
    }
}

void Downloader::receive()
{
    if (!m_reply)
        return;
    const QByteArray chunk = m_reply->readAll();
    m_received += chunk.size();
    if (m_file) {
        if (m_file->write(chunk) != chunk.size())
            return fail(unableToWrite(m_localPath));
    } else {
        // Tested before the chunk is appended: a total of exactly 1048576 bytes passes, one more
        // fails.
        if (m_received > kMemoryLimit)
            return fail(QStringLiteral("%1 is larger than expected").arg(m_reply->url().toString()));
        m_data += chunk;
    }
}

void Downloader::finish()
{
    if (!m_reply)
        return;
    // Takes bytes still buffered in the reply. A failure in here has already been signalled and
    // has cleared m_reply, hence the second test.
    receive();
    if (!m_reply)
        return;
    if (m_reply->error() != QNetworkReply::NoError)
        return fail(m_reply->errorString());
    const QVariant announced = m_reply->header(QNetworkRequest::ContentLengthHeader);
    const QString name = m_reply->url().toString();
    if (!announced.isValid())
        return fail(QStringLiteral("The server announced no length for %1").arg(name));
    const qint64 length = announced.toLongLong();
    // With 1000 bytes announced and 990 received, the transfer fails even though the network
    // reported no error.
    if (m_received != length)
        return fail(QStringLiteral("The transfer of %1 ended after %2 of %3 bytes")
                        .arg(name)
                        .arg(m_received)
                        .arg(length));
    // Only commit() puts the file under its local name, so it comes after the length check.
    if (m_file && !m_file->commit()) {
        m_file.reset();
        return fail(unableToWrite(m_localPath));
    }
    m_file.reset();
    m_reply->deleteLater();
    m_reply = nullptr;
    m_ended = true;
    Q_EMIT done(m_localPath, m_received);
}

void Downloader::fail(const QString& reason)
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
    release();
    m_data.clear();
    m_error = reason;
    m_ended = true;
    // Emitted last, when the state is settled, so a slot may start the next transfer.
    Q_EMIT failed(reason);
}

} // namespace morvane
