#pragma once

#include "remote/ActionCoalescer.h"
#include "remote/AuthThrottle.h"
#include "remote/ConnectionLimits.h"
#include "remote/RemoteProtocol.h"

#include <QAbstractHttpServer>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QUrl>
#include <functional>

class QTcpSocket;
class QWebSocket;

namespace remote {

class RemotePeer;

// The remote control's server: the phone page, a small HTTP API and a WebSocket, on one port.
// It knows nothing of the prompt: actions go out through the handler (after the checker said
// whether they could be made now, for those that wait to be merged), the state comes in through
// the provider, all on the thread the server lives on (the user-interface thread).
class RemoteServer : public QAbstractHttpServer {
    Q_OBJECT
public:
    static constexpr int helloTimeoutMs = 5000;

    using Reply = ActionReply;
    using ActionHandler = std::function<Reply(const Command&)>;
    using StateProvider = std::function<QJsonObject()>;

    RemoteServer(ActionHandler actions, ActionHandler check, StateProvider state, QObject* parent = nullptr);
    ~RemoteServer() override;

    // Listens on the port, on the loopback address alone or (network) on every address. False,
    // with a sentence in `error`, when the port cannot be had.
    bool start(quint16 port, bool network, QString* error);
    quint16 port() const { return m_port; }

    // A new pairing token: every WebSocket paired with the old one is dropped.
    void setToken(const QString& token);

    // Sends the state to every paired WebSocket when it differs from what was last sent; true
    // when it did.
    bool pushState();
    // Paired WebSockets now.
    int pairedClients() const;

signals:
    void pairedClientsChanged(int count);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    friend class RemotePeer;
    void takeWebSockets();
    void handleText(RemotePeer& peer, const QByteArray& text);
    void helloFailed(RemotePeer& peer);
    enum class Token { Right, Wrong };
    Token authorise(const QHttpServerRequest& request, QTcpSocket* socket);
    // Why a WebSocket may not open from this request, or "" when it may.
    QString upgradeRefusal(const QHttpServerRequest& request) const;
    qint64 now() const { return m_clock.elapsed(); }

    ActionCoalescer m_actions;
    StateProvider m_state;
    QString m_token;
    quint16 m_port = 0;
    AuthThrottle m_throttle;
    ConnectionLimits m_limits;
    QElapsedTimer m_clock;
    QList<QPointer<RemotePeer>> m_peers;
    QByteArray m_lastState;
};

// The address a phone opens: loopback, or with `network` this computer's first address on the
// local network. The token travels in the fragment, which browsers never send to the server.
QUrl pageAddress(quint16 port, bool network, const QString& token);

} // namespace remote
