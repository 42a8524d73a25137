#pragma once

#include "remote/MessageRate.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QTcpSocket;
class QWebSocket;

namespace remote {

class RemoteServer;

// One WebSocket client: unpaired until its hello carries the token, closed when it does not say
// hello in time or floods the program with messages. After a wrong hello it is not heard until it
// is closed.
class RemotePeer : public QObject {
    Q_OBJECT
public:
    // Far above the ten actions a second a busy show controller sends.
    static constexpr int maxMessagesPerSecond = 50;

    // `tcp` is the connection the WebSocket came on, as the server's limits know it.
    RemotePeer(RemoteServer& server, QWebSocket* socket, QTcpSocket* tcp);
    ~RemotePeer() override;

    QWebSocket& socket() { return *m_socket; }
    QTcpSocket* tcpSocket() const { return m_tcp; }
    bool paired() const { return m_paired; }
    void setPaired();
    // A wrong hello: nothing it sends is heard any more, while it waits to be closed.
    void refuse();

private:
    void received(const QString& text);

    RemoteServer& m_server;
    QWebSocket* m_socket;
    QPointer<QTcpSocket> m_tcp;
    QTimer m_hello;
    QElapsedTimer m_clock;
    MessageRate m_rate{maxMessagesPerSecond};
    bool m_paired = false;
    bool m_refused = false;
};

} // namespace remote
