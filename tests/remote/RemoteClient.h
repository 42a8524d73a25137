/*
 * Tests a program from outside, as a separate process reached over real sockets. RunningProgram
 * puts a settings file and a script into a temporary home, starts the process and polls its port;
 * Client and httpRequest then speak to that port, and listeningAddresses asks the kernel who holds
 * it. A Client sorts what arrives into states and replies, and its calls wait on those two lists
 * while the event loop runs. The order is start, then open, then hello, then act. httpRequest
 * blocks on its own socket instead, so a Client in the same thread receives nothing until it
 * returns.
 */
#pragma once

// The real program as a separate process with its remote switched on, and the clients a phone or a
// show controller would be: a WebSocket and plain HTTP over the loopback address.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QWebSocket>
#include <QtEndian>
#include <functional>
#include <optional>

namespace remotetest {

// A port nobody listens on now.
inline quint16 freePort()
{
    // Port 0 makes the system choose. The probe closes as it goes out of scope, so the number is
    // free for the caller to bind but not held for it.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

class RunningProgram {
public:
    RunningProgram(const QString& token, bool network, const QStringList& prefs = {})
    {
        m_port = freePort();
        // QSettings is given a path below the temporary home, so both directory levels are made
        // first.
        QDir(m_home.path()).mkpath(QStringLiteral("config/Lectavo"));
        QSettings settings(settingsFile(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Remote/Enabled"), QStringLiteral("True"));
        settings.setValue(QStringLiteral("Remote/Port"), QString::number(m_port));
        settings.setValue(QStringLiteral("Remote/Network"), network ? QStringLiteral("True") : QStringLiteral("False"));
        settings.setValue(QStringLiteral("Remote/Token"), token);
        // Each entry is "key=value", split at the first equals sign only: "A=b=c" stores "b=c"
        // under Prefs/A.
        for (const QString& pref : prefs)
            settings.setValue(QStringLiteral("Prefs/") + pref.section(QLatin1Char('='), 0, 0), pref.section(QLatin1Char('='), 1));
        // Writes the file out now; the process started later reads it from disk.
        settings.sync();
        QFile script(m_home.filePath(QStringLiteral("script.txt")));
        script.open(QIODevice::WriteOnly);
        // Every paragraph has twelve words, the number counted as one. The reading time test
        // computes with that twelve, and others expect at least 300 paragraphs, so text and count
        // can't change alone.
        for (int i = 1; i <= 300; ++i)
            script.write(QStringLiteral("Paragraph %1 of a script long enough to scroll for a while.\n").arg(i).toUtf8());
        script.close();
    }
    ~RunningProgram()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // Has to agree with the XDG_CONFIG_HOME that start() sets, or the program would not find these
    // settings.
    QString settingsFile() const { return m_home.filePath(QStringLiteral("config/Lectavo/Lecta2.0.ini")); }
    quint16 port() const { return m_port; }
    QString failure() const { return m_failure; }

    // Starts the program with the script and waits until its remote answers.
    bool start(const QString& program)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Both variables point into the temporary home, which keeps the user's own settings out of
        // the test.
        env.insert(QStringLiteral("HOME"), m_home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
        // Without an X display the program draws offscreen, whatever platform the environment
        // named before.
        if (!env.contains(QStringLiteral("DISPLAY")))
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(program, {m_home.filePath(QStringLiteral("script.txt"))});
        if (!m_process.waitForStarted(10000)) {
            m_failure = QStringLiteral("the program did not start: ") + m_process.errorString();
            return false;
        }
        QElapsedTimer clock;
        clock.start();
        // Each round tries a fresh socket. Success means that the port accepts connections, not
        // that the script has been loaded. An exited process ends the loop early, with the same
        // failure text as the timeout.
        while (clock.elapsed() < 15000) {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, m_port);
            if (probe.waitForConnected(200))
                return true;
            if (m_process.state() == QProcess::NotRunning)
                break;
            QTest::qWait(100);
        }
        m_failure = QStringLiteral("the remote did not start listening");
        return false;
    }

private:
    // Declared before the process and so destroyed after it: the directory is removed only once
    // the process is gone.
    QTemporaryDir m_home;
    QProcess m_process;
    quint16 m_port = 0;
    QString m_failure;
};

struct Reply {
    bool ok = false;
    QString message;
    // Empty when the reply carried no id, which is different from an id of 0.
    std::optional<double> id;
};

class Client {
public:
    explicit Client(quint16 port, const QString& origin = QString()) : m_port(port), m_socket(origin)
    {
        // Whatever is not a state counts as a reply, even text that does not parse, since that
        // gives an empty object without a type.
        QObject::connect(&m_socket, &QWebSocket::textMessageReceived, [this](const QString& text) {
            const QJsonObject m = QJsonDocument::fromJson(text.toUtf8()).object();
            if (m[QLatin1String("type")] == QLatin1String("state"))
                m_states.append(m);
            else
                m_replies.append(m);
        });
    }

    bool open()
    {
        // The spies exist before the socket opens, so neither signal can be missed.
        QSignalSpy connected(&m_socket, &QWebSocket::connected);
        QSignalSpy closed(&m_socket, &QWebSocket::disconnected);
        m_socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(m_port)));
        // At most 50 waits of 100 ms, five seconds in all. A wait ends early only on connecting; a
        // disconnect is noticed at the next round.
        for (int i = 0; i < 50 && connected.isEmpty() && closed.isEmpty(); ++i)
            connected.wait(100);
        // The state is checked too because a connection may be made and closed again at once.
        return !connected.isEmpty() && m_socket.state() == QAbstractSocket::ConnectedState;
    }

    // True when the program answers the hello with its state.
    bool hello(const QString& token)
    {
        m_socket.sendTextMessage(QJsonDocument(QJsonObject{{"type", "hello"}, {"token", token}}).toJson(QJsonDocument::Compact));
        // The wait also ends when the program closes the socket instead of answering.
        const auto answeredOrClosed = [this] {
            return !m_states.isEmpty() || m_socket.state() != QAbstractSocket::ConnectedState;
        };
        // Meant for a client that has no states yet: one already in the list would count as the
        // answer.
        return QTest::qWaitFor(answeredOrClosed, 5000) && !m_states.isEmpty();
    }

    Reply act(const QString& action, const QJsonObject& parameters = {})
    {
        // The three fixed keys go in after the parameters and replace any of the same name. As a
        // client's first action, "speed" with value 20 is sent as type "action", action "speed",
        // id 1, value 20.
        QJsonObject m = parameters;
        m.insert(QStringLiteral("type"), QStringLiteral("action"));
        m.insert(QStringLiteral("action"), action);
        m.insert(QStringLiteral("id"), ++m_lastId);
        return sendRaw(QJsonDocument(m).toJson(QJsonDocument::Compact));
    }

    // Sends a message as it is and waits for the next reply (not a state push).
    Reply sendRaw(const QByteArray& message)
    {
        // The reply is found by its place in the list, not by its id: with three replies stored,
        // the next to arrive is at index 3. So one message is settled before the next is sent.
        const qsizetype before = m_replies.size();
        m_socket.sendTextMessage(QString::fromUtf8(message));
        const auto answeredOrClosed = [&] {
            return m_replies.size() != before || m_socket.state() != QAbstractSocket::ConnectedState;
        };
        // The size is checked again because a closed socket ends the wait as well; a reply that
        // came before the closing still counts.
        if (!QTest::qWaitFor(answeredOrClosed, 5000) || m_replies.size() == before)
            return {false, QStringLiteral("no reply"), std::nullopt};
        const QJsonObject r = m_replies.at(before);
        Reply reply{r[QLatin1String("type")] == QLatin1String("ok"), r[QLatin1String("message")].toString(), std::nullopt};
        if (r.contains(QLatin1String("id")))
            reply.id = r[QLatin1String("id")].toDouble();
        return reply;
    }

    bool waitForState(const std::function<bool(const QJsonObject&)>& wanted, int timeoutMs = 5000)
    {
        // Only the newest state is tested, so a passing one can be missed, and one received before
        // the call can satisfy it at once. Call clearStates() first where only later pushes should
        // count.
        return QTest::qWaitFor([&] { return !m_states.isEmpty() && wanted(m_states.last()); }, timeoutMs);
    }

    bool waitClosed(int timeoutMs = 3000)
    {
        // Waits for the closing to be complete, where hello() and sendRaw() stop as soon as the
        // socket is no longer connected.
        return QTest::qWaitFor([this] { return m_socket.state() == QAbstractSocket::UnconnectedState; }, timeoutMs);
    }

    QList<QJsonObject> states() const { return m_states; }
    void clearStates() { m_states.clear(); }
    QString lastStateText() const
    {
        return m_states.isEmpty() ? QStringLiteral("no state") : QString::fromUtf8(QJsonDocument(m_states.last()).toJson());
    }

private:
    quint16 m_port;
    QWebSocket m_socket;
    QList<QJsonObject> m_states;
    QList<QJsonObject> m_replies;
    int m_lastId = 0;
};

struct HttpReply {
    int status = 0; // 0: no answer (refused or dropped)
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
    QByteArray header(const QByteArray& name) const
    {
        // Names match in any case; of repeated headers the first one wins.
        for (const auto& [key, value] : headers)
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        return {};
    }
};

// One HTTP/1.1 request on a fresh connection, written out by hand so that the test controls every byte.
inline HttpReply httpRequest(quint16 port, const QByteArray& method, const QByteArray& path, const QByteArray& body,
                             const QString& token)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(3000))
        return {};
    QByteArray request = method + ' ' + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
                         "\r\nConnection: close\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
    if (!body.isEmpty())
        request += "Content-Type: application/json\r\n";
    // A null token leaves the header out altogether; an empty but non-null one would still send
    // it, with nothing after "Bearer".
    if (!token.isNull())
        request += "Authorization: Bearer " + token.toLatin1() + "\r\n";
    request += "\r\n" + body;
    socket.write(request);
    QByteArray response;
    QElapsedTimer clock;
    clock.start();
    // The reply is complete when its body has the length its header announced.
    while (clock.elapsed() < 5000) {
        // Gives up only when nothing is buffered, nothing comes within 100 ms and the connection
        // is gone, so bytes that arrived before the closing are still read.
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(100) && socket.state() != QAbstractSocket::ConnectedState)
            break;
        response += socket.readAll();
        const qsizetype end = response.indexOf("\r\n\r\n");
        if (end < 0)
            continue;
        // Lower case for the search only; the response keeps its own spelling.
        const QByteArray head = response.left(end).toLower();
        const qsizetype at = head.indexOf("content-length:");
        // 15 is the length of "content-length:" and 4 that of the blank line's bytes. After
        // "HTTP/1.1 200 OK" the header starts at 17; with "Content-Length: 27" its line ends at
        // 35, so three characters from 32 are read, " 27". Without this header the loop runs until
        // the connection closes or the time is up.
        if (at >= 0 && response.size() - end - 4 >= head.mid(at + 15, head.indexOf("\r\n", at) - at - 15).trimmed().toLongLong())
            break;
    }
    HttpReply reply;
    const qsizetype end = response.indexOf("\r\n\r\n");
    if (end < 0)
        return reply;
    const QList<QByteArray> lines = response.left(end).split('\n');
    // value() gives an empty array for a missing part, so a garbled first line leaves the status
    // at 0.
    const QList<QByteArray> status = lines.value(0).trimmed().split(' ');
    reply.status = status.value(1).toInt();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Splits at the first colon, so a value may contain more of them; the trimming also
        // removes the carriage return left by the split.
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            reply.headers.append({lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
    }
    reply.body = response.mid(end + 4);
    return reply;
}

// The addresses on which some process listens on this TCP port, read from the kernel's tables.
inline QStringList listeningAddresses(quint16 port)
{
    QStringList found;
    for (const QString& table : {QStringLiteral("/proc/net/tcp"), QStringLiteral("/proc/net/tcp6")}) {
        QFile file(table);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        file.readLine(); // the heading
        while (!file.atEnd()) {
            // After simplified() the fields are the row number, local address, remote address and
            // state.
            const QList<QByteArray> fields = file.readLine().simplified().split(' ');
            if (fields.size() < 4 || fields[3] != "0A") // LISTEN
                continue;
            const QList<QByteArray> local = fields[1].split(':');
            if (local.size() != 2 || local[1].toUInt(nullptr, 16) != port)
                continue;
            const QByteArray hex = local[0];
            if (hex.size() == 8) {
                found << QHostAddress(qFromBigEndian(hex.toUInt(nullptr, 16))).toString();
            } else if (hex.size() == 32) {
                Q_IPV6ADDR address;
                for (int word = 0; word < 4; ++word) {
                    const quint32 w = hex.mid(word * 8, 8).toUInt(nullptr, 16); // one word, in host order
                    // Takes the lowest byte first: the last word of ::1 reads 01000000 and gives
                    // the bytes 0, 0, 0, 1.
                    for (int b = 0; b < 4; ++b)
                        address[word * 4 + b] = static_cast<quint8>(w >> (8 * b));
                }
                found << QHostAddress(address).toString();
            }
        }
    }
    return found;
}

} // namespace remotetest
