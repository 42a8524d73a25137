#pragma once

#include <QObject>
#include <QTimer>

class QWebSocket;

namespace remote {

class RemoteServer;

// One WebSocket client: unpaired until its hello carries the token, closed when it does not say
// hello in time or floods the program with messages.
class RemotePeer : public QObject {
    Q_OBJECT
public:
    // Far above the ten actions a second a busy show controller sends.
    static constexpr int maxMessagesPerSecond = 50;

    RemotePeer(RemoteServer& server, QWebSocket* socket);
    ~RemotePeer() override;

    QWebSocket& socket() { return *m_socket; }
    bool paired() const { return m_paired; }
    void setPaired();

private:
    void received(const QString& text);

    RemoteServer& m_server;
    QWebSocket* m_socket;
    QTimer m_hello;
    QTimer m_window;
    int m_messagesInWindow = 0;
    bool m_paired = false;
};

} // namespace remote
