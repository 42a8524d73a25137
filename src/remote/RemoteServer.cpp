// Everything that arrives here comes from the network: sizes, counts and time are bounded before
// anything is parsed, and nothing a client sends reaches a file, a setting or a shell.
#include "remote/RemoteServer.h"

#include "remote/PairingToken.h"
#include "remote/RemotePeer.h"

#include <QFile>
#include <QHostInfo>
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

// Bytes a plain HTTP connection may send per second before it is cut: far above what a phone or
// a show controller sends, far below what could fill the memory.
constexpr qint64 httpBytesPerSecond = 64 * 1024;

// Hands each new socket to the server before the HTTP layer sees it, so that connections beyond
// the limit are closed at once.
class GuardedTcpServer : public QTcpServer {
public:
    GuardedTcpServer(RemoteServer& owner, std::function<void(QTcpSocket*)> accept)
        : QTcpServer(&owner), m_accept(std::move(accept))
    {
    }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto* socket = new QTcpSocket(this);
        // The descriptor could not be adopted, so there is no connection to count or queue.
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        // The callback may abort the socket, so its state is read afterwards and just a connected
        // one is queued for the HTTP layer. The pointer is still valid then because
        // acceptConnection uses deleteLater, not delete.
        m_accept(socket);
        if (socket->state() == QAbstractSocket::ConnectedState)
            addPendingConnection(socket);
    }

private:
    std::function<void(QTcpSocket*)> m_accept;
};

// The host part of a Host header, without the port.
QString hostOf(const QByteArray& header)
{
    QString host = QString::fromLatin1(header).trimmed();
    // An IPv6 literal has colons of its own, so brackets are dealt with before the port is cut
    // off. Without a closing bracket the host comes back empty, which hostAllowed refuses.
    if (host.startsWith(QLatin1Char('['))) {
        const qsizetype close = host.indexOf(QLatin1Char(']'));
        return close > 0 ? host.mid(1, close - 1) : QString();
    }
    // "localhost:7420" becomes "localhost"; a name without a colon is returned whole.
    const qsizetype colon = host.lastIndexOf(QLatin1Char(':'));
    return colon >= 0 ? host.left(colon) : host;
}

// Only addresses and this computer's own names: a page on some other name that happens to lead
// here (DNS rebinding) is not the remote's page.
bool hostAllowed(const QString& host)
{
    if (host.isEmpty())
        return false;
    // QHostAddress parses literal addresses and looks nothing up, so a name gives a null address
    // and goes on to the comparisons below.
    if (!QHostAddress(host).isNull())
        return true;
    const QString local = QHostInfo::localHostName();
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
           (!local.isEmpty() && (host.compare(local, Qt::CaseInsensitive) == 0 ||
                                 host.compare(local + QLatin1String(".local"), Qt::CaseInsensitive) == 0));
}

QByteArray phonePage()
{
    // The page is read from the Qt resources built into the program; if it cannot be opened the
    // reply body is empty.
    QFile page(QStringLiteral(":/remote/phone.html"));
    return page.open(QIODevice::ReadOnly) ? page.readAll() : QByteArray();
}

void writeJson(QHttpServerResponder& responder, const QByteArray& body, Status status)
{
    responder.write(body, {{"Content-Type", "application/json"}, {"Cache-Control", "no-store"}}, status);
}

void writeError(QHttpServerResponder& responder, const QString& message, Status status)
{
    writeJson(responder, errorReply(message, std::nullopt), status);
}

} // namespace

RemoteServer::RemoteServer(ActionHandler actions, StateProvider state, QObject* parent)
    : QAbstractHttpServer(parent), m_actions(std::move(actions)), m_state(std::move(state))
{
    // now() counts milliseconds from here. The throttle is given these elapsed times, not the time
    // of day.
    m_clock.start();
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this, &RemoteServer::takeWebSockets);
}

RemoteServer::~RemoteServer()
{
    // Peers are children of the server, so they are destroyed after this body and after the
    // members. Cutting their signals now keeps the destroyed handler from running when m_peers is
    // already gone.
    for (const auto& peer : m_peers)
        if (peer)
            peer->disconnect(this);
}

bool RemoteServer::start(quint16 port, bool network, QString* error)
{
    auto* listener = new GuardedTcpServer(*this, [this](QTcpSocket* socket) { acceptConnection(socket); });
    const QHostAddress address = network ? QHostAddress(QHostAddress::Any) : QHostAddress(QHostAddress::LocalHost);
    // Port 0 lets the system choose a free port, which is why m_port is read back from the
    // listener below.
    if (!listener->listen(address, port)) {
        if (error)
            *error = QStringLiteral("Cannot listen on port %1: %2").arg(port).arg(listener->errorString());
        // The listener is a child of the server and would otherwise linger until the server is
        // destroyed, once for each failed start.
        delete listener;
        return false;
    }
    m_port = listener->serverPort();
    // From here the HTTP layer takes the connections that GuardedTcpServer queues.
    bind(listener);
    return true;
}

void RemoteServer::setToken(const QString& token)
{
    // HTTP requests need no further work, since authorised() compares with m_token each time.
    // Closed peers leave m_peers when their deferred deletion runs, so the list does not change
    // under the loop.
    m_token = token;
    // Whoever paired with the old token pairs again with the new one, or not at all.
    for (const auto& peer : m_peers)
        if (peer)
            peer->socket().close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("new pairing code"));
}

int RemoteServer::liveConnections()
{
    // Clears out deleted and disconnected sockets before counting. A socket upgraded to a
    // WebSocket stays in the list, so both kinds share the one limit.
    m_sockets.removeIf([](const QPointer<QTcpSocket>& s) { return !s || s->state() == QAbstractSocket::UnconnectedState; });
    return int(m_sockets.size());
}

void RemoteServer::acceptConnection(QTcpSocket* socket)
{
    // With 16 live connections the next is aborted here, before it is listed or given timers. The
    // abort leaves it unconnected, which tells incomingConnection not to queue it.
    if (liveConnections() >= maxConnections) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    // The list holds QPointers and owns nothing; an entry turns null when its socket is deleted.
    m_sockets.append(socket);
    // A plain HTTP connection that sends too much, or sits idle, is cut. These watchers are
    // connected before the HTTP layer's, and a WebSocket upgrade disconnects them, which is
    // right: the WebSocket has limits of its own.
    auto* idle = new QTimer(socket);
    idle->setSingleShot(true);
    idle->setInterval(idleHttpTimeoutMs);
    connect(idle, &QTimer::timeout, socket, &QTcpSocket::abort);
    idle->start();
    // Shared by the two lambdas below, which add to it and reset it; it is freed when the last of
    // them goes with its connection.
    auto received = std::make_shared<qint64>(0);
    connect(socket, &QTcpSocket::readyRead, socket, [socket, idle, received] {
        // Arriving bytes restart the ten-second countdown; a reply going out does not.
        idle->start();
        *received += socket->bytesAvailable();
        if (*received > httpBytesPerSecond)
            socket->abort();
    });
    auto* window = new QTimer(socket);
    // The byte count starts afresh every second, so a long transfer is allowed as long as no
    // window passes 65536 bytes.
    connect(window, &QTimer::timeout, socket, [received] { *received = 0; });
    window->start(1000);
}

void RemoteServer::takeWebSockets()
{
    // Loops until the queue is empty, as more than one upgrade may be waiting by the time the
    // signal is handled.
    while (hasPendingWebSocketConnections()) {
        std::unique_ptr<QWebSocket> socket = nextPendingWebSocketConnection();
        if (!socket)
            continue;
        // The TCP watchers went with the upgrade; stop the idle timer that still runs.
        for (const auto& tcp : std::as_const(m_sockets))
            if (tcp && tcp->peerPort() == socket->peerPort() && tcp->peerAddress() == socket->peerAddress())
                for (QTimer* timer : tcp->findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
                    timer->stop();
        const QUrl url = socket->requestUrl();
        const QString origin = socket->origin();
        // Upgrade requests leave handleRequest before its Host check, so the host is checked here
        // instead.
        bool refused = url.path() != QLatin1String("/ws") || !hostAllowed(url.host());
        // Browsers always say where a page came from: only the remote's own page may connect.
        // Programs that send no Origin pair with the token like everyone else.
        if (!origin.isEmpty()) {
            const QUrl from(origin);
            // Scheme, host and port must all match the address the socket was opened on. port(80)
            // fills in the default, so an origin without a port equals an explicit 80. The origin
            // "null" has no scheme and is refused.
            refused = refused || from.scheme() != QLatin1String("http") ||
                      from.host().compare(url.host(), Qt::CaseInsensitive) != 0 || from.port(80) != url.port(80);
        }
        // The throttle is asked last, and not at all for a socket already refused.
        refused = refused || !m_throttle.mayTry(socket->peerAddress(), now());
        if (refused) {
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("refused"));
            // Released from the unique_ptr, which would otherwise destroy the socket at
            // `continue`, right after close(); the event loop deletes it later.
            socket.release()->deleteLater();
            continue;
        }
        // The peer becomes the socket's parent and the server the peer's, so neither needs
        // deleting by hand.
        auto* peer = new RemotePeer(*this, socket.release());
        m_peers.append(peer);
        // Qt clears QPointers before it emits destroyed, so the dying peer is already null here
        // and is removed. The signal also goes out for a peer that never paired, with the count
        // unchanged.
        connect(peer, &QObject::destroyed, this, [this] {
            m_peers.removeIf([](const QPointer<RemotePeer>& p) { return !p; });
            emit pairedClientsChanged(pairedClients());
        });
    }
}

// Before pairing, a valid hello is the one message that does not close the socket; afterwards
// actions run and anything else gets an error reply.
void RemoteServer::handleText(RemotePeer& peer, const QByteArray& text)
{
    const ClientMessage message = parseClientMessage(text);
    if (!peer.paired()) {
        const auto* hello = std::get_if<Hello>(&message);
        const QHostAddress from = peer.socket().peerAddress();
        // The order matters: the throttle is asked before the token is compared, so an address
        // being held back learns nothing about the token it sent.
        if (!hello || !m_throttle.mayTry(from, now()) || !tokensMatch(hello->token, m_token)) {
            // Only a hello counts as a failed try; any other message closes the socket without
            // touching the throttle.
            if (hello)
                m_throttle.failed(from, now());
            peer.socket().close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("not paired"));
            return;
        }
        m_throttle.succeeded(from);
        peer.setPaired();
        // Sent directly because pushState stays silent while the state is unchanged, which would
        // leave a new client with nothing to show.
        peer.socket().sendTextMessage(stateMessage(m_state()));
        emit pairedClientsChanged(pairedClients());
        return;
    }
    if (const auto* bad = std::get_if<BadMessage>(&message)) {
        peer.socket().sendTextMessage(errorReply(bad->message, bad->id));
        return;
    }
    if (std::holds_alternative<Hello>(message)) {
        peer.socket().sendTextMessage(errorReply(QStringLiteral("already paired"), std::nullopt));
        return;
    }
    const auto& action = std::get<ActionMessage>(message);
    // The handler runs to its end here, on the server's thread, so replies go out in the order the
    // actions came in.
    const Reply reply = m_actions(action.command);
    peer.socket().sendTextMessage(reply.ok ? okReply(action.id) : errorReply(reply.message, action.id));
}

bool RemoteServer::pushState()
{
    // With nobody paired the provider is not asked. Forgetting the last state makes the first push
    // after such a gap go out even if nothing changed.
    if (pairedClients() == 0) {
        m_lastState.clear();
        return false;
    }
    const QByteArray state = stateMessage(m_state());
    // Comparing bytes is enough, as QJsonObject keeps its keys sorted and equal states serialise
    // alike.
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
    // Skips null entries and peers still waiting for their hello.
    int count = 0;
    for (const auto& peer : m_peers)
        count += peer && peer->paired() ? 1 : 0;
    return count;
}

// On false the error response has already been written, so the caller must return without writing
// another; on true nothing has been written.
bool RemoteServer::authorised(const QHttpServerRequest& request, QTcpSocket* socket)
{
    QHttpServerResponder responder = makeResponder(request, socket);
    const QHostAddress from = request.remoteAddress();
    // Comes before the token check, so even the right token gets 429 while the address is held
    // back.
    if (!m_throttle.mayTry(from, now())) {
        writeError(responder, QStringLiteral("too many wrong tokens; try again later"), Status::TooManyRequests);
        return false;
    }
    const QByteArray header = request.value("Authorization");
    const QByteArray scheme = "Bearer ";
    // Demands at least one character after the scheme, whose case does not matter: "bearer abc"
    // passes, and mid(7) leaves "abc".
    const bool bearer = header.size() > scheme.size() && header.left(scheme.size()).compare(scheme, Qt::CaseInsensitive) == 0;
    if (bearer && tokensMatch(QString::fromLatin1(header.mid(scheme.size()).trimmed()), m_token)) {
        m_throttle.succeeded(from);
        return true;
    }
    m_throttle.failed(from, now());
    // Written without writeJson because a 401 has to name the scheme in WWW-Authenticate.
    responder.write(errorReply(QStringLiteral("wrong or missing token"), std::nullopt),
                    {{"Content-Type", "application/json"}, {"WWW-Authenticate", "Bearer"}}, Status::Unauthorized);
    return false;
}

// Checks run from cheap to costly: host, path and method, then the token, then the body. Each
// refusal writes its own response and returns true, meaning handled; false is left for upgrades
// that are turned down.
bool RemoteServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    // The throttle's old entries are dropped as requests come in; no timer does it.
    m_throttle.forgetOld(now());
    const QString path = request.url().path();
    const auto method = request.method();
    // Qt's HTTP server turns a WebSocket request into a WebSocket when it is reported handled
    // here; one left unhandled gets the missing handler's 404 and is closed.
    if (request.value("Upgrade").compare("websocket", Qt::CaseInsensitive) == 0)
        return path == QLatin1String("/ws") && method == QHttpServerRequest::Method::Get;
    // A missing Host header gives an empty host and is refused too.
    if (!hostAllowed(hostOf(request.value("Host")))) {
        QHttpServerResponder responder = makeResponder(request, socket);
        writeError(responder, QStringLiteral("unknown host"), Status::Forbidden);
        return true;
    }
    // The page needs no token, since a phone has to load it before it can send one.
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
        return true;
    }
    const QLatin1String api("/api/");
    if (!path.startsWith(api)) {
        QHttpServerResponder responder = makeResponder(request, socket);
        writeError(responder, QStringLiteral("not found"), Status::NotFound);
        return true;
    }
    // "/api/next" gives "next". A bare "/api/" gives an empty name, which parseActionBody refuses
    // as an unknown action.
    const QString name = path.mid(api.size());
    const bool isState = name == QLatin1String("state");
    // Reading the state takes GET and actions take POST, so merely opening a link cannot run an
    // action.
    if ((isState && method != QHttpServerRequest::Method::Get) || (!isState && method != QHttpServerRequest::Method::Post)) {
        QHttpServerResponder responder = makeResponder(request, socket);
        writeError(responder, QStringLiteral("method not allowed"), Status::MethodNotAllowed);
        return true;
    }
    if (!authorised(request, socket))
        return true;
    QHttpServerResponder responder = makeResponder(request, socket);
    if (isState) {
        writeJson(responder, stateMessage(m_state()), Status::Ok);
        return true;
    }
    // parseObject has the same limit, but checking here gives 413 instead of a general 400.
    if (request.body().size() > maxMessageBytes) {
        writeError(responder, QStringLiteral("message too large"), Status::PayloadTooLarge);
        return true;
    }
    const auto parsed = parseActionBody(name, request.body());
    if (const auto* bad = std::get_if<BadMessage>(&parsed)) {
        // The status hangs on the exact wording: if parseActionBody's "unknown action" is
        // reworded, this 404 becomes a 400. The handler's reply below is matched in the same way.
        const bool unknown = bad->message == QLatin1String("unknown action");
        writeError(responder, bad->message, unknown ? Status::NotFound : Status::BadRequest);
        return true;
    }
    const Reply reply = m_actions(std::get<Command>(parsed));
    if (reply.ok)
        writeJson(responder, okReply(std::nullopt), Status::Ok);
    else
        writeError(responder, reply.message,
                   reply.message == QLatin1String("unknown action") ? Status::NotFound : Status::BadRequest);
    return true;
}

// Answers upgrade requests that handleRequest turned down for their path or method.
void RemoteServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    QHttpServerResponder responder = makeResponder(request, socket);
    writeError(responder, QStringLiteral("not found"), Status::NotFound);
}

QUrl pageAddress(quint16 port, bool network, const QString& token)
{
    QString host = QStringLiteral("127.0.0.1");
    if (network) {
        // Looks for an interface that is up, running and not loopback. If there is none, or none
        // has an IPv4 address, the loopback address stays.
        for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
            const auto flags = interface.flags();
            if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning) ||
                (flags & QNetworkInterface::IsLoopBack))
                continue;
            // The comparison with the starting value doubles as a "not found yet" test, so the
            // first match wins.
            for (const QNetworkAddressEntry& entry : interface.addressEntries())
                if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol && host == QLatin1String("127.0.0.1"))
                    host = entry.ip().toString();
        }
    }
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(host);
    url.setPort(port);
    // Must stay the path that handleRequest serves the page on.
    url.setPath(QStringLiteral("/"));
    url.setFragment(token);
    return url;
}

} // namespace remote
