#include "platform/Timer.h"

#include <algorithm>

namespace platform {

Timer::Timer(QObject* parent) : QObject(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Timer::onTimeout);
    m_clock.start();
}

void Timer::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (enabled)
        restart();
    else
        m_timer.stop();
}

void Timer::setInterval(int milliseconds)
{
    m_interval = std::max(0, milliseconds);
    if (m_enabled)
        restart();
}

void Timer::restart()
{
    // A desktop timer with interval 0 never ticks.
    if (m_interval <= 0) {
        m_timer.stop();
        return;
    }
    m_dueNs = m_clock.nsecsElapsed() + qint64(m_interval) * 1'000'000;
    m_timer.start(m_interval);
}

void Timer::onTimeout()
{
    const qint64 period = qint64(m_interval) * 1'000'000;
    const qint64 now = m_clock.nsecsElapsed();
    qint64 due = std::max<qint64>(1, (now - m_dueNs) / period + 1);
    if (due > maxCatchUp) {
        due = maxCatchUp;
        m_dueNs = now + period;
    } else {
        m_dueNs += due * period;
    }
    for (qint64 i = 0; i < due && m_enabled; ++i) {
        const int intervalBefore = m_interval;
        emit Tick();
        // A tick that changed the interval restarted the period; the old count no longer applies.
        if (m_interval != intervalBefore)
            break;
    }
}

} // namespace platform
