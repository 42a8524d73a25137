// The remote of the real program while others try to keep the operator out: wrong tokens, slow and
// silent connections, guesses from many addresses, a WebSocket for a foreign host. Real sockets on
// the loopback address, whose every 127.x.y.z address may be a client of its own.
#include "RemoteClient.h"

#include <QTest>
#include <QTimer>
#include <memory>
#include <vector>

using namespace remotetest;

namespace {

const QString token = QStringLiteral("0f1e2d3c4b5a69788796a5b4c3d2e1f0");

// A connection from a chosen loopback address that writes what it is given and keeps what comes
// back, without waiting for anything.
class RawConnection {
public:
    RawConnection(quint16 port, const QHostAddress& from)
    {
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] {
            received += socket.readAll();
            if (!answeredMs && received.contains("\r\n\r\n"))
                answeredMs = clock.elapsed();
        });
        QObject::connect(&socket, &QTcpSocket::disconnected, [this] { closedMs = clock.elapsed(); });
        clock.start();
        socket.bind(from);
        socket.connectToHost(QHostAddress::LocalHost, port);
    }
    bool connected() { return socket.state() == QAbstractSocket::ConnectedState || socket.waitForConnected(3000); }
    void send(const QByteArray& bytes) { socket.write(bytes); }
    int status() const { return received.startsWith("HTTP/1.1 ") ? received.mid(9, 3).toInt() : 0; }

    QTcpSocket socket;
    QElapsedTimer clock;
    QByteArray received;
    qint64 answeredMs = 0;
    qint64 closedMs = 0;
};

QByteArray request(quint16 port, const QByteArray& secret)
{
    return "GET /api/state HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\nAuthorization: Bearer " + secret +
           "\r\nContent-Length: 0\r\n\r\n";
}

QHostAddress loopback(int n, int subnet)
{
    return QHostAddress(QStringLiteral("127.%1.%2.%3").arg(subnet).arg(n / 250).arg(n % 250 + 1));
}

// How long the right token takes to be answered over HTTP, in milliseconds (-1: refused).
qint64 rightTokenAnswer(quint16 port)
{
    QElapsedTimer clock;
    clock.start();
    const HttpReply reply = httpRequest(port, "GET", "/api/state", "", token);
    return reply.status == 200 ? clock.elapsed() : -1;
}

} // namespace

class tst_RemoteUnderAttack : public QObject {
    Q_OBJECT
    std::unique_ptr<RunningProgram> program;

    void freshProgram()
    {
        program = std::make_unique<RunningProgram>(token, false);
        QVERIFY2(program->start(QStringLiteral(LECTAVO_PROGRAM)), qPrintable(program->failure()));
    }

private slots:
    void cleanup() { program.reset(); }

    // Fifty wrong tokens from the operator's own address (a web page the operator opened can send
    // them) do not lock out the right one: it is answered at once, while the wrong ones are
    // answered late, and a phone still pairs.
    void wrongTokensDoNotLockOut()
    {
        freshProgram();
        std::vector<std::unique_ptr<RawConnection>> guesses;
        for (int i = 0; i < 50; ++i) {
            guesses.push_back(std::make_unique<RawConnection>(program->port(), QHostAddress::LocalHost));
            QVERIFY(guesses.back()->connected());
            guesses.back()->send(request(program->port(), "0000000000000000000000000000000" + QByteArray::number(i % 10)));
        }
        // Each guess is heard: answered, or closed unanswered once too many answers wait.
        QVERIFY(QTest::qWaitFor(
            [&] {
                for (const auto& g : guesses)
                    if (!g->answeredMs && !g->closedMs && g->clock.elapsed() < 500)
                        return false;
                return true;
            },
            5000));
        const qint64 ms = rightTokenAnswer(program->port());
        QVERIFY2(ms >= 0 && ms < 500, qPrintable(QString::number(ms)));
        Client phone(program->port());
        QVERIFY(phone.open());
        QVERIFY(phone.hello(token));
        int answeredAtOnce = 0;
        for (const auto& g : guesses)
            answeredAtOnce += g->answeredMs && g->answeredMs < 300 ? 1 : 0;
        QVERIFY2(answeredAtOnce <= 10, qPrintable(QString::number(answeredAtOnce)));
        for (const auto& g : guesses)
            QVERIFY(g->status() == 0 || g->status() == 401);
    }

    // Twenty connections that trickle a request head a byte at a time and twenty that send
    // nothing, from one address or from forty: the right token is still answered within a
    // second, a phone pairs, and the tricklers are cut after a few seconds however they trickle.
    void slowAndSilentConnections_data()
    {
        QTest::addColumn<bool>("manyAddresses");
        QTest::newRow("from one address") << false;
        QTest::newRow("from forty addresses") << true;
    }
    void slowAndSilentConnections()
    {
        QFETCH(bool, manyAddresses);
        freshProgram();
        std::vector<std::unique_ptr<RawConnection>> tricklers, silent;
        for (int i = 0; i < 20; ++i) {
            tricklers.push_back(std::make_unique<RawConnection>(
                program->port(), manyAddresses ? loopback(i, 2) : QHostAddress(QHostAddress::LocalHost)));
            silent.push_back(std::make_unique<RawConnection>(
                program->port(), manyAddresses ? loopback(i + 20, 2) : QHostAddress(QHostAddress::LocalHost)));
            QVERIFY(tricklers.back()->connected());
            QVERIFY(silent.back()->connected());
            tricklers.back()->send("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n");
        }
        QTimer trickle;
        QObject::connect(&trickle, &QTimer::timeout, [&] {
            for (const auto& t : tricklers)
                if (t->socket.state() == QAbstractSocket::ConnectedState)
                    t->send("X");
        });
        trickle.start(200);
        // Time for the program to take all forty in and the tricklers to send on: the program
        // shows nothing to wait for.
        QTest::qWait(300);
        const qint64 ms = rightTokenAnswer(program->port());
        QVERIFY2(ms >= 0 && ms < 1000, qPrintable(QString::number(ms)));
        QElapsedTimer pairing;
        pairing.start();
        Client phone(program->port());
        QVERIFY(phone.open());
        QVERIFY(phone.hello(token));
        QVERIFY2(pairing.elapsed() < 1000, qPrintable(QString::number(pairing.elapsed())));
        // The head must be complete within a few seconds, whatever trickles in.
        QVERIFY(QTest::qWaitFor(
            [&] {
                for (const auto& t : tricklers)
                    if (!t->closedMs)
                        return false;
                return true;
            },
            6000));
        for (const auto& t : tricklers)
            QVERIFY2(t->closedMs < 5000, qPrintable(QString::number(t->closedMs)));
        QVERIFY(phone.act("faster").ok);
    }

    // A guesser with two hundred addresses gets no more answers than a guesser with one: the
    // whole server has a pace of its own. The guesser keeps a number of guesses going for two
    // seconds, each from the next of its addresses, a new one as soon as one is answered or
    // closed. The right token afterwards is answered at once.
    void guessesFromManyAddressesSlowedLikeOne_data()
    {
        QTest::addColumn<int>("addresses");
        QTest::addColumn<int>("inFlight");
        QTest::newRow("one address") << 1 << 8;
        QTest::newRow("200 addresses") << 200 << 8;
        QTest::newRow("200 addresses, 64 at a time") << 200 << 64;
    }
    void guessesFromManyAddressesSlowedLikeOne()
    {
        QFETCH(int, addresses);
        QFETCH(int, inFlight);
        freshProgram();
        std::vector<std::unique_ptr<RawConnection>> going;
        int made = 0, answered = 0, closed = 0;
        const auto guess = [&] {
            auto g = std::make_unique<RawConnection>(program->port(), loopback(made % addresses, 1));
            g->send(request(program->port(), QByteArray::number(made).rightJustified(32, '0')));
            ++made;
            going.push_back(std::move(g));
        };
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 2000) {
            while (going.size() < size_t(inFlight))
                guess();
            QTest::qWait(1);
            std::erase_if(going, [&](const std::unique_ptr<RawConnection>& g) {
                if (g->status() != 0)
                    ++answered;
                else if (g->closedMs || g->socket.state() == QAbstractSocket::UnconnectedState)
                    ++closed;
                else
                    return false;
                return true;
            });
        }
        // Closed unanswered is as good as wrong to one who knows the right token is answered at
        // once: those are the guesses a guesser who does not wait gets.
        qInfo("%d addresses, %d at a time: %d guesses in 2 s, %d answered, %d closed unanswered", addresses, inFlight, made,
              answered, closed);
        // The few free ones of the whole server, then two a second.
        QVERIFY2(answered <= 10 + 5, qPrintable(QString::number(answered)));
        going.clear();
        const qint64 ms = rightTokenAnswer(program->port());
        QVERIFY2(ms >= 0 && ms < 500, qPrintable(QString::number(ms)));
    }

    // Connections that showed the token have places of their own, kept open between requests
    // longer than a stranger's; beyond those places the answer still comes, and closes.
    void placesForClientsWithTheToken()
    {
        freshProgram();
        std::vector<std::unique_ptr<RawConnection>> clients;
        for (int i = 0; i < 9; ++i) {
            clients.push_back(std::make_unique<RawConnection>(program->port(), QHostAddress::LocalHost));
            RawConnection& c = *clients.back();
            QVERIFY(c.connected());
            c.send(request(program->port(), token.toLatin1()));
            QVERIFY(QTest::qWaitFor([&] { return c.answeredMs != 0; }, 3000));
            QCOMPARE(c.status(), 200);
            QCOMPARE(c.received.toLower().contains("connection: close"), i == 8);
        }
        QVERIFY(QTest::qWaitFor([&] { return clients.back()->socket.state() == QAbstractSocket::UnconnectedState; }, 3000));
        // A stranger's connection would be closed after 3 s without a request; these stay.
        QTest::qWait(3500);
        for (int i = 0; i < 8; ++i)
            QCOMPARE(clients[i]->socket.state(), QAbstractSocket::ConnectedState);
        // And the next request on one of them is answered.
        RawConnection& again = *clients.front();
        again.received.clear();
        again.answeredMs = 0;
        again.send(request(program->port(), token.toLatin1()));
        QVERIFY(QTest::qWaitFor([&] { return again.answeredMs != 0; }, 3000));
        QCOMPARE(again.status(), 200);
    }

    // The Host rule holds for WebSockets as for every other request.
    void webSocketForForeignHost_data()
    {
        QTest::addColumn<QByteArray>("host");
        QTest::addColumn<int>("status");
        QTest::newRow("foreign host") << QByteArray("evil.example") << 403;
        QTest::newRow("foreign host with this port") << QByteArray("evil.example:%1") << 403;
        QTest::newRow("this computer") << QByteArray("127.0.0.1:%1") << 101;
    }
    void webSocketForForeignHost()
    {
        QFETCH(QByteArray, host);
        QFETCH(int, status);
        freshProgram();
        RawConnection ws(program->port(), QHostAddress::LocalHost);
        QVERIFY(ws.connected());
        ws.send("GET /ws HTTP/1.1\r\nHost: " + host.replace("%1", QByteArray::number(program->port())) +
                "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                "Sec-WebSocket-Version: 13\r\n\r\n");
        QVERIFY(QTest::qWaitFor([&] { return ws.answeredMs != 0; }, 5000));
        QCOMPARE(ws.status(), status);
    }
};

QTEST_GUILESS_MAIN(tst_RemoteUnderAttack)
#include "tst_remoteunderattack.moc"
