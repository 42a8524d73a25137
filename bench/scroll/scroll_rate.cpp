// Measures how fast the real prompt window scrolls at each speed against the rate the speed asks
// for, and the CPU the program spends doing it, beside a peer in the same run: a bare widget of
// the script's size that paints a page of text in the script's font and moves it with
// QWidget::scroll, driven by the same timers at the same steps. The last column is the program's
// CPU over the peer's: what the prompt costs beyond what the toolkit needs to move the view. A third
// set of runs shows the Operator View beside the prompt: it paints the same script once more; the line
// after the table says what it adds at speed 10. The prompt and the peer take turns, a few rounds for
// each speed, and the table shows the medians: the machine's own load comes and goes. Run it on a
// real display (Xvfb will do):
//   xvfb-run -a -s "-screen 0 1280x800x24" build/bench/scroll/bench_scroll_rate [seconds] [speeds] [rounds]
// Under callgrind with --collect-atstart=no only the measured runs are counted, each dumped apart
// ("prompt v=10 mirror=0 view=0", "peer ..."): instruction counts repeat where CPU times do not.
#include "PromptBench.h"
#include "Statistics.h"
#include "app/Application.h"
#include "app/frmMain.h"
#include "operator/frmOperator.h"
#include "platform/Settings.h"
#include "platform/Shell.h"
#include "prompt/Display.h"
#include "prompt/Rig.h"
#include "prompt/SpeedMapping.h"
#include "prompt/frmPrompt.h"
#include "state/AppState.h"
#include "state/Preferences.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#define CALLGRIND_DUMP_STATS_AT(name)
#endif

namespace {

double cpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

using bench::median;
using bench::runEventLoopFor;

// Where a run stood at its first and at its last movement within the measured window, and when.
// The rate between the two is the run's own: counted over the whole window, a run of 20 steps a
// second moves 39 or 40 times in two seconds, as the window happens to fall between two steps.
class Movement {
public:
    void start()
    {
        m_moves = 0;
        m_clock.start();
    }
    void stop() { m_clock.invalidate(); }
    void moved(int position)
    {
        if (!m_clock.isValid())
            return;
        const qint64 now = m_clock.nsecsElapsed();
        if (m_moves++ == 0) {
            m_firstNs = now;
            m_first = position;
        }
        m_lastNs = now;
        m_last = position;
    }
    // Pixels a second from the first movement to the last; `overWindow` when it moved less.
    double rate(double overWindow) const
    {
        if (m_moves < 2 || m_lastNs <= m_firstNs)
            return overWindow;
        return std::abs(m_last - m_first) / ((m_lastNs - m_firstNs) / 1e9);
    }

private:
    QElapsedTimer m_clock;
    int m_moves = 0;
    qint64 m_firstNs = 0;
    qint64 m_lastNs = 0;
    int m_first = 0;
    int m_last = 0;
};

// The peer: text painted line by line, scrolled by the toolkit a step at a time.
class PeerView : public QWidget {
public:
    explicit PeerView(const QFont& font)
    {
        setFont(font);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setWindowFlags(Qt::FramelessWindowHint);
        connect(&m_tick, &platform::Timer::Tick, this, &PeerView::step);
        connect(&m_second, &platform::Timer::Tick, this, &PeerView::step);
        m_second.setInterval(1);
    }
    void run(int interval, int stepPixels, bool secondTimer)
    {
        m_step = stepPixels;
        m_tick.setInterval(interval);
        m_tick.setEnabled(true);
        m_second.setEnabled(secondTimer);
    }
    void stop()
    {
        m_tick.setEnabled(false);
        m_second.setEnabled(false);
    }
    int position() const { return m_position; }
    Movement movement;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), Qt::white);
        const int line = fontMetrics().lineSpacing();
        const int first = std::max(0, (m_position + event->rect().top()) / line);
        const int last = (m_position + event->rect().bottom()) / line;
        for (int i = first; i <= last; ++i)
            painter.drawText(4, i * line - m_position + fontMetrics().ascent(),
                             QStringLiteral("Line %1: the presenter reads this sentence").arg(i + 1));
    }

private:
    void step()
    {
        m_position += m_step;
        scroll(0, -m_step);
        movement.moved(m_position);
    }
    platform::Timer m_tick;
    platform::Timer m_second;
    int m_step = 1;
    int m_position = 1'000'000;
};

// With LECTAVO_BENCH_PAINTS set, each run of the prompt also lists what was painted: the widgets
// and the pixels, which tells a view moved by copying from one painted anew on every step.
class PaintCount : public QObject {
public:
    void start()
    {
        if (qEnvironmentVariableIsSet("LECTAVO_BENCH_PAINTS"))
            qApp->installEventFilter(this);
    }
    void report()
    {
        qApp->removeEventFilter(this);
        for (auto it = m_pixels.cbegin(); it != m_pixels.cend(); ++it)
            std::printf("  painted %-40s %6d times, %12lld px\n", qPrintable(it.key()), m_events.value(it.key()), it.value());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        const auto* widget = static_cast<QWidget*>(watched);
        QString name = QString::fromLatin1(widget->metaObject()->className());
        if (widget->parentWidget())
            name += QStringLiteral(" in ") + QString::fromLatin1(widget->parentWidget()->metaObject()->className());
        qint64 pixels = 0;
        for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
            pixels += qint64(r.width()) * r.height();
        m_pixels[name] += pixels;
        m_events[name] += 1;
        return false;
    }

private:
    QHash<QString, qint64> m_pixels;
    QHash<QString, int> m_events;
};

} // namespace

int main(int argc, char* argv[])
{
    Application app(argc, argv);
    const double seconds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toDouble() : 3.0;
    const bench::PromptOverLongScript shown;
    frmPrompt& prompt = shown.prompt();

    const int range = prompt.RichTextBox1().verticalScrollInfo().nMax;
    // A third argument sets the rounds each speed is measured in, the prompt and the peer in turn.
    const int rounds = argc > 3 ? std::max(1, QString::fromLocal8Bit(argv[3]).toInt()) : 3;
    std::printf("script height %d px, %.1f s per speed and round, %d rounds (medians)\n\n", range, seconds, rounds);
    std::printf("%7s %5s %6s %10s %12s %12s %8s %12s %12s %12s %10s %10s\n", "mirror", "view", "v", "nominal", "achieved",
                "ratio", "target", "CPU %core", "peer %core", "peer ratio", "CPU/peer", "per px");

    // An optional second argument picks speeds, e.g. "10,-10" (both directions otherwise).
    QList<int> speeds = {1, 10, 25, 41, 50, 51, 52, 53};
    QList<int> signs = {1, -1};
    if (argc > 2) {
        speeds.clear();
        signs = {1};
        for (const QString& s : QString::fromLocal8Bit(argv[2]).split(QLatin1Char(',')))
            speeds << s.toInt();
    }
    bool allMet = true;
    // The prompt alone, mirrored and not (the goal: at most 1.5), and with the Operator View, which
    // paints the script a second time in a window of its own.
    double worstRatio[2] = {0, 0};
    QWidget& script = prompt.RichTextBox1();
    PeerView peer(script.font());
    peer.setGeometry(QRect(script.mapToGlobal(QPoint(0, 0)), script.size()));
    double cpuAt10[2] = {-1, -1}; // without and with the Operator View, unmirrored
    // Mirrored runs draw the script through a mirror; they must keep up just the same. The last
    // runs show the Operator View beside the prompt.
    struct Setup {
        bool mirrored;
        bool view;
    };
    for (const Setup setup : {Setup{false, false}, Setup{true, false}, Setup{false, true}}) {
        Module1::SetMirrorText(setup.mirrored);
        frmOperator::instance().setWanted(setup.view);
        runEventLoopFor(200);
        for (int sign : signs) {
            for (int signedSpeed : speeds) {
                const int v = sign * signedSpeed;
                const int speed = std::abs(v);
                const auto setting = prompt::speedSetting(v);
                const double nominal = std::abs(setting->step) * 1000.0 / setting->interval * (setting->secondTimer ? 2 : 1);
                // The machine's own load comes and goes: the prompt and the peer take turns, and
                // each figure is the median of the rounds.
                std::vector<double> achievedRuns, loadRuns, peerLoadRuns, peerAchievedRuns, costRuns, pixelCostRuns;
                for (int round = 0; round < rounds; ++round) {
                    // Start where the run has room: forward runs near the top, reverse runs near
                    // the end; each round goes on from where the last one stopped.
                    if (round == 0)
                        prompt.RichTextBox1().setScrollPos(QPoint(0, v > 0 ? 0 : range));
                    prompt.Slider().setValue(v);
                    runEventLoopFor(100);
                    // Measure the steady run: the first ticks after Start are left out.
                    prompt.cmdScroll_Click();
                    runEventLoopFor(300);
                    const int from = prompt.RichTextBox1().scrollPos().y();
                    PaintCount painted;
                    painted.start();
                    Movement movement;
                    const QMetaObject::Connection watching =
                        QObject::connect(prompt.RichTextBox1().verticalScrollBar(), &QScrollBar::valueChanged,
                                         [&movement](int y) { movement.moved(y); });
                    QElapsedTimer clock;
                    double cpuBefore = cpuSeconds();
                    clock.start();
                    movement.start();
                    CALLGRIND_TOGGLE_COLLECT;
                    runEventLoopFor(int(seconds * 1000));
                    CALLGRIND_TOGGLE_COLLECT;
                    CALLGRIND_DUMP_STATS_AT(
                        qPrintable(QStringLiteral("prompt v=%1 mirror=%2 view=%3").arg(v).arg(setup.mirrored).arg(setup.view)));
                    const int to = prompt.RichTextBox1().scrollPos().y();
                    const double elapsed = clock.nsecsElapsed() / 1e9;
                    const double cpu = cpuSeconds() - cpuBefore;
                    movement.stop();
                    QObject::disconnect(watching);
                    painted.report();
                    if (prompt.Timer().Enabled())
                        prompt.cmdScroll_Click();
                    const double achieved = movement.rate(std::abs(to - from) / elapsed);

                    // The peer, over the prompt where the script stands, at the same rate.
                    peer.show();
                    peer.raise();
                    runEventLoopFor(100);
                    peer.run(setting->interval, setting->step, setting->secondTimer);
                    runEventLoopFor(300);
                    const int peerFrom = peer.position();
                    cpuBefore = cpuSeconds();
                    clock.restart();
                    peer.movement.start();
                    CALLGRIND_TOGGLE_COLLECT;
                    runEventLoopFor(int(seconds * 1000));
                    CALLGRIND_TOGGLE_COLLECT;
                    CALLGRIND_DUMP_STATS_AT(
                        qPrintable(QStringLiteral("peer v=%1 mirror=%2 view=%3").arg(v).arg(setup.mirrored).arg(setup.view)));
                    const double peerElapsed = clock.nsecsElapsed() / 1e9;
                    const double peerCpu = cpuSeconds() - cpuBefore;
                    peer.movement.stop();
                    const double peerAchieved = peer.movement.rate(std::abs(peer.position() - peerFrom) / peerElapsed);
                    peer.stop();
                    peer.hide();
                    runEventLoopFor(100);

                    const double load = 100.0 * cpu / elapsed;
                    const double peerLoad = 100.0 * peerCpu / peerElapsed;
                    achievedRuns.push_back(achieved);
                    loadRuns.push_back(load);
                    peerLoadRuns.push_back(peerLoad);
                    peerAchievedRuns.push_back(peerAchieved);
                    costRuns.push_back(load / std::max(0.01, peerLoad));
                    // Where the peer falls behind its rate it moves fewer pixels: CPU per pixel
                    // moved compares the same work.
                    pixelCostRuns.push_back((cpu / std::max(1.0, achieved * elapsed)) /
                                            (peerCpu / std::max(1.0, peerAchieved * peerElapsed)));
                }
                const double achieved = median(achievedRuns);
                const double ratio = achieved / nominal;
                const double target = speed <= 50 ? 0.98 : 0.95;
                allMet = allMet && ratio >= target;
                const double load = median(loadRuns);
                const double peerLoad = median(peerLoadRuns);
                const double costRatio = median(costRuns);
                const double pixelCostRatio = median(pixelCostRuns);
                const double peerAchieved = median(peerAchievedRuns);
                worstRatio[setup.view] = std::max(worstRatio[setup.view], costRatio);
                if (v == 10 && !setup.mirrored)
                    cpuAt10[setup.view] = load;
                std::printf("%7s %5s %6d %10.1f %12.1f %12.3f %8.2f %12.2f %12.2f %12.3f %10.2f %10.2f\n",
                            setup.mirrored ? "yes" : "no", setup.view ? "yes" : "no", v, nominal, achieved, ratio, target, load,
                            peerLoad, peerAchieved / nominal, costRatio, pixelCostRatio);
                std::fflush(stdout);
            }
        }
    }
    if (cpuAt10[0] >= 0 && cpuAt10[1] >= 0)
        std::printf(
            "\nv 10: CPU %.2f %% of a core without the Operator View, %.2f %% with it: the view adds %.2f %% (goal under 2)\n",
            cpuAt10[0], cpuAt10[1], cpuAt10[1] - cpuAt10[0]);
    std::printf("\nlargest CPU ratio of the prompt to the peer, mirrored and not: %.2f (goal at most 1.5); with the "
                "Operator View beside it: %.2f\n",
                worstRatio[0], worstRatio[1]);
    std::printf("\n%s\n", allMet ? "every speed met its target" : "some speeds missed their target");
    frmMain::instance().Exit();
    return 0;
}
