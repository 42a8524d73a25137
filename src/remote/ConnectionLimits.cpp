#include "remote/ConnectionLimits.h"

#include "remote/AuthThrottle.h"

#include <QHash>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <memory>

namespace remote {

ConnectionLimits::ConnectionLimits(QObject* parent) : QObject(parent) {}

void ConnectionLimits::prune()
{
    std::erase_if(m_connections,
                  [](const Connection& c) { return !c.socket || c.socket->state() == QAbstractSocket::UnconnectedState; });
}

ConnectionLimits::Connection* ConnectionLimits::find(QTcpSocket* socket)
{
    const auto it =
        std::find_if(m_connections.begin(), m_connections.end(), [socket](const Connection& c) { return c.socket == socket; });
    return it == m_connections.end() ? nullptr : &*it;
}

QTcpSocket* ConnectionLimits::socketOf(const QHostAddress& address, quint16 port)
{
    prune();
    for (const Connection& c : m_connections)
        if (c.socket->peerPort() == port && c.socket->peerAddress() == address)
            return c.socket;
    return nullptr;
}

ConnectionLimits::Kind ConnectionLimits::kind(QTcpSocket* socket)
{
    const Connection* c = find(socket);
    return c && c->socket && c->socket->state() != QAbstractSocket::UnconnectedState ? c->kind : Kind::Gone;
}

int ConnectionLimits::count(Kind kind)
{
    prune();
    return int(std::count_if(m_connections.begin(), m_connections.end(), [kind](const Connection& c) { return c.kind == kind; }));
}

void ConnectionLimits::evictOldestUnproven(const QString& source)
{
    for (Connection& c : m_connections)
        if (c.kind == Kind::Unproven && c.source == source) {
            c.kind = Kind::Gone;
            c.socket->abort();
            return;
        }
}

void ConnectionLimits::makeRoom(const QString& source)
{
    prune();
    // The newcomer may be the operator: it pushes out the oldest stranger instead of waiting
    // behind them. Someone who opens connections faster than the operator's request comes in
    // could still push that out, but no number of connections held open can.
    QHash<QString, int> unproven;
    int total = 0;
    for (const Connection& c : m_connections)
        if (c.kind == Kind::Unproven) {
            ++unproven[c.source];
            ++total;
        }
    if (unproven.value(source) >= unprovenPerSource) {
        evictOldestUnproven(source);
        --unproven[source];
        --total;
    }
    if (total >= unprovenOverall) {
        // From the source that holds the most: one address cannot push out everyone else's.
        QString crowded;
        int most = 0;
        for (const Connection& c : m_connections)
            if (c.kind == Kind::Unproven && unproven.value(c.source) > most) {
                most = unproven.value(c.source);
                crowded = c.source;
            }
        evictOldestUnproven(crowded);
    }
    prune();
}

void ConnectionLimits::admit(QTcpSocket* socket)
{
    const QString source = AuthThrottle::sourceOf(socket->peerAddress());
    makeRoom(source);
    auto* deadline = new QTimer(socket);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, socket, &QTcpSocket::abort);
    deadline->start(requestTimeoutMs);
    m_connections.push_back({socket, source, Kind::Unproven, deadline});
    // These watchers are connected before the HTTP layer's; a WebSocket upgrade disconnects them,
    // which is right: the WebSocket has limits of its own.
    auto received = std::make_shared<qint64>(0);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, deadline, received] {
        *received += socket->bytesAvailable();
        if (*received > httpBytesPerSecond) {
            socket->abort();
            return;
        }
        // A client with the token may take its time between requests; a stranger's time to
        // finish a request does not start over with every byte it trickles in.
        if (const Connection* c = find(socket); c && c->kind == Kind::Proven)
            deadline->start(idleHttpTimeoutMs);
    });
    auto* window = new QTimer(socket);
    connect(window, &QTimer::timeout, socket, [received] { *received = 0; });
    window->start(1000);
}

void ConnectionLimits::answered(QTcpSocket* socket)
{
    Connection* c = find(socket);
    if (!c || c->kind != Kind::Unproven)
        return;
    c->deadline->start(requestTimeoutMs);
}

bool ConnectionLimits::prove(QTcpSocket* socket)
{
    Connection* c = find(socket);
    if (!c)
        return false;
    if (c->kind == Kind::Proven) {
        c->deadline->start(idleHttpTimeoutMs);
        return true;
    }
    if (c->kind != Kind::Unproven || count(Kind::Proven) >= keptHttp)
        return false;
    c = find(socket); // counting pruned the list
    c->kind = Kind::Proven;
    c->deadline->start(idleHttpTimeoutMs);
    return true;
}

void ConnectionLimits::wait(QTcpSocket* socket)
{
    if (Connection* c = find(socket)) {
        c->kind = Kind::Waiting;
        c->deadline->stop();
    }
}

void ConnectionLimits::upgraded(QTcpSocket* socket)
{
    if (Connection* c = find(socket)) {
        // The WebSocket counts its own time to say hello, and its own messages.
        c->deadline->stop();
        for (QTimer* timer : socket->findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
            timer->stop();
    }
}

bool ConnectionLimits::pair(QTcpSocket* socket)
{
    Connection* c = find(socket);
    if (!c || c->kind != Kind::Unproven || count(Kind::Paired) >= pairedPlaces)
        return false;
    c = find(socket);
    c->kind = Kind::Paired;
    return true;
}

} // namespace remote
