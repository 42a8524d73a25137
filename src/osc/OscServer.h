#pragma once

#include "osc/OscPacket.h"

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QUdpSocket>
#include <functional>

namespace osc {

// OSC over UDP: datagrams from the senders allowed, parsed, each message handed on in the order
// it came; "/lectavo/subscribe" and "/lectavo/unsubscribe" keep the list of those who want the
// state sent back. Everything else about a datagram (who sent it, its size, its form) is checked
// here, so that the handler only ever sees well-formed messages from an allowed sender.
class OscServer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const Message&)>;
    explicit OscServer(Handler handler);

    // On the loopback address alone, taking any sender on this computer; or, with `network`, on
    // every address, taking only the senders in `allowed`. False with the reason when the port
    // cannot be had.
    bool start(quint16 port, bool network, const QList<QHostAddress>& allowed, QString* problem);
    quint16 port() const { return m_socket.localPort(); }

    // Sends the messages to every subscriber, one datagram each.
    void sendToSubscribers(const std::vector<Message>& messages);
    void sendTo(const QHostAddress& address, quint16 port, const std::vector<Message>& messages);
    int subscriberCount() const { return int(m_subscribers.size()); }

    // Datagrams dropped: from a sender not allowed, too big, or malformed.
    int droppedPackets() const { return m_dropped; }

    static constexpr int maxSubscribers = 8;

signals:
    // A subscriber came: it wants the whole state now, not only what changes from here on.
    void subscribed(const QHostAddress& address, quint16 port);

private:
    void readPending();
    bool senderAllowed(const QHostAddress& sender) const;
    void handle(const Message& message, const QHostAddress& sender, quint16 senderPort);

    struct Subscriber {
        QHostAddress address;
        quint16 port;
        friend bool operator==(const Subscriber&, const Subscriber&) = default;
    };

    Handler m_handler;
    QUdpSocket m_socket;
    bool m_network = false;
    QList<QHostAddress> m_allowed;
    std::vector<Subscriber> m_subscribers;
    int m_dropped = 0;
};

} // namespace osc
