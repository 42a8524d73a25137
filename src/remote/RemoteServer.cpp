// Everything that arrives here comes from the network: sizes, counts and time are bounded before
// anything is parsed, and nothing a client sends reaches a file, a setting or a shell.
#include "remote/RemoteServer.h"

#include "remote/HostRule.h"
#include "remote/PairingToken.h"
#include "remote/RemotePeer.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>

namespace remote {

namespace {

using Status = QHttpServerResponder::StatusCode;

// Hands each new socket to the limits before the HTTP layer sees it, so that room is made for it
// and its watchers come first.
class GuardedTcpServer : public QTcpServer {
public:
    GuardedTcpServer(RemoteServer& owner, std::function<void(QTcpSocket*)> accept)
        : QTcpServer(&owner), m_accept(std::move(accept))
    {}

protected:
    // The socket goes to m_accept before it is queued, and m_accept may leave it closed. The state
    // check keeps such a socket from being passed on to the HTTP layer as a pending connection.
    void incomingConnection(qintptr descriptor) override
    {
        auto* socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        m_accept(socket);
        if (socket->state() == QAbstractSocket::ConnectedState)
            addPendingConnection(socket);
    }

private:
    std::function<void(QTcpSocket*)> m_accept;
};

QByteArray phonePage()
{
    // The page is read from the program's resources on each call; if it cannot be opened, the
    // result is empty.
    QFile page(QStringLiteral(":/remote/phone.html"));
    return page.open(QIODevice::ReadOnly) ? page.readAll() : QByteArray();
}

// `closing` only announces the end in the Connection header. Closing the socket is left to the
// caller.
void writeJson(QHttpServerResponder& responder, const QByteArray& body, Status status, bool closing = false)
{
    if (closing)
        responder.write(body, {{"Content-Type", "application/json"}, {"Cache-Control", "no-store"}, {"Connection", "close"}},
                        status);
    else
        responder.write(body, {{"Content-Type", "application/json"}, {"Cache-Control", "no-store"}}, status);
}

// The answer to a wrong token, written when its time has come: the request it answers is gone by
// then, so it is written out whole here. The connection closes after it.
QByteArray lateUnauthorised()
{
    // Content-Length is counted from the finished body, in bytes, so the client knows where the
    // answer ends.
    const QByteArray body = errorReply(QStringLiteral("wrong or missing token"), std::nullopt);
    return "HTTP/1.1 401 Unauthorized\r\nContent-Type: application/json\r\nCache-Control: no-store\r\n"
           "WWW-Authenticate: Bearer\r\nConnection: close\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

void writeError(QHttpServerResponder& responder, const QString& message, Status status)
{
    writeJson(responder, errorReply(message, std::nullopt), status);
}

} // namespace

RemoteServer::RemoteServer(ActionHandler actions, ActionHandler check, StateProvider state, QObject* parent)
    : QAbstractHttpServer(parent), m_actions(std::move(actions), std::move(check)), m_state(std::move(state))
{
    m_clock.start();
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this, &RemoteServer::takeWebSockets);
}

RemoteServer::~RemoteServer()
{
    // The peers are children of this server and are deleted by QObject's destructor, after m_peers
    // is gone. Their destroyed handlers use m_peers, so they are disconnected while it still
    // exists.
    for (const auto& peer : m_peers)
        if (peer)
            peer->disconnect(this);
}

bool RemoteServer::start(quint16 port, bool network, QString* error)
{
    auto* listener = new GuardedTcpServer(*this, [this](QTcpSocket* socket) { m_limits.admit(socket); });
    // Without `network` the listener is bound to the loopback address, so other machines cannot
    // connect at all.
    const QHostAddress address = network ? QHostAddress(QHostAddress::Any) : QHostAddress(QHostAddress::LocalHost);
    if (!listener->listen(address, port)) {
        if (error)
            *error = QStringLiteral("Cannot listen on port %1: %2").arg(port).arg(listener->errorString());
        // The failed listener is a child of this server and would otherwise stay until the server
        // is destroyed. Its error text has to be read before this.
        delete listener;
        return false;
    }
    // Asked of the listener rather than copied from `port`, because with port 0 the system chooses
    // the number.
    m_port = listener->serverPort();
    bind(listener);
    return true;
}

void RemoteServer::setToken(const QString& token)
{
    // HTTP needs nothing more, since authorise compares each API request with m_token, even on a
    // connection that was kept open.
    m_token = token;
    // Whoever paired with the old token pairs again with the new one, or not at all.
    for (const auto& peer : m_peers)
        if (peer)
            peer->socket().close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("new pairing code"));
}

void RemoteServer::takeWebSockets()
{
    // One signal may stand for several waiting connections, so the loop runs until the queue is
    // empty.
    while (hasPendingWebSocketConnections()) {
        std::unique_ptr<QWebSocket> socket = nextPendingWebSocketConnection();
        if (!socket)
            continue;
        // A QWebSocket does not expose the TCP socket beneath it, so the limits find theirs by the
        // client's address and port. Without a match the client could not be counted, and it is
        // refused.
        QTcpSocket* tcp = m_limits.socketOf(socket->peerAddress(), socket->peerPort());
        // The request was checked before the upgrade; the URL the WebSocket made of it once more.
        const QUrl url = socket->requestUrl();
        if (!tcp || url.path() != QLatin1String("/ws") || !hostAllowed(url.host())) {
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("refused"));
            // Taken out of the unique_ptr so that the socket is deleted from the event loop and
            // not immediately after close().
            socket.release()->deleteLater();
            continue;
        }
        m_limits.upgraded(tcp);
        // The peer becomes the socket's parent and is itself a child of this server, so the list
        // needs only weak pointers.
        auto* peer = new RemotePeer(*this, socket.release(), tcp);
        m_peers.append(peer);
        // Qt clears QPointers before it emits destroyed, so the dead peer's entry is already null
        // here. It is therefore removed by looking for null entries, and the count emitted next no
        // longer includes it.
        connect(peer, &QObject::destroyed, this, [this] {
            m_peers.removeIf([](const QPointer<RemotePeer>& p) { return !p; });
            emit pairedClientsChanged(pairedClients());
        });
    }
}

void RemoteServer::helloFailed(RemotePeer& peer)
{
    const QHostAddress from = peer.socket().peerAddress();
    // This comes before the delay is worked out: it stops the hello timer, which could otherwise
    // close the socket sooner than the throttle wants.
    peer.refuse();
    // The throttle gives the time at which to answer. No time at all, or one that has already
    // come, closes the socket now; a later one starts the timer below.
    const std::optional<qint64> at = m_throttle.failed(from, now());
    if (!at || *at <= now()) {
        peer.socket().close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("not paired"));
        return;
    }
    // Closed late, as a wrong token over HTTP is answered late; what it sends meanwhile is not heard.
    QPointer<RemotePeer> waiting(&peer);
    // The throttle is told even when the peer has gone in the meantime, so a client that hangs up
    // early does not leave its wait open there.
    QTimer::singleShot(*at - now(), this, [this, waiting, from] {
        m_throttle.released(from);
        if (waiting)
            waiting->socket().close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("not paired"));
    });
}

void RemoteServer::handleText(RemotePeer& peer, const QByteArray& text)
{
    const ClientMessage message = parseClientMessage(text);
    // Until it is paired, a client gets one chance: whatever is not a hello closes the connection,
    // malformed text included, and no error reply is sent.
    if (!peer.paired()) {
        const auto* hello = std::get_if<Hello>(&message);
        if (!hello) {
            peer.socket().close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("not paired"));
            return;
        }
        if (!tokensMatch(hello->token, m_token)) {
            helloFailed(peer);
            return;
        }
        // A right token is not enough, as the limits must also have a place. This is asked before
        // setPaired, so a client turned away here is never counted as paired.
        if (!m_limits.pair(peer.tcpSocket())) {
            peer.socket().close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("too many clients"));
            return;
        }
        peer.setPaired();
        // The new client gets the state at once, because pushState sends only when something has
        // changed.
        peer.socket().sendTextMessage(stateMessage(m_state()));
        emit pairedClientsChanged(pairedClients());
        return;
    }
    if (const auto* bad = std::get_if<BadMessage>(&message)) {
        peer.socket().sendTextMessage(errorReply(bad->message, bad->id));
        return;
    }
    // A second hello is answered without looking at its token, and the client stays paired.
    if (std::holds_alternative<Hello>(message)) {
        peer.socket().sendTextMessage(errorReply(QStringLiteral("already paired"), std::nullopt));
        return;
    }
    // BadMessage and Hello have been dealt with above, so this std::get cannot throw.
    const auto& action = std::get<ActionMessage>(message);
    const Reply reply = m_actions.submit(action.command);
    peer.socket().sendTextMessage(reply.ok ? okReply(action.id) : errorReply(reply.message, action.id));
}

bool RemoteServer::pushState()
{
    // Forgetting the last state while nobody is paired makes the first push after a client pairs
    // go out, even if nothing has changed.
    if (pairedClients() == 0) {
        m_lastState.clear();
        return false;
    }
    const QByteArray state = stateMessage(m_state());
    // Comparing the serialised bytes spares the clients repeats. The result is true only when a
    // new state was sent out.
    if (state == m_lastState)
        return false;
    m_lastState = state;
    for (const auto& peer : std::as_const(m_peers))
        if (peer && peer->paired())
            peer->socket().sendTextMessage(state);
    return true;
}

int RemoteServer::pairedClients() const
{
    int count = 0;
    // The condition covers the whole of `peer && peer->paired()`; a null entry is a peer already
    // destroyed and adds nothing.
    for (const auto& peer : m_peers)
        count += peer && peer->paired() ? 1 : 0;
    return count;
}

RemoteServer::Token RemoteServer::authorise(const QHttpServerRequest& request, QTcpSocket* socket)
{
    // On Token::Wrong this function has already answered, dropped the connection or scheduled the
    // answer, so the caller must not write to the socket.
    const QByteArray header = request.value("Authorization");
    const QByteArray scheme = "Bearer ";
    // The scheme is matched in any case, so "bearer abc" works. The header must be longer than the
    // 7 characters of "Bearer ", so the scheme alone counts as no token.
    const bool bearer = header.size() > scheme.size() && header.left(scheme.size()).compare(scheme, Qt::CaseInsensitive) == 0;
    // The right token is heard whatever others sent before it.
    if (bearer && tokensMatch(QString::fromLatin1(header.mid(scheme.size()).trimmed()), m_token))
        return Token::Right;
    const QHostAddress from = request.remoteAddress();
    const std::optional<qint64> at = m_throttle.failed(from, now());
    // No time from the throttle means that no answer is owed, and the connection is dropped
    // without one.
    if (!at) {
        socket->abort();
        return Token::Wrong;
    }
    if (*at <= now()) {
        QHttpServerResponder responder = makeResponder(request, socket);
        responder.write(errorReply(QStringLiteral("wrong or missing token"), std::nullopt),
                        {{"Content-Type", "application/json"}, {"WWW-Authenticate", "Bearer"}}, Status::Unauthorized);
        m_limits.answered(socket);
        return Token::Wrong;
    }
    // From here until the timer fires the socket is of kind Waiting, and handleRequest swallows
    // whatever else arrives on it. That keeps a second answer from being written before this one.
    m_limits.wait(socket);
    QPointer<QTcpSocket> waiting(socket);
    QTimer::singleShot(*at - now(), this, [this, waiting, from] {
        m_throttle.released(from);
        if (!waiting || waiting->state() != QAbstractSocket::ConnectedState)
            return;
        waiting->write(lateUnauthorised());
        // Unlike abort(), this lets the bytes just written go out before the connection closes.
        waiting->disconnectFromHost();
    });
    return Token::Wrong;
}

// An empty string means that the upgrade may go ahead. handleRequest uses only that, while
// missingHandler turns the text into a status, so the two must agree on the wording.
QString RemoteServer::upgradeRefusal(const QHttpServerRequest& request) const
{
    if (request.url().path() != QLatin1String("/ws") || request.method() != QHttpServerRequest::Method::Get)
        return QStringLiteral("not found");
    // The same rule as for every other request: a page on some other name is not the remote's.
    const QByteArray host = request.value("Host");
    if (!hostAllowed(hostOfHeader(host)))
        return QStringLiteral("unknown host");
    if (!originAllowed(request.value("Origin"), host))
        return QStringLiteral("foreign origin");
    return QString();
}

bool RemoteServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    // Old throttle entries are cleared as requests come in, before this request can add a failure
    // of its own.
    m_throttle.forgetOld(now());
    // A connection waiting for the late answer to its wrong token is not heard meanwhile.
    if (m_limits.kind(socket) == ConnectionLimits::Kind::Waiting)
        return true;
    const QString path = request.url().path();
    const auto method = request.method();
    // Qt's HTTP server turns a WebSocket request into a WebSocket when it is reported handled
    // here; one left unhandled gets the missing handler's answer and is closed.
    if (request.value("Upgrade").compare("websocket", Qt::CaseInsensitive) == 0)
        return upgradeRefusal(request).isEmpty();
    // This stands before every route, so even the page itself is refused under a foreign name.
    if (!hostAllowed(hostOfHeader(request.value("Host")))) {
        QHttpServerResponder responder = makeResponder(request, socket);
        writeError(responder, QStringLiteral("unknown host"), Status::Forbidden);
        m_limits.answered(socket);
        return true;
    }
    // The page is served without a token, since a browser does not send the URL fragment in which
    // pageAddress puts it. The page holds no state; that comes only through the API or the
    // WebSocket.
    if (path == QLatin1String("/") && method == QHttpServerRequest::Method::Get) {
        QHttpServerResponder responder = makeResponder(request, socket);
        // The page is all there is: nothing may be loaded from elsewhere, nothing framed.
        responder.write(phonePage(),
                        {{"Content-Type", "text/html; charset=utf-8"},
                         {"Content-Security-Policy", "default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; "
                                                     "connect-src 'self'; img-src data:; base-uri 'none'; form-action 'none'; "
                                                     "frame-ancestors 'none'"},
                         {"X-Content-Type-Options", "nosniff"},
                         {"Referrer-Policy", "no-referrer"},
                         {"Cache-Control", "no-store"}},
                        Status::Ok);
        m_limits.answered(socket);
        return true;
    }
    const QLatin1String api("/api/");
    if (!path.startsWith(api)) {
        QHttpServerResponder responder = makeResponder(request, socket);
        writeError(responder, QStringLiteral("not found"), Status::NotFound);
        m_limits.answered(socket);
        return true;
    }
    const QString name = path.mid(api.size());
    const bool isState = name == QLatin1String("state");
    // "/api/state" is read with GET, and every other name counts as an action and needs POST, so
    // following a plain link cannot run one.
    if ((isState && method != QHttpServerRequest::Method::Get) || (!isState && method != QHttpServerRequest::Method::Post)) {
        QHttpServerResponder responder = makeResponder(request, socket);
        writeError(responder, QStringLiteral("method not allowed"), Status::MethodNotAllowed);
        m_limits.answered(socket);
        return true;
    }
    if (authorise(request, socket) != Token::Right)
        return true;
    // Kept open for the next request while a place is free; otherwise closed after this answer.
    const bool kept = m_limits.prove(socket);
    // Each answer below goes through here so that the Connection header and the actual closing
    // agree. disconnectFromHost() comes after the write and lets the answer go out first.
    const auto answer = [&](const QByteArray& body, Status status) {
        QHttpServerResponder responder = makeResponder(request, socket);
        writeJson(responder, body, status, !kept);
        if (!kept)
            socket->disconnectFromHost();
    };
    if (isState) {
        answer(stateMessage(m_state()), Status::Ok);
        return true;
    }
    // parseObject has the same limit, but its refusal would be reported as 400; checking here
    // gives 413.
    if (request.body().size() > maxMessageBytes) {
        answer(errorReply(QStringLiteral("message too large"), std::nullopt), Status::PayloadTooLarge);
        return true;
    }
    const auto parsed = parseActionBody(name, request.body());
    if (const auto* bad = std::get_if<BadMessage>(&parsed)) {
        // The status hangs on the exact text set in parseActionBody: if it is reworded there, an
        // unknown action is answered with 400 instead of 404.
        const bool unknown = bad->message == QLatin1String("unknown action");
        answer(errorReply(bad->message, std::nullopt), unknown ? Status::NotFound : Status::BadRequest);
        return true;
    }
    const Reply reply = m_actions.submit(std::get<Command>(parsed));
    if (reply.ok)
        answer(okReply(std::nullopt), Status::Ok);
    else
        answer(errorReply(reply.message, std::nullopt),
               reply.message == QLatin1String("unknown action") ? Status::NotFound : Status::BadRequest);
    return true;
}

void RemoteServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    QHttpServerResponder responder = makeResponder(request, socket);
    // handleRequest returns false only for a refused upgrade and cannot say why, so the reason is
    // worked out again from the same request.
    const QString refusal = upgradeRefusal(request);
    if (refusal == QLatin1String("unknown host") || refusal == QLatin1String("foreign origin"))
        writeError(responder, refusal, Status::Forbidden);
    else
        writeError(responder, QStringLiteral("not found"), Status::NotFound);
}

QUrl pageAddress(quint16 port, bool network, const QString& token)
{
    QString host = QStringLiteral("127.0.0.1");
    if (network) {
        for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
            const auto flags = interface.flags();
            if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning) ||
                (flags & QNetworkInterface::IsLoopBack))
                continue;
            for (const QNetworkAddressEntry& entry : interface.addressEntries())
                if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol && host == QLatin1String("127.0.0.1"))
                    host = entry.ip().toString();
        }
    }
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(host);
    url.setPort(port);
    url.setPath(QStringLiteral("/"));
    // Browsers keep the fragment to themselves, so the token reaches the page's script without
    // appearing in the HTTP request.
    url.setFragment(token);
    return url;
}

} // namespace remote
