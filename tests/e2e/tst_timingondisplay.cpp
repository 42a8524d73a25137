// The reading time against the real clock: the program's windows on a real X display, its real
// timers, the run started by a real F6 key from the X server. At several speeds the time left
// read when a forward run starts must predict when the end test stops it, and the elapsed clock
// must follow the wall clock while the text moves and hold while it stands.
// Run on a display: run_on_display.sh path/to/tst_timingondisplay
#include "app/Application.h"
#include "app/frmMain.h"
#include "operator/frmOperator.h"
#include "platform/Settings.h"
#include "platform/Shell.h"
#include "prompt/Display.h"
#include "prompt/PromptTiming.h"
#include "prompt/frmPrompt.h"
#include "state/Preferences.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

namespace {

frmPrompt& thePrompt() { return frmPrompt::instance(); }

QString longScript()
{
    QStringList lines;
    for (int i = 1; i <= 3000; ++i)
        lines << QStringLiteral("Line %1: the presenter reads this sentence as it rolls past the cue.").arg(i);
    lines << QStringLiteral("__END__");
    return lines.join(QLatin1Char('\n'));
}

// A key as the X server delivers it to the window that has the focus.
void pressKey(const QString& key) { QVERIFY(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), key}) == 0); }

} // namespace

class tst_TimingOnDisplay : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_settings;

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs a real X display (run it through run_on_display.sh)");
        platform::settings::setFileForTesting(m_settings.filePath(QStringLiteral("settings.ini")));
        platform::setBeepForTesting([] {});
        prefs::writeOperatorView(true);
        frmMain::instance().Show();
        thePrompt().RichTextBox1().setPlainText(longScript());
        frmMain::instance().ShowPrompt();
        QTRY_VERIFY(thePrompt().form().isActiveWindow());
        QVERIFY(frmOperator::instance().isVisible());
    }

    void timeLeftPredictsTheEnd_data()
    {
        QTest::addColumn<int>("v");
        QTest::addColumn<double>("seconds"); // how long the run is set up to take
        // Speeds whose tick the timer still makes up after a stall of a few hundred milliseconds
        // (it catches up at most 50 ticks): on a busy machine the 1 ms ticks of the fastest speeds
        // fall behind the speed itself, which the scroll benchmark measures, not the prediction.
        QTest::newRow("v 10") << 10 << 6.0;
        QTest::newRow("v 25") << 25 << 6.0;
        QTest::newRow("v 41") << 41 << 6.0;
        QTest::newRow("v 45") << 45 << 6.0;
    }
    void timeLeftPredictsTheEnd()
    {
        QFETCH(int, v);
        QFETCH(double, seconds);
        frmPrompt& p = thePrompt();
        prompt::PromptTiming& timing = prompt::PromptTiming::instance();
        p.Slider().setValue(v);
        const platform::ScrollBarInfo info = p.RichTextBox1().verticalScrollInfo();
        const int bottom = info.nMax - info.nPage + 1;
        const int distance = int(seconds * prompt::pixelsPerSecond(v));
        QVERIFY2(distance < bottom, "the script is too short for this run");
        p.RichTextBox1().setScrollPos(QPoint(0, bottom - distance));
        p.Slider().setFocus();

        // The moments the run starts and stops, taken as they happen.
        QElapsedTimer wall;
        wall.start();
        qint64 startedNs = -1, stoppedNs = -1;
        std::optional<double> predicted;
        const QMetaObject::Connection watch = connect(&p.Timer(), &platform::Timer::EnabledChanged, this, [&](bool on) {
            if (on) {
                startedNs = wall.nsecsElapsed();
                predicted = timing.timing().secondsLeft;
            } else {
                stoppedNs = wall.nsecsElapsed();
            }
        });
        pressKey(QStringLiteral("F6"));
        QTRY_VERIFY_WITH_TIMEOUT(startedNs >= 0, 5000);
        QVERIFY(predicted);
        const double elapsedAtStart = timing.elapsedSeconds();

        // Halfway, the elapsed clock has run as long as the wall clock since the start.
        QTest::qWait(int(*predicted * 500));
        const double wallSoFar = (wall.nsecsElapsed() - startedNs) / 1e9;
        const double elapsedSoFar = timing.elapsedSeconds() - elapsedAtStart;
        QVERIFY2(std::abs(elapsedSoFar - wallSoFar) < 0.05,
                 qPrintable(QStringLiteral("elapsed %1 s after %2 s of scrolling").arg(elapsedSoFar).arg(wallSoFar)));

        QTRY_VERIFY_WITH_TIMEOUT(stoppedNs >= 0, int(*predicted * 3000) + 5000);
        disconnect(watch);
        const double observed = (stoppedNs - startedNs) / 1e9;
        const double off = observed - *predicted;
        qInfo("v %d: predicted %.3f s, the end test stopped the run after %.3f s (%+.2f %%)", v, *predicted, observed,
              100 * off / *predicted);
        QVERIFY2(std::abs(off) <= std::max(0.02 * *predicted, 0.5),
                 qPrintable(QStringLiteral("predicted %1 s, stopped after %2 s").arg(*predicted).arg(observed)));
        QCOMPARE(p.RichTextBox1().scrollPos().y(), bottom);

        // Stopped, the clock holds.
        const double elapsedAtStop = timing.elapsedSeconds();
        QVERIFY2(std::abs(elapsedAtStop - elapsedAtStart - observed) < 0.05,
                 qPrintable(QStringLiteral("elapsed %1 s over a run of %2 s").arg(elapsedAtStop - elapsedAtStart).arg(observed)));
        QTest::qWait(300);
        QCOMPARE(timing.elapsedSeconds(), elapsedAtStop);
    }

    void cleanupTestCase()
    {
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            frmMain::instance().Exit();
    }
};

int main(int argc, char* argv[])
{
    Application app(argc, argv);
    tst_TimingOnDisplay test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_timingondisplay.moc"
