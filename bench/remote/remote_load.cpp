// Sixteen WebSocket clients steer the real prompt window ten times a second each while it scrolls:
// are commands lost or reordered, how long from a command to its confirmed effect, and does the
// scroll keep its rate meanwhile. Run it on a real display (Xvfb will do):
//   xvfb-run -a -s "-screen 0 1280x800x24" build/bench/remote/bench_remote_load [seconds] [clients]
#include "PromptBench.h"
#include "app/Application.h"
#include "app/RemoteControl.h"
#include "app/frmMain.h"
#include "platform/Settings.h"
#include "platform/Shell.h"
#include "prompt/Actions.h"
#include "prompt/Display.h"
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
    // Guards the figures below while the client thread runs; main reads them without it, but only
    // after wait() has joined that thread.
    std::mutex lock;
    long sent = 0;
    long confirmed = 0;
    long refused = 0;
    long reordered = 0;
    std::vector<double> latenciesMs;
};

// The clients live on a thread of their own, as phones and controllers live on other machines:
// their work does not count against the program's user-interface thread.
class Clients : public QThread {
public:
    // The tally is held by reference, so it must outlive the thread; the caller declares it first.
    Clients(quint16 port, QString token, int count, int seconds, Tally& tally)
        : m_port(port), m_token(std::move(token)), m_count(count), m_seconds(seconds), m_tally(tally)
    {
    }

protected:
    // Sockets, timers and loop are created here rather than in the constructor, because Qt objects
    // belong to the thread that creates them and their signals must be delivered by this loop.
    void run() override
    {
        struct Peer {
            QWebSocket socket;
            QTimer sender;
            int nextId = 1;
            int lastReplied = 0;
            // Send time of each command still unanswered, by id. A reply removes its entry, so a
            // second reply to the same id is ignored.
            std::map<int, Clock::time_point> pending;
        };
        // The lambdas keep raw Peer pointers; holding each peer by unique_ptr keeps its address
        // fixed while the vector grows.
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
                    // Further state messages can arrive while sending; starting an active timer
                    // again would restart its interval and delay the next command.
                    if (!p->sender.isActive())
                        p->sender.start(100); // paired: ten actions a second
                    return;
                }
                // A message without a numeric id yields 0, which never matches because ids begin
                // at 1, so it is dropped before any figure changes.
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
                // Ids rise by one per connection, so a reply not above the previous one came late:
                // replies 1, 3, 2, 4 count one reordering, at 2.
                if (id <= p->lastReplied)
                    ++m_tally.reordered;
                p->lastReplied = id;
                m_tally.latenciesMs.push_back(ms);
            });
            QObject::connect(&p->sender, &QTimer::timeout, [this, p] {
                const int id = p->nextId++;
                // The clock is read before the message is built and sent, so the latency covers
                // serialising, both trips and the handling between them.
                p->pending[id] = Clock::now();
                p->socket.sendTextMessage(QJsonDocument(QJsonObject{{"type", "action"}, {"action", "speed"}, {"value", speed}, {"id", id}})
                                              .toJson(QJsonDocument::Compact));
                std::lock_guard guard(m_tally.lock);
                ++m_tally.sent;
            });
            p->socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(m_port)));
            peers.push_back(std::move(peer));
        }
        // The time counts from here, before the sockets have connected, so connecting and pairing
        // eat into it and the number sent can fall somewhat below the nominal count.
        QTimer::singleShot(m_seconds * 1000, &loop, [&] {
            for (auto& p : peers)
                p->sender.stop();
            // The last replies have a second to come in.
            QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        });
        loop.exec();
        for (auto& p : peers)
            p->socket.close();
    }

private:
    quint16 m_port;
    QString m_token;
    int m_count;
    int m_seconds;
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

// Scrolls at `speed` for `seconds` and returns the achieved/nominal rate; `during` runs meanwhile.
double scrollRatio(frmPrompt& prompt, int seconds, const std::function<void()>& during = {})
{
    const auto setting = prompt::speedSetting(speed);
    // Pixels per second: a step of 2 every 20 ms would give 100, or 200 when the second timer
    // steps as well.
    const double nominal = std::abs(setting->step) * 1000.0 / setting->interval * (setting->secondTimer ? 2 : 1);
    prompt.RichTextBox1().setScrollPos(QPoint(0, 0));
    prompt.Slider().setValue(speed);
    prompt.cmdScroll_Click();
    // The first 300 ms, and the start of `during`, stay outside the measured distance, which
    // begins at the position read below.
    runEventLoopFor(300);
    if (during)
        during();
    const int from = prompt.RichTextBox1().scrollPos().y();
    QElapsedTimer clock;
    clock.start();
    runEventLoopFor(seconds * 1000);
    const int to = prompt.RichTextBox1().scrollPos().y();
    const double elapsed = clock.nsecsElapsed() / 1e9;
    // The same click starts and stops the scroll, so it is sent only while the timer runs;
    // otherwise it would set the prompt moving again.
    if (prompt.Timer().Enabled())
        prompt.cmdScroll_Click();
    return (to - from) / elapsed / nominal;
}

} // namespace

int main(int argc, char* argv[])
{
    Application app(argc, argv);
    // Text that is not a number converts to 0 and is raised to 1, here and for the client count.
    const int seconds = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 60;
    const int clients = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 16;
    const bench::PromptOverLongScript shown;
    frmPrompt& prompt = shown.prompt();

    const quint16 port = freePort();
    // The port must be stored before the remote is enabled, so that it comes up on the one the
    // clients are given.
    remote::writeRemotePort(port);
    RemoteControl::instance().setEnabled(true);
    if (!RemoteControl::instance().listening()) {
        std::printf("the remote did not start: %s\n", qPrintable(RemoteControl::instance().problem()));
        return 1;
    }
    const QString token = remote::pairingToken();
    // Counted on the program's side, independently of the replies, so that a confirmation without
    // an effect shows up as a difference between the two.
    long effects = 0;
    QObject::connect(&prompt::Actions::instance(), &prompt::Actions::Invoked, [&effects](const QString&, prompt::ActionSource source) {
        effects += source == prompt::ActionSource::Remote ? 1 : 0;
    });

    std::printf("%d clients x 10 actions/s for %d s on 127.0.0.1:%u, prompt scrolling at v = %d\n\n", clients, seconds, port, speed);
    // The baseline runs before any client exists and is capped at ten seconds, however long the
    // loaded run is.
    const double quietRatio = scrollRatio(prompt, std::min(seconds, 10));
    Tally tally;
    Clients load(port, token, clients, seconds, tally);
    // start() returns at once, so this thread goes on to scroll and serve the remote while the
    // clients send from theirs.
    const double loadedRatio = scrollRatio(prompt, seconds, [&] { load.start(); });
    load.wait();
    runEventLoopFor(200);

    // With the defaults, 16 * 60 * 10 = 9600.
    const long expected = long(clients) * seconds * 10;
    std::printf("commands sent          %ld (nominal %ld)\n", tally.sent, expected);
    std::printf("confirmed              %ld\n", tally.confirmed);
    std::printf("refused                %ld\n", tally.refused);
    std::printf("lost (no reply)        %ld\n", tally.sent - tally.confirmed - tally.refused);
    std::printf("effects on the prompt  %ld\n", effects);
    std::printf("reordered replies      %ld\n", tally.reordered);
    std::printf("command -> effect ms   median %.2f  p99 %.2f  max %.2f (sent until the reply that follows the effect)\n",
                percentile(tally.latenciesMs, 0.5), percentile(tally.latenciesMs, 0.99), percentile(tally.latenciesMs, 1.0));
    std::printf("scroll achieved/nominal: %.3f under load, %.3f quiet (peer run before)\n", loadedRatio, quietRatio);
    // Equality of sent and confirmed rules out both lost and refused commands. The quiet ratio is
    // printed for comparison but not judged, and a missed goal changes only the text, not the exit
    // code.
    const bool met = tally.sent == tally.confirmed && effects == tally.confirmed && tally.reordered == 0 &&
                     percentile(tally.latenciesMs, 0.5) < 20 && loadedRatio >= 0.98;
    std::printf("\n%s\n", met ? "every goal met" : "some goals missed");
    frmMain::instance().Exit();
    return 0;
}
