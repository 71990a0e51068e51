// A small HTTP server on the loopback address for the update tests: serves bodies from
// a table under "/MV/", records every request, and misbehaves on purpose when asked (no
// length, a body cut short, a transfer that stalls halfway with the connection open). It stops with its owner, and by itself after its lifetime.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class QTcpServer;
class QTcpSocket;

namespace morvane::test {

class LoopbackHttpServer : public QObject {
    Q_OBJECT
public:
    enum class Shape { Whole, NoLength, Truncated, Stalled };
    struct Reply {
        QByteArray body;
        Shape shape = Shape::Whole;
    };
    struct Request {
        QString path;                          // after "/MV/"
        QHash<QByteArray, QByteArray> headers; // names in lower case
    };

    explicit LoopbackHttpServer(int lifetimeMs = 60000, QObject* parent = nullptr);
    ~LoopbackHttpServer() override;

    // "http://127.0.0.1:PORT/MV/"
    QString baseUrl() const;
    void serve(const QString& path, const QByteArray& body, Shape shape = Shape::Whole);
    void remove(const QString& path);

    QList<Request> requests;
    QStringList requestedPaths() const;

    // A base URL where nothing listens.
    static QString unreachableUrl();

private:
    void accept();
    void answer(QTcpSocket* socket);

    QTcpServer* m_server;
    QHash<QString, Reply> m_files;
    QHash<QTcpSocket*, QByteArray> m_pending;
};

} // namespace morvane::test
