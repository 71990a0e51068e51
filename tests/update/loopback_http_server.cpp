#include "loopback_http_server.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace morvane::test {

LoopbackHttpServer::LoopbackHttpServer(int lifetimeMs, QObject* parent)
    : QObject(parent), m_server(new QTcpServer(this))
{
    m_server->listen(QHostAddress::LocalHost, 0);
    connect(m_server, &QTcpServer::newConnection, this, &LoopbackHttpServer::accept);
    // With m_server as context, the timer lapses if the server is destroyed first.
    QTimer::singleShot(lifetimeMs, m_server, &QTcpServer::close);
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    m_server->close();
}

QString LoopbackHttpServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/MV/").arg(m_server->serverPort());
}

void LoopbackHttpServer::serve(const QString& path, const QByteArray& body, Shape shape)
{
    m_files.insert(path, {body, shape});
}

void LoopbackHttpServer::remove(const QString& path)
{
    m_files.remove(path);
}

QStringList LoopbackHttpServer::requestedPaths() const
{
    QStringList paths;
    for (const Request& r : requests)
        paths.append(r.path);
    return paths;
}

QString LoopbackHttpServer::unreachableUrl()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    // The port was free a moment ago and the probe has released it, so a connection is refused
    // unless another process takes it.
    return QStringLiteral("http://127.0.0.1:%1/MV/").arg(port);
}

void LoopbackHttpServer::accept()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QObject::destroyed, this, [this, socket] { m_pending.remove(socket); });
    }
}

void LoopbackHttpServer::answer(QTcpSocket* socket)
{
    QByteArray& pending = m_pending[socket];
    pending += socket->readAll();
    // A header may arrive in pieces, so the buffer keeps growing until the blank line shows up.
    const int end = pending.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    const QList<QByteArray> lines = pending.left(end).split('\n');
    pending.clear();
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    Request request;
    const QString target = QUrl::fromPercentEncoding(requestLine.value(1));
    request.path = target.startsWith(QLatin1String("/MV/")) ? target.mid(4) : target;
    for (int i = 1; i < lines.size(); ++i) {
        const int colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                   lines[i].mid(colon + 1).trimmed());
    }
    // Logged before the lookup, so requests answered with 404 count too.
    requests.append(request);

    QByteArray response;
    const auto found = m_files.constFind(request.path);
    if (found == m_files.constEnd()) {
        const QByteArray body = "Not found";
        response = "HTTP/1.1 404 Not Found\r\nContent-Length: " + QByteArray::number(body.size()) +
                   "\r\nConnection: close\r\n\r\n" + body;
    } else {
        const Reply& reply = *found;
        response = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n";
        if (reply.shape != Shape::NoLength)
            response += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
        response += "\r\n";
        // Content-Length above still announces the whole body: 40000 bytes promised, 20000 sent.
        const bool cut = reply.shape == Shape::Truncated || reply.shape == Shape::Stalled;
        response += cut ? reply.body.left(reply.body.size() / 2) : reply.body;
        if (reply.shape == Shape::Stalled) {
            socket->write(response);
            return;
        }
    }
    socket->write(response);
    // Qt sends what is still buffered before it closes, and the disconnected signal then frees the
    // socket.
    socket->disconnectFromHost();
}

} // namespace morvane::test
