// One HTTP GET of a whole file over Qt Network. Its progress, done and failed signals
// arrive on the thread it lives in (the UI thread). The bytes go to the local file
// through QSaveFile, so a transfer that fails leaves nothing under the local name; with
// no local name they stay in memory (small files such as signatures).
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>
#include <memory>

class QEventLoop;
class QNetworkAccessManager;
class QNetworkReply;
class QSaveFile;

namespace morvane {

class Downloader : public QObject {
    Q_OBJECT
public:
    enum class Cache { Bypassed, Allowed };

    // The name the client gives itself to the server, and the types it accepts.
    static const QByteArray kAgentName;
    static const QByteArray kAccept;
    // The most a transfer into memory may bring.
    static constexpr qint64 kMemoryLimit = 1 << 20;

    explicit Downloader(QObject* parent = nullptr);
    ~Downloader() override;

    // A transfer that receives nothing for this long fails (default 30 s).
    void setTransferTimeout(int milliseconds) { m_timeout = milliseconds; }

    // Starts a transfer; its signals come later, from the event loop. A transfer still
    // running is abandoned first.
    void start(const QUrl& url, const QString& localPath, Cache cache);
    // Starts a transfer and waits for its end while window messages keep being handled,
    // so done (or failed) has run before it returns. True when it ended done.
    bool fetch(const QUrl& url, const QString& localPath, Cache cache);
    // Ends a running transfer without a signal; nothing is stored. A fetch waiting for
    // it returns false.
    void abort();

    bool isRunning() const { return m_reply != nullptr; }
    // The bytes of the last transfer into memory.
    QByteArray data() const { return m_data; }
    // Why the last transfer failed.
    QString errorText() const { return m_error; }

Q_SIGNALS:
    void progress(qint64 received, qint64 total);
    // Raised when the bytes stored equal the length the server announced.
    void done(const QString& localPath, qint64 size);
    // Raised in every other case, an unreachable server included.
    void failed(const QString& reason);

private:
    void receive();
    void finish();
    void fail(const QString& reason);
    void release();

    QNetworkAccessManager* m_network;
    QNetworkReply* m_reply = nullptr;
    std::unique_ptr<QSaveFile> m_file;
    QString m_localPath;
    QByteArray m_data;
    qint64 m_received = 0;
    QString m_error;
    int m_timeout = 30000;
    bool m_ended = false;
    int m_transfer = 0; // a failure to open the local file reports only for its own transfer
    QEventLoop* m_waiting = nullptr; // the loop of a running fetch
};

} // namespace morvane
