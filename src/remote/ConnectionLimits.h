#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

class QHostAddress;
class QTcpSocket;
class QTimer;

namespace remote {

// Which connections the server keeps, so that no number of slow, silent or guessing connections
// keeps out a client with the token. A connection that has not shown the token must finish each
// request within a few seconds however slowly its bytes come; each source (an address, or an IPv6
// /64) has a few such connections at most, all sources together a few dozen, and a newcomer pushes
// out the oldest of them rather than being turned away. Connections that showed the token have
// places of their own that no stranger can take.
class ConnectionLimits : public QObject {
    Q_OBJECT
public:
    static constexpr int unprovenPerSource = 16;
    static constexpr int unprovenOverall = 48;
    static constexpr int pairedPlaces = 16; // paired WebSockets
    static constexpr int keptHttp = 8;      // HTTP connections with the token kept open between requests
    static constexpr int requestTimeoutMs = 3000;
    static constexpr int idleHttpTimeoutMs = 10000;
    // Bytes a plain HTTP connection may send per second before it is cut: far above what a phone
    // or a show controller sends, far below what could fill the memory.
    static constexpr qint64 httpBytesPerSecond = 64 * 1024;

    enum class Kind {
        Unproven, // no token shown yet (a WebSocket before its hello too)
        Waiting,  // showed a wrong token and waits for its late answer
        Proven,   // HTTP with the token, kept open for its next request
        Paired,   // a WebSocket that said hello with the token
        Gone,
    };

    explicit ConnectionLimits(QObject* parent = nullptr);

    // A new connection: room is made for it, and its first request must be complete in time.
    void admit(QTcpSocket* socket);
    Kind kind(QTcpSocket* socket);
    // A request without the token was answered: the next one must again be complete in time.
    void answered(QTcpSocket* socket);
    // A request showed the token: false when no place is free to keep the connection open after
    // its answer, which must then close it.
    bool prove(QTcpSocket* socket);
    // Its wrong token waits for a late answer: it is neither timed out nor pushed out meanwhile,
    // and what else it sends is not heard.
    void wait(QTcpSocket* socket);
    // It became a WebSocket, which has limits of its own until its hello.
    void upgraded(QTcpSocket* socket);
    // Its WebSocket said hello with the token: false when every place for paired clients is taken.
    bool pair(QTcpSocket* socket);

    int count(Kind kind);
    // The connection from this peer, when it is one of those here.
    QTcpSocket* socketOf(const QHostAddress& address, quint16 port);

private:
    struct Connection {
        QPointer<QTcpSocket> socket;
        QString source;
        Kind kind = Kind::Unproven;
        QTimer* deadline = nullptr; // the socket's child
    };
    Connection* find(QTcpSocket* socket);
    void prune();
    void makeRoom(const QString& source);
    void evictOldestUnproven(const QString& source);

    std::vector<Connection> m_connections; // oldest first
};

} // namespace remote
