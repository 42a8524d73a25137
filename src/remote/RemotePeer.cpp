/*
 * Guards one WebSocket on its way to the server. Text passes the refusal check and the rate limit
 * before RemoteServer::handleText sees it, while the server reports back through setPaired or
 * refuse. The peer deletes itself once its socket disconnects.
 */
#include "remote/RemotePeer.h"

#include "remote/RemoteProtocol.h"
#include "remote/RemoteServer.h"

#include <QWebSocket>

namespace remote {

RemotePeer::RemotePeer(RemoteServer& server, QWebSocket* socket, QTcpSocket* tcp)
    : QObject(&server), m_server(server), m_socket(socket), m_tcp(tcp)
{
    socket->setParent(this);
    // Qt's own limits stop a huge message early; anything above the remote's limit but below
    // these gets an error reply rather than a dropped connection.
    socket->setMaxAllowedIncomingFrameSize(16 * maxMessageBytes);
    socket->setMaxAllowedIncomingMessageSize(16 * maxMessageBytes);
    m_hello.setSingleShot(true);
    connect(&m_hello, &QTimer::timeout, this,
            [this] { m_socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("no hello")); });
    m_hello.start(RemoteServer::helloTimeoutMs);
    m_clock.start();
    connect(socket, &QWebSocket::textMessageReceived, this, &RemotePeer::received);
    connect(socket, &QWebSocket::binaryMessageReceived, this, [this] {
        if (m_refused)
            return;
        if (m_paired)
            m_socket->sendTextMessage(errorReply(QStringLiteral("text messages only"), std::nullopt));
        else
            m_socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("not paired"));
    });
    // The signal comes from the socket, a child of this object, so deletion waits for the event
    // loop instead of destroying the sender during its own signal.
    connect(socket, &QWebSocket::disconnected, this, &QObject::deleteLater);
}

RemotePeer::~RemotePeer() = default;

void RemotePeer::setPaired()
{
    m_paired = true;
    m_hello.stop();
}

void RemotePeer::refuse()
{
    // With the hello timer stopped, the server alone decides when this connection closes.
    m_refused = true;
    m_hello.stop();
}

void RemotePeer::received(const QString& text)
{
    if (m_refused)
        return;
    // Every text message is counted before it is parsed, so malformed ones use up the allowance
    // too.
    if (!m_rate.admit(m_clock.elapsed())) {
        m_socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("too many messages"));
        return;
    }
    m_server.handleText(*this, text.toUtf8());
}

} // namespace remote
