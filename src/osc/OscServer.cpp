/*
 * Receives OSC datagrams on one UDP socket, filters them by sender and passes their messages to a
 * handler, while keeping a list of subscribers to send messages back to. start() sets the sender
 * rules and binds the socket; from then on readyRead drives readPending(), which checks, parses
 * and gives each message to handle(). Subscription messages end there and change the list, and the
 * others reach the handler. Addresses are brought to one form before they are compared or stored,
 * so that equal senders match.
 */
#include "osc/OscServer.h"

#include <QNetworkDatagram>
#include <algorithm>

namespace osc {

namespace {

// A sender on a dual-stack socket may come as ::ffff:a.b.c.d; it is compared as a.b.c.d.
QHostAddress plain(const QHostAddress& address)
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4) : address;
}

// The port a subscription names: its own integer argument, or the port it was sent from.
std::optional<quint16> subscriberPort(const Message& message, quint16 senderPort)
{
    if (message.arguments.empty())
        return senderPort;
    // More than one argument, a type other than int32, or a number outside 1 to 65535 gives no
    // port, and the subscription is then ignored.
    if (message.arguments.size() != 1)
        return std::nullopt;
    const auto* port = std::get_if<std::int32_t>(&message.arguments.front());
    if (!port || *port < 1 || *port > 65535)
        return std::nullopt;
    return quint16(*port);
}

} // namespace

OscServer::OscServer(Handler handler) : m_handler(std::move(handler))
{
    connect(&m_socket, &QUdpSocket::readyRead, this, &OscServer::readPending);
}

bool OscServer::start(quint16 port, bool network, const QList<QHostAddress>& allowed, QString* problem)
{
    m_network = network;
    m_allowed.clear();
    // Normalised like the senders later on, because contains() compares for equality. With network
    // on, an empty list lets nobody in, not even this computer.
    for (const QHostAddress& address : allowed)
        m_allowed << plain(address);
    const QHostAddress where = network ? QHostAddress(QHostAddress::Any) : QHostAddress(QHostAddress::LocalHost);
    if (!m_socket.bind(where, port)) {
        if (problem)
            *problem = QStringLiteral("OSC cannot listen on port %1: %2").arg(port).arg(m_socket.errorString());
        return false;
    }
    return true;
}

bool OscServer::senderAllowed(const QHostAddress& sender) const
{
    const QHostAddress address = plain(sender);
    if (!m_network)
        return address.isLoopback();
    return m_allowed.contains(address);
}

void OscServer::readPending()
{
    // Drains the queue, since readyRead is not emitted again for new datagrams while one is left
    // unread.
    while (m_socket.hasPendingDatagrams()) {
        // One byte more than the largest packet taken tells a packet that was cut short.
        const QNetworkDatagram datagram = m_socket.receiveDatagram(maxPacketBytes + 1);
        if (!datagram.isValid() || !senderAllowed(datagram.senderAddress())) {
            ++m_dropped;
            continue;
        }
        const std::optional<std::vector<Message>> messages = parsePacket(datagram.data());
        if (!messages) {
            ++m_dropped;
            continue;
        }
        const QHostAddress sender = plain(datagram.senderAddress());
        const auto senderPort = quint16(datagram.senderPort());
        for (const Message& message : *messages)
            handle(message, sender, senderPort);
    }
}

void OscServer::handle(const Message& message, const QHostAddress& sender, quint16 senderPort)
{
    const bool subscribe = message.address == QLatin1String("/lectavo/subscribe");
    if (subscribe || message.address == QLatin1String("/lectavo/unsubscribe")) {
        const std::optional<quint16> port = subscriberPort(message, senderPort);
        if (!port)
            return;
        // Address and port together identify a subscriber, so two programs on one computer count
        // as two.
        const Subscriber subscriber{sender, *port};
        const auto known = std::find(m_subscribers.begin(), m_subscribers.end(), subscriber);
        if (!subscribe) {
            if (known != m_subscribers.end())
                m_subscribers.erase(known);
            return;
        }
        // A full list keeps those it has: one sender cannot push the others out.
        if (known == m_subscribers.end() && int(m_subscribers.size()) >= maxSubscribers)
            return;
        // A repeated subscription adds no second entry but still emits the signal, even when the
        // list is full, so a restarted client can get the state again.
        if (known == m_subscribers.end())
            m_subscribers.push_back(subscriber);
        emit subscribed(sender, *port);
        return;
    }
    m_handler(message);
}

void OscServer::sendTo(const QHostAddress& address, quint16 port, const std::vector<Message>& messages)
{
    // Goes out through the listening socket, so the receiver sees the server's own port as the
    // source. Each message is its own datagram, never a bundle.
    for (const Message& message : messages)
        m_socket.writeDatagram(encodeMessage(message), address, port);
}

void OscServer::sendToSubscribers(const std::vector<Message>& messages)
{
    for (const Subscriber& subscriber : m_subscribers)
        sendTo(subscriber.address, subscriber.port, messages);
}

} // namespace osc
