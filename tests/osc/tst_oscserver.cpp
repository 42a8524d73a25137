#include "OscTestPackets.h"
#include "osc/OscServer.h"

#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QTest>
#include <QUdpSocket>

using namespace osctest;

namespace {

// A desk on this computer: a socket of its own, bound to one loopback address.
struct Sender {
    explicit Sender(const char* address = "127.0.0.1") { socket.bind(QHostAddress(QString::fromLatin1(address)), 0); }
    void send(const QByteArray& packet, quint16 port) { socket.writeDatagram(packet, QHostAddress::LocalHost, port); }
    // The next datagram that comes back, parsed; nothing within the wait.
    std::optional<osc::Message> receive(int ms = 2000)
    {
        if (!socket.hasPendingDatagrams() && !socket.waitForReadyRead(ms))
            return std::nullopt;
        const auto messages = osc::parsePacket(socket.receiveDatagram().data());
        if (!messages || messages->size() != 1)
            return std::nullopt;
        return messages->front();
    }
    QUdpSocket socket;
};

QByteArray message(const char* address, const QByteArray& tagsAndArgs = padded(",")) { return padded(address) + tagsAndArgs; }

} // namespace

class tst_OscServer : public QObject {
    Q_OBJECT
    std::vector<osc::Message> handled;
    std::unique_ptr<osc::OscServer> server;

    void startServer(bool network = false, const QList<QHostAddress>& allowed = {})
    {
        handled.clear();
        server = std::make_unique<osc::OscServer>([this](const osc::Message& m) { handled.push_back(m); });
        QString problem;
        QVERIFY2(server->start(0, network, allowed, &problem), qPrintable(problem));
    }

private slots:
    void cleanup() { server.reset(); }

    // Messages, bundled or not, reach the handler in the order they were sent.
    void inOrder()
    {
        startServer();
        Sender desk;
        desk.send(message("/lectavo/speed", padded(",i") + int32(5)), server->port());
        desk.send(bundle({message("/lectavo/forward"), message("/lectavo/stop")}), server->port());
        desk.send(message("/lectavo/top"), server->port());
        QTRY_COMPARE(handled.size(), std::size_t(4));
        QCOMPARE(handled[0].address, QStringLiteral("/lectavo/speed"));
        QCOMPARE(handled[1].address, QStringLiteral("/lectavo/forward"));
        QCOMPARE(handled[2].address, QStringLiteral("/lectavo/stop"));
        QCOMPARE(handled[3].address, QStringLiteral("/lectavo/top"));
    }

    // A malformed datagram is dropped whole: not even its good first message acts.
    void malformedDropped()
    {
        startServer();
        Sender desk;
        desk.send(message("/lectavo/forward") + "xy", server->port());
        desk.send(bundle({message("/lectavo/forward"), padded("bad") + padded(",")}), server->port());
        desk.send(QByteArray(osc::maxPacketBytes + 4, '/'), server->port());
        desk.send(message("/lectavo/top"), server->port());
        QTRY_COMPARE(handled.size(), std::size_t(1));
        QCOMPARE(handled[0].address, QStringLiteral("/lectavo/top"));
        QCOMPARE(server->droppedPackets(), 3);
    }

    // With the network allowed, only the senders named are heard; on the loopback address alone,
    // every sender on this computer.
    void onlyAllowedSenders()
    {
        startServer(true, {QHostAddress(QStringLiteral("127.0.0.3"))});
        Sender stranger("127.0.0.2");
        Sender allowed("127.0.0.3");
        stranger.send(message("/lectavo/forward"), server->port());
        stranger.send(message("/lectavo/subscribe"), server->port());
        allowed.send(message("/lectavo/top"), server->port());
        QTRY_COMPARE(handled.size(), std::size_t(1));
        QCOMPARE(handled[0].address, QStringLiteral("/lectavo/top"));
        QTRY_COMPARE(server->droppedPackets(), 2);
        QCOMPARE(server->subscriberCount(), 0);

        startServer(false);
        Sender other("127.0.0.2");
        other.send(message("/lectavo/top"), server->port());
        QTRY_COMPARE(handled.size(), std::size_t(1));
    }

    // A subscriber hears what is sent, at its own port or the one it names, until it leaves.
    void subscribers()
    {
        startServer();
        QSignalSpy subscribed(server.get(), &osc::OscServer::subscribed);
        Sender desk;
        Sender display;
        desk.send(message("/lectavo/subscribe"), server->port());
        desk.send(message("/lectavo/subscribe", padded(",i") + int32(display.socket.localPort())), server->port());
        QTRY_COMPARE(subscribed.count(), 2);
        QCOMPARE(server->subscriberCount(), 2);
        const osc::Message state{QStringLiteral("/lectavo/state/speed"), {std::int32_t(12)}};
        server->sendToSubscribers({state});
        QCOMPARE(desk.receive(), std::optional(state));
        QCOMPARE(display.receive(), std::optional(state));

        desk.send(message("/lectavo/unsubscribe"), server->port());
        QTRY_COMPARE(server->subscriberCount(), 1);
        server->sendToSubscribers({state});
        QCOMPARE(display.receive(), std::optional(state));
        QVERIFY(!desk.receive(200));
        // Neither subscriptions nor leaving reach the actions.
        QVERIFY(handled.empty());
    }

    // A port that is no port subscribes nothing; a full list takes no newcomer.
    void subscriptionLimits()
    {
        startServer();
        Sender desk;
        desk.send(message("/lectavo/subscribe", padded(",i") + int32(70000)), server->port());
        desk.send(message("/lectavo/subscribe", padded(",s") + padded("x")), server->port());
        for (int i = 1; i <= osc::OscServer::maxSubscribers + 2; ++i)
            desk.send(message("/lectavo/subscribe", padded(",i") + int32(40000 + i)), server->port());
        desk.send(message("/lectavo/top"), server->port());
        QTRY_COMPARE(handled.size(), std::size_t(1));
        QCOMPARE(server->subscriberCount(), osc::OscServer::maxSubscribers);
    }

    void portTaken()
    {
        QUdpSocket holder;
        QVERIFY(holder.bind(QHostAddress::LocalHost, 0));
        osc::OscServer second([](const osc::Message&) {});
        QString problem;
        QVERIFY(!second.start(holder.localPort(), false, {}, &problem));
        QVERIFY(problem.contains(QString::number(holder.localPort())));
    }
};

QTEST_GUILESS_MAIN(tst_OscServer)
#include "tst_oscserver.moc"
