#pragma once

// What the benchmarks that drive the real prompt window share.
#include <QEventLoop>
#include <QString>
#include <QStringList>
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

} // namespace bench
