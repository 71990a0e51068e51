// What the update tests share: a scratch folder as the current directory, a release key
// made for the test, a loopback server publishing signed files, and a host that records
// what the update client asked of the windows.
#pragma once

#include "loopback_http_server.h"
#include "test_support.h"
#include "update/release_signature.h"
#include "update/update_client.h"
#include "update/version_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '{';
    for (int i = 0; i < list.size(); ++i) {
        *os << (i ? ", " : "");
        PrintTo(list[i], os);
    }
    *os << '}';
}

namespace morvane::test {

// The current directory is a scratch folder while it lives.
struct ScratchFolder {
    QTemporaryDir dir;
    QString previous = QDir::currentPath();
    ScratchFolder() { QDir::setCurrent(dir.path()); }
    ~ScratchFolder() { QDir::setCurrent(previous); }
    QString path(const QString& name) const { return dir.filePath(name); }
    bool has(const QString& name) const { return QFile::exists(dir.filePath(name)); }
    QStringList entries() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }
};

// A release key made for one test; its secret half never leaves the test.
struct TestRelease {
    ReleaseKeyPair key = makeReleaseKeyPair();
    QByteArray sign(const QByteArray& bytes) const { return signDetached(bytes, key.secretKey); }
    // Serves a file and its signature.
    void publish(LoopbackHttpServer& server, const QString& path, const QByteArray& bytes) const
    {
        server.serve(path, bytes);
        server.serve(path + ".sig", sign(bytes));
    }
    // Serves a release as the release tool makes it: the version file naming every
    // file with its digest, and the files, each with its signature.
    void publishRelease(LoopbackHttpServer& server, int version, const QList<ReleaseFile>& files) const
    {
        publish(server, "morvane.txt", writeVersionFile(version, files));
        for (const ReleaseFile& file : files)
            publish(server, file.remote, file.bytes);
    }
};

// Answers the update client's questions and records them, one line per event.
class RecordingHost : public UpdateHost {
public:
    UpdateClient* client = nullptr;
    bool answerYes = true;
    QStringList events;
    QStringList statuses;
    int progressEvents = 0;
    qint64 lastTotal = 0;

    void setStatus(const QString& text) override { statuses.append(text); }
    void transferProgress(qint64, qint64 total) override
    {
        ++progressEvents;
        lastTotal = total;
    }
    void versionFileArrived() override { events.append("version file"); }
    void showNews(const QString& text) override { events.append("news: " + text); }
    bool confirmUpdate() override
    {
        events.append("confirm");
        return answerYes;
    }
    void warning(const QString& text) override { events.append("warning: " + text); }
    void continueStartup() override { events.append("continue"); }
    void scheduleNextDownload() override
    {
        events.append("next");
        QTimer::singleShot(1, client, [this] { client->downloadNext(); });
    }
    void downloadFailed(const QString&) override { events.append("failed"); }
    void install() override { events.append("install"); }

    // Waits for the end of the start-up checks: start-up going on, a failure or the install.
    bool waitForEnd(int ms = 10000)
    {
        return QTest::qWaitFor(
            [this] {
                return events.contains("continue") || events.contains("failed") || events.contains("install");
            },
            ms);
    }
};

} // namespace morvane::test
