// Measures how fast the real prompt window scrolls at each speed against the rate the speed asks
// for, and the CPU the program spends doing it. Run it on a real display (Xvfb will do):
//   xvfb-run -a -s "-screen 0 1280x800x24" build/bench/scroll/bench_scroll_rate [seconds]
#include "PromptBench.h"
#include "app/Application.h"
#include "app/frmMain.h"
#include "platform/Settings.h"
#include "platform/Shell.h"
#include "state/AppState.h"
#include "state/Preferences.h"
#include "prompt/Display.h"
#include "prompt/Rig.h"
#include "prompt/SpeedMapping.h"
#include "prompt/frmPrompt.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <ctime>

namespace {

using bench::longScript;
using bench::runEventLoopFor;

double cpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

} // namespace

int main(int argc, char* argv[])
{
    Application app(argc, argv);
    const double seconds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toDouble() : 3.0;
    QTemporaryDir settingsDir;
    platform::settings::setFileForTesting(settingsDir.filePath(QStringLiteral("bench.ini")));
    platform::setBeepForTesting([] {});

    frmMain::instance().Show();
    frmPrompt& prompt = frmPrompt::instance();
    prompt.RichTextBox1().setPlainText(longScript());
    frmMain::instance().ShowPrompt();
    Module1::SetToolbarHidden(true);
    runEventLoopFor(500);

    const int range = prompt.RichTextBox1().verticalScrollInfo().nMax;
    std::printf("script height %d px, %.1f s per speed\n\n", range, seconds);
    std::printf("%7s %6s %10s %12s %12s %8s %12s\n", "mirror", "v", "nominal", "achieved", "ratio", "target", "CPU %core");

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
    // Mirrored runs draw the script through a mirror; they must keep up just the same.
    for (bool mirrored : {false, true}) {
        Module1::SetMirrorText(mirrored);
        runEventLoopFor(200);
        for (int sign : signs) {
            for (int signedSpeed : speeds) {
                const int v = sign * signedSpeed;
                const int speed = std::abs(v);
                const auto setting = prompt::speedSetting(v);
                const double nominal = std::abs(setting->step) * 1000.0 / setting->interval * (setting->secondTimer ? 2 : 1);
                // Start where the run has room: forward runs near the top, reverse runs near the end.
                const int startAt = v > 0 ? 0 : range;
                prompt.RichTextBox1().setScrollPos(QPoint(0, startAt));
                prompt.Slider().setValue(v);
                runEventLoopFor(100);
                // Measure the steady run: the first ticks after Start are left out.
                prompt.cmdScroll_Click();
                runEventLoopFor(300);
                const int from = prompt.RichTextBox1().scrollPos().y();
                QElapsedTimer clock;
                const double cpuBefore = cpuSeconds();
                clock.start();
                runEventLoopFor(int(seconds * 1000));
                const int to = prompt.RichTextBox1().scrollPos().y();
                const double elapsed = clock.nsecsElapsed() / 1e9;
                const double cpu = cpuSeconds() - cpuBefore;
                if (prompt.Timer().Enabled())
                    prompt.cmdScroll_Click();
                const double achieved = std::abs(to - from) / elapsed;
                const double ratio = achieved / nominal;
                const double target = speed <= 50 ? 0.98 : 0.95;
                allMet = allMet && ratio >= target;
                std::printf("%7s %6d %10.1f %12.1f %12.3f %8.2f %12.2f\n", mirrored ? "yes" : "no", v, nominal, achieved, ratio,
                            target, 100.0 * cpu / elapsed);
                std::fflush(stdout);
            }
        }
    }
    std::printf("\n%s\n", allMet ? "every speed met its target" : "some speeds missed their target");
    frmMain::instance().Exit();
    return 0;
}
