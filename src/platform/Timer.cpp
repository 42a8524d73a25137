/*
 * Turns the wake-ups of a QTimer into counted ticks. restart() sets the due time and starts the
 * QTimer; onTimeout() compares the clock with the due time and emits one Tick per period passed.
 * Each restart or stop changes m_schedule, which tells a running catch-up loop that its ticks are
 * out of date.
 */
#include "platform/Timer.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <algorithm>

namespace platform {

namespace {

std::function<qint64()>& testClock()
{
    static std::function<qint64()> clock;
    return clock;
}

qint64 nowNs()
{
    if (testClock())
        return testClock()();
    // Started by the first call; only differences between readings matter.
    static const QElapsedTimer steady = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return steady.nsecsElapsed();
}

} // namespace

void Timer::setClockForTesting(std::function<qint64()> nowNanoseconds) { testClock() = std::move(nowNanoseconds); }

Timer::Timer(QObject* parent) : QObject(parent), m_timer(new QTimer(this))
{
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &Timer::onTimeout);
}

void Timer::setEnabled(bool enabled)
{
    // Enabling a timer that already runs does not start its period anew.
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (enabled) {
        restart();
    } else {
        ++m_schedule;
        m_timer->stop();
    }
    emit EnabledChanged(enabled);
}

void Timer::setInterval(int milliseconds)
{
    m_interval = std::max(0, milliseconds);
    if (m_enabled)
        restart();
}

void Timer::restart()
{
    ++m_schedule;
    if (m_interval <= 0) {
        m_timer->stop();
        return;
    }
    m_dueNs = nowNs() + qint64(m_interval) * 1'000'000;
    m_timer->start(m_interval);
}

void Timer::onTimeout()
{
    if (!m_enabled || m_interval <= 0)
        return;
    const qint64 period = qint64(m_interval) * 1'000'000;
    const qint64 now = nowNs();
    // The system timer may wake a little before the tick is due; far earlier is not a tick at all.
    if (now < m_dueNs - period / 2)
        return;
    // With a 10 ms interval, due at 100 ms and woken at 125 ms, 25 / 10 + 1 gives 3 ticks, and the
    // next is due at 130 ms.
    qint64 owed = now < m_dueNs ? 1 : (now - m_dueNs) / period + 1;
    if (owed > maxCatchUp) {
        owed = maxCatchUp;
        // The rest of the backlog is dropped and the next tick is due a full period from now.
        m_dueNs = now + period;
    } else {
        m_dueNs += owed * period;
    }
    // The due time is already moved on, so a handler that restarts the timer sets a new one that
    // nothing here overwrites.
    const quint64 schedule = m_schedule;
    const QPointer<Timer> alive(this);
    for (qint64 i = 0; i < owed; ++i) {
        emit Tick();
        // A handler may delete the timer, so `alive` must be tested before the member is read.
        if (!alive || m_schedule != schedule)
            return;
    }
}

} // namespace platform
