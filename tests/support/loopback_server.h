// An HTTP server on 127.0.0.1 (a port of the system's choice) for the tests
// of the web client: it records every raw request and answers each with the
// next canned reply, at once or when the test releases it. While it lives,
// the application's network proxy is off, so that requests go straight to
// it; no test reaches any other address.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QNetworkProxy>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class LoopbackServer
{
public:
    struct Reply {
        QByteArray bytes;
        // Written only by release(): a held reply never released is a stall.
        bool held = false;
        // The connection stays open after the bytes (a body cut short).
        bool keepOpen = false;
    };

    // A whole HTTP/1.1 response closing its connection, with the headers
    // ("Name: value") given and a Content-Length of the body.
    static QByteArray response(int status, const QByteArray& reason, const QByteArray& body,
                               const QList<QByteArray>& headers = {})
    {
        QByteArray text = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
        for (const QByteArray& header : headers)
            text += header + "\r\n";
        return text + "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }

    // 200 with the body and, when given, the Content-Disposition header.
    static Reply ok(const QByteArray& body, const QByteArray& disposition = QByteArray())
    {
        QList<QByteArray> headers;
        if (!disposition.isNull())
            headers.append("Content-Disposition: " + disposition);
        return {response(200, "OK", body, headers)};
    }

    LoopbackServer() : m_proxy(QNetworkProxy::applicationProxy())
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] { accept(); });
    }

    ~LoopbackServer()
    {
        m_server.close();
        for (auto& connection : m_connections) {
            if (connection->socket != nullptr)
                connection->socket->abort();
        }
        QNetworkProxy::setApplicationProxy(m_proxy);
    }

    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    bool isListening() const { return m_server.isListening(); }
    quint16 port() const { return m_server.serverPort(); }
    // "http://127.0.0.1:port/".
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/").arg(port()); }

    // The replies for the coming requests, in order; a request beyond them
    // gets 404.
    void queue(const Reply& reply) { m_replies.push_back(reply); }

    // The raw requests (head and body) in the order they arrived.
    const QList<QByteArray>& requests() const { return m_requests; }

    // Runs the event loop until done() holds; false when it did not within
    // 10 s (a safety net, not a measurement).
    static bool waitUntil(const std::function<bool()>& done)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > 10000)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        }
        return true;
    }

    // Runs the event loop until count requests have arrived.
    bool waitForRequests(int count)
    {
        return waitUntil([this, count] { return m_requests.size() >= count; });
    }

    // Writes the held reply of request index (arrival order).
    void release(int index)
    {
        auto it = m_held.find(index);
        if (it == m_held.end())
            return;
        const std::pair<QPointer<QTcpSocket>, Reply> held = it->second;
        m_held.erase(it);
        if (held.first != nullptr)
            send(held.first, held.second);
    }

private:
    struct Connection {
        QPointer<QTcpSocket> socket;
        QByteArray buffer;
    };

    void accept()
    {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            m_connections.push_back(std::make_unique<Connection>());
            Connection* connection = m_connections.back().get();
            connection->socket = socket;
            QObject::connect(socket, &QTcpSocket::readyRead, [this, connection] { read(*connection); });
        }
    }

    // One request per connection: the head up to its empty line, then as
    // many body bytes as its Content-Length names.
    void read(Connection& connection)
    {
        connection.buffer += connection.socket->readAll();
        const int headEnd = connection.buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        const int bodyStart = headEnd + 4;
        if (connection.buffer.size() - bodyStart < contentLength(connection.buffer.left(headEnd)))
            return;
        const int index = m_requests.size();
        m_requests.append(connection.buffer);
        connection.buffer.clear();
        Reply reply;
        if (m_replies.empty()) {
            reply.bytes = response(404, "Not Found", QByteArray());
        } else {
            reply = m_replies.front();
            m_replies.pop_front();
        }
        if (reply.held)
            m_held[index] = {connection.socket, reply};
        else
            send(connection.socket, reply);
    }

    static int contentLength(const QByteArray& head)
    {
        for (const QByteArray& line : head.split('\n')) {
            if (line.toLower().startsWith("content-length:"))
                return line.mid(15).trimmed().toInt();
        }
        return 0;
    }

    static void send(QTcpSocket* socket, const Reply& reply)
    {
        socket->write(reply.bytes);
        if (!reply.keepOpen)
            socket->disconnectFromHost();
    }

    QNetworkProxy m_proxy;
    QTcpServer m_server;
    std::vector<std::unique_ptr<Connection>> m_connections;
    std::deque<Reply> m_replies;
    QList<QByteArray> m_requests;
    std::map<int, std::pair<QPointer<QTcpSocket>, Reply>> m_held;
};
