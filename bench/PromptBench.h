#pragma once

// What the benchmarks that drive the real prompt window share.
#include "app/frmMain.h"
#include "platform/Settings.h"
#include "platform/Shell.h"
#include "prompt/Display.h"
#include "prompt/frmPrompt.h"

#include <QEventLoop>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

namespace bench {

// Lets the program run, timers and sockets included, for this long.
inline void runEventLoopFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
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
