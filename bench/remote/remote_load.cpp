// Sixteen WebSocket clients steer the real prompt window ten times a second each while it scrolls:
// are commands lost or reordered, is a client dropped, how long from a command to its confirmed
// effect, and does the scroll keep its rate meanwhile. Two loads: speed actions alone ("speed"), and
// a mix of speed, toolbar and mirror changes on a mirrored prompt with the Operator View beside it
// ("mix"): every toolbar or mirror change lays the script out again. Run it on a real display (Xvfb
// will do):
//   xvfb-run -a -s "-screen 0 1280x800x24" build/bench/remote/bench_remote_load [seconds] [clients] [speed|mix]
#include "PromptBench.h"
#include "app/Application.h"
#include "app/RemoteControl.h"
#include "app/frmMain.h"
#include "operator/frmOperator.h"
#include "platform/Settings.h"
#include "platform/Shell.h"
#include "prompt/Actions.h"
#include "prompt/Display.h"
#include "prompt/Rig.h"
#include "prompt/SpeedMapping.h"
#include "prompt/frmPrompt.h"
#include "remote/RemoteSettings.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWebSocket>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>

namespace {

using bench::runEventLoopFor;

using Clock = std::chrono::steady_clock;

// Both the scroll and every client's command use this value, so the commands exercise the remote
// without asking for another speed, and the nominal rate stays valid under load.
constexpr int speed = 10;

// Binding to port 0 makes the system pick an unused port; the probe closes on return, which
// releases the number for the remote to listen on.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// What the clients saw, gathered on their own thread.
struct Tally {
    std::mutex lock;
    long sent = 0;
    long confirmed = 0;
    long refused = 0;
    long reordered = 0;
    int dropped = 0; // clients the program closed before the end
    QStringList dropReasons;
    std::vector<double> latenciesMs;
};

// The mix a busy show controller and a few phones send: every third action a speed that keeps the
// prompt at its rate, the others toolbar and mirror changes of each kind.
QJsonObject mixedAction(int client, int n, bool mix)
{
    if (!mix)
        return {{"action", "speed"}, {"value", speed}};
    switch ((client + n) % 9) {
    case 0:
        return {{"action", "speed"}, {"value", speed}};
    case 1:
        return {{"action", "toolbar"}};
    case 2:
        return {{"action", "mirror"}, {"on", true}};
    case 3:
        return {{"action", "speed"}, {"delta", 0}};
    case 4:
        return {{"action", "toolbar"}, {"hidden", true}};
    case 5:
        return {{"action", "mirror"}};
    case 6:
        return {{"action", "speed"}, {"value", speed}};
    case 7:
        return {{"action", "toolbar"}, {"hidden", false}};
    default:
        return {{"action", "mirror"}, {"on", false}};
    }
}

// The clients live on a thread of their own, as phones and controllers live on other machines:
// their work does not count against the program's user-interface thread.
class Clients : public QThread {
public:
    Clients(quint16 port, QString token, int count, int seconds, bool mix, Tally& tally)
        : m_port(port), m_token(std::move(token)), m_count(count), m_seconds(seconds), m_mix(mix), m_tally(tally)
    {}

protected:
    void run() override
    {
        struct Peer {
            QWebSocket socket;
            QTimer sender;
            int nextId = 1;
            int lastReplied = 0;
            bool ending = false;
            std::map<int, Clock::time_point> pending;
        };
        std::vector<std::unique_ptr<Peer>> peers;
        QEventLoop loop;
        for (int i = 0; i < m_count; ++i) {
            auto peer = std::make_unique<Peer>();
            Peer* p = peer.get();
            QObject::connect(&p->socket, &QWebSocket::connected, [this, p] {
                p->socket.sendTextMessage(
                    QJsonDocument(QJsonObject{{"type", "hello"}, {"token", m_token}}).toJson(QJsonDocument::Compact));
            });
            QObject::connect(&p->socket, &QWebSocket::textMessageReceived, [this, p](const QString& text) {
                const QJsonObject m = QJsonDocument::fromJson(text.toUtf8()).object();
                const QString type = m[QLatin1String("type")].toString();
                if (type == QLatin1String("state")) {
                    if (!p->sender.isActive())
                        p->sender.start(100); // paired: ten actions a second
                    return;
                }
                const int id = m[QLatin1String("id")].toInt();
                const auto at = p->pending.find(id);
                if (at == p->pending.end())
                    return;
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - at->second).count();
                p->pending.erase(at);
                std::lock_guard guard(m_tally.lock);
                if (type == QLatin1String("ok"))
                    ++m_tally.confirmed;
                else
                    ++m_tally.refused;
                if (id <= p->lastReplied)
                    ++m_tally.reordered;
                p->lastReplied = id;
                m_tally.latenciesMs.push_back(ms);
            });
            QObject::connect(&p->socket, &QWebSocket::disconnected, [this, p] {
                if (p->ending)
                    return;
                std::lock_guard guard(m_tally.lock);
                ++m_tally.dropped;
                m_tally.dropReasons << p->socket.closeReason();
            });
            QObject::connect(&p->sender, &QTimer::timeout, [this, p, i] {
                const int id = p->nextId++;
                p->pending[id] = Clock::now();
                QJsonObject message = mixedAction(i, id, m_mix);
                message.insert(QStringLiteral("type"), QStringLiteral("action"));
                message.insert(QStringLiteral("id"), id);
                p->socket.sendTextMessage(QJsonDocument(message).toJson(QJsonDocument::Compact));
                std::lock_guard guard(m_tally.lock);
                ++m_tally.sent;
            });
            p->socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(m_port)));
            peers.push_back(std::move(peer));
        }
        QTimer::singleShot(m_seconds * 1000, &loop, [&] {
            for (auto& p : peers)
                p->sender.stop();
            // The last replies have a second to come in.
            QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        });
        loop.exec();
        for (auto& p : peers) {
            p->ending = true;
            p->socket.close();
        }
    }

private:
    quint16 m_port;
    QString m_token;
    int m_count;
    int m_seconds;
    bool m_mix;
    Tally& m_tally;
};

// Takes a copy, so sorting leaves the caller's order alone. p is a fraction from 0 to 1 and the
// nearest rank is picked without interpolation: with four values and 0.5, 0.5 * 3 + 0.5 gives
// index 2, the third smallest. No values give 0.
double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto index = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[index];
}

// The longest the user-interface thread went without running a 5 ms timer: how long the prompt stood.
class StallWatch {
public:
    StallWatch()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longestMs = std::max(m_longestMs, m_since.nsecsElapsed() / 1e6);
            m_since.start();
        });
    }
    void start()
    {
        m_longestMs = 0;
        m_since.start();
        m_timer.start(5);
    }
    double stop()
    {
        m_timer.stop();
        return m_longestMs;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_since;
    double m_longestMs = 0;
};

} // namespace

int main(int argc, char* argv[])
{
    Application app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 60;
    const int clients = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 16;
    const bool mix = argc > 3 && QString::fromLocal8Bit(argv[3]) == QLatin1String("mix");
    const bench::PromptOverLongScript shown;
    frmPrompt& prompt = shown.prompt();
    if (mix) {
        // Each change then lays out the mirrored script, and the Operator View paints it again.
        Module1::SetMirrorText(true);
        frmOperator::instance().setWanted(true);
        runEventLoopFor(300);
    }

    const quint16 port = freePort();
    remote::writeRemotePort(port);
    RemoteControl::instance().setEnabled(true);
    if (!RemoteControl::instance().listening()) {
        std::printf("the remote did not start: %s\n", qPrintable(RemoteControl::instance().problem()));
        return 1;
    }
    const QString token = remote::pairingToken();
    long effects = 0;
    QObject::connect(
        &prompt::Actions::instance(), &prompt::Actions::Invoked,
        [&effects](const QString&, prompt::ActionSource source) { effects += source == prompt::ActionSource::Remote ? 1 : 0; });

    std::printf("%d clients x 10 actions/s for %d s on 127.0.0.1:%u, prompt scrolling at v = %d\n", clients, seconds, port,
                speed);
    std::printf("load: %s\n\n",
                mix ? "speed, toolbar (toggle, hidden true/false) and mirror (toggle, on true/false) changes, mirrored, "
                      "Operator View shown"
                    : "speed actions");
    const double quietRatio = bench::scrollRatio(prompt, speed, std::min(seconds, 10));
    Tally tally;
    Clients load(port, token, clients, seconds, mix, tally);
    StallWatch stalls;
    const double loadedRatio = bench::scrollRatio(prompt, speed, seconds, [&] {
        load.start();
        stalls.start();
    });
    const double longestStallMs = stalls.stop();
    load.wait();
    runEventLoopFor(200);

    const long expected = long(clients) * seconds * 10;
    std::printf("commands sent          %ld (nominal %ld)\n", tally.sent, expected);
    std::printf("confirmed              %ld\n", tally.confirmed);
    std::printf("refused                %ld\n", tally.refused);
    std::printf("lost (no reply)        %ld\n", tally.sent - tally.confirmed - tally.refused);
    std::printf("clients dropped        %d%s%s\n", tally.dropped, tally.dropReasons.isEmpty() ? "" : ": ",
                qPrintable(tally.dropReasons.join(QStringLiteral(", "))));
    std::printf("effects on the prompt  %ld%s\n", effects,
                mix ? " (toolbar and mirror changes merged, the last one winning)" : "");
    std::printf("reordered replies      %ld\n", tally.reordered);
    std::printf("command -> reply ms    median %.2f  p99 %.2f  max %.2f (sent until the reply, which follows the effect or, "
                "for a merged change, its acceptance)\n",
                percentile(tally.latenciesMs, 0.5), percentile(tally.latenciesMs, 0.99), percentile(tally.latenciesMs, 1.0));
    std::printf("longest stall          %.1f ms of the user-interface thread under load\n", longestStallMs);
    std::printf("scroll achieved/nominal: %.3f under load, %.3f quiet (peer run before)\n", loadedRatio, quietRatio);
    const bool allEffects = mix ? effects <= tally.confirmed : effects == tally.confirmed;
    const bool met = tally.sent == tally.confirmed && allEffects && tally.reordered == 0 && tally.dropped == 0 &&
                     percentile(tally.latenciesMs, 0.5) < 20 && loadedRatio >= 0.98;
    std::printf("\n%s\n", met ? "every goal met" : "some goals missed");
    frmMain::instance().Exit();
    return 0;
}
