#pragma once

// What the benchmarks that drive the real prompt window share.
#include "app/frmMain.h"
#include "platform/Settings.h"
#include "platform/Shell.h"
#include "prompt/Display.h"
#include "prompt/frmPrompt.h"

#include "prompt/SpeedMapping.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <functional>

namespace bench {

// Lets the program run, timers and sockets included, for this long.
inline void runEventLoopFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Scrolls the prompt at `speed` for `seconds` and returns the achieved rate over the nominal one;
// `during` runs once the run has settled, before the measured stretch.
inline double scrollRatio(frmPrompt& prompt, int speed, int seconds, const std::function<void()>& during = {})
{
    const auto setting = prompt::speedSetting(speed);
    const double nominal = std::abs(setting->step) * 1000.0 / setting->interval * (setting->secondTimer ? 2 : 1);
    prompt.RichTextBox1().setScrollPos(QPoint(0, 0));
    prompt.Slider().setValue(speed);
    prompt.cmdScroll_Click();
    runEventLoopFor(300);
    if (during)
        during();
    const int from = prompt.RichTextBox1().scrollPos().y();
    QElapsedTimer clock;
    clock.start();
    runEventLoopFor(seconds * 1000);
    const int to = prompt.RichTextBox1().scrollPos().y();
    const double elapsed = clock.nsecsElapsed() / 1e9;
    if (prompt.Timer().Enabled())
        prompt.cmdScroll_Click();
    return (to - from) / elapsed / nominal;
}

// A script far longer than any run of a benchmark scrolls through, with its end mark.
inline QString longScript()
{
    QStringList lines;
    for (int i = 1; i <= 6000; ++i)
        lines << QStringLiteral("Line %1: the presenter reads this sentence as it rolls past the cue.").arg(i);
    lines << QStringLiteral("__END__");
    return lines.join(QLatin1Char('\n'));
}

// The program as the benchmarks measure it: settings in a scratch file of its own, the main window
// up, and the prompt shown over the long script with its toolbar hidden, settled.
class PromptOverLongScript {
public:
    PromptOverLongScript()
    {
        platform::settings::setFileForTesting(m_settingsDir.filePath(QStringLiteral("bench.ini")));
        platform::setBeepForTesting([] {});
        frmMain::instance().Show();
        frmPrompt::instance().RichTextBox1().setPlainText(longScript());
        frmMain::instance().ShowPrompt();
        Module1::SetToolbarHidden(true);
        runEventLoopFor(500);
    }

    frmPrompt& prompt() const { return frmPrompt::instance(); }

private:
    QTemporaryDir m_settingsDir;
};

} // namespace bench
