#include "platform/Timer.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using platform::Timer;

namespace {

constexpr qint64 ms = 1'000'000;

// The time the timer counts its ticks against; the system timer still wakes it up for real.
qint64 fakeNow = 0;

QTimer* wakeUps(Timer& timer) { return timer.findChild<QTimer*>(); }

// Lets the system timer wake the timer `count` more times, the clock standing still.
bool letWake(Timer& timer, int count)
{
    QSignalSpy wakes(wakeUps(timer), &QTimer::timeout);
    while (wakes.count() < count) {
        if (!wakes.wait(1000))
            return false;
    }
    return true;
}

} // namespace

class tst_Timer : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        fakeNow = 1000 * ms;
        Timer::setClockForTesting([] { return fakeNow; });
    }
    void cleanup() { Timer::setClockForTesting({}); }

    void enabledAndInterval()
    {
        Timer timer;
        QVERIFY(!timer.Enabled());
        QCOMPARE(timer.Interval(), 0);
        // Enabled with interval 0: enabled, and silent.
        timer.setEnabled(true);
        QVERIFY(timer.Enabled());
        QVERIFY(!wakeUps(timer)->isActive());
        timer.setInterval(10);
        QVERIFY(wakeUps(timer)->isActive());
        QCOMPARE(wakeUps(timer)->interval(), 10);
        timer.setInterval(-5);
        QCOMPARE(timer.Interval(), 0);
        QVERIFY(!wakeUps(timer)->isActive());
        timer.setInterval(20);
        timer.setEnabled(false);
        QVERIFY(!timer.Enabled());
        QVERIFY(!wakeUps(timer)->isActive());
        // Setting the interval of a stopped timer does not start it.
        timer.setInterval(30);
        QVERIFY(!wakeUps(timer)->isActive());
        QCOMPARE(timer.Interval(), 30);
    }

    void ticksOncePerIntervalWhenOnTime()
    {
        Timer timer;
        QSignalSpy ticks(&timer, &Timer::Tick);
        timer.setInterval(10);
        timer.setEnabled(true);
        // Woken before anything is due: nothing.
        QVERIFY(letWake(timer, 2));
        QCOMPARE(ticks.count(), 0);
        fakeNow += 10 * ms;
        QVERIFY(letWake(timer, 1));
        QCOMPARE(ticks.count(), 1);
        // Woken a little early (the system timer's granularity) still counts as the tick.
        fakeNow += 9 * ms;
        QVERIFY(letWake(timer, 1));
        QCOMPARE(ticks.count(), 2);
        QVERIFY(letWake(timer, 2));
        QCOMPARE(ticks.count(), 2);
    }

    void lateWakeUpCatchesUp_data()
    {
        QTest::addColumn<qint64>("late");
        QTest::addColumn<int>("ticks");
        QTest::newRow("one interval") << 10 * ms << 1;
        QTest::newRow("three and a bit intervals") << 32 * ms << 3;
        QTest::newRow("a little over one interval") << 14 * ms << 1;
        QTest::newRow("a long stall is bounded") << 10'000 * ms << Timer::maxCatchUp;
    }
    void lateWakeUpCatchesUp()
    {
        QFETCH(qint64, late);
        QFETCH(int, ticks);
        Timer timer;
        QSignalSpy spy(&timer, &Timer::Tick);
        timer.setInterval(10);
        timer.setEnabled(true);
        fakeNow += late;
        QVERIFY(letWake(timer, 1));
        QCOMPARE(spy.count(), ticks);
        // The ticks made up belong to the time that passed: none more until the clock moves on.
        QVERIFY(letWake(timer, 2));
        QCOMPARE(spy.count(), ticks);
        fakeNow += 10 * ms;
        QVERIFY(letWake(timer, 1));
        QCOMPARE(spy.count(), ticks + 1);
    }

    void handlerThatStopsTheTimerEndsTheCatchingUp_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("disables it") << QStringLiteral("disable");
        QTest::newRow("changes its interval") << QStringLiteral("interval");
        QTest::newRow("sets the same interval again") << QStringLiteral("same interval");
        QTest::newRow("disables and enables it") << QStringLiteral("restart");
    }
    void handlerThatStopsTheTimerEndsTheCatchingUp()
    {
        QFETCH(QString, action);
        Timer timer;
        int ticks = 0;
        connect(&timer, &Timer::Tick, this, [&] {
            if (++ticks != 2)
                return;
            if (action == QLatin1String("disable")) {
                timer.setEnabled(false);
            } else if (action == QLatin1String("interval")) {
                timer.setInterval(20);
            } else if (action == QLatin1String("same interval")) {
                timer.setInterval(10);
            } else {
                timer.setEnabled(false);
                timer.setEnabled(true);
            }
        });
        timer.setInterval(10);
        timer.setEnabled(true);
        fakeNow += 55 * ms; // five ticks owed
        QVERIFY(letWake(timer, 1));
        QCOMPARE(ticks, 2);
        if (!timer.Enabled())
            return;
        // A new period started with the handler's change: its first tick is a full period away.
        QVERIFY(letWake(timer, 2));
        QCOMPARE(ticks, 2);
        fakeNow += qint64(timer.Interval()) * ms;
        QVERIFY(letWake(timer, 1));
        QCOMPARE(ticks, 3);
    }

    void handlerMayDeleteTheTimer()
    {
        auto* timer = new Timer;
        QPointer<Timer> alive(timer);
        QTimer* wakes = wakeUps(*timer);
        int ticks = 0;
        connect(timer, &Timer::Tick, this, [&] {
            ++ticks;
            delete timer;
        });
        timer->setInterval(10);
        timer->setEnabled(true);
        fakeNow += 50 * ms;
        QSignalSpy destroyed(wakes, &QObject::destroyed);
        QVERIFY(destroyed.wait(1000));
        QVERIFY(alive.isNull());
        QCOMPARE(ticks, 1);
    }
};

QTEST_MAIN(tst_Timer)
#include "tst_timer.moc"
