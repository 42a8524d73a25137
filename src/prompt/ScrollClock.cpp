/*
 * Adds up running time in nanoseconds: finished runs are banked in m_heldNs, and a run in progress
 * is measured from m_startedNs at each reading.
 */
#include "prompt/ScrollClock.h"

#include <QElapsedTimer>

namespace prompt {

ScrollClock::ScrollClock(std::function<qint64()> nowNanoseconds) : m_now(std::move(nowNanoseconds)) {}

qint64 ScrollClock::now() const
{
    if (m_now)
        return m_now();
    static const QElapsedTimer steady = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return steady.nsecsElapsed();
}

void ScrollClock::setRunning(bool running)
{
    // A repeated start must not move m_startedNs, or the time since the real start would be lost.
    if (running == m_running)
        return;
    const qint64 t = now();
    if (running)
        m_startedNs = t;
    else
        m_heldNs += t - m_startedNs;
    m_running = running;
}

void ScrollClock::reset()
{
    m_heldNs = 0;
    m_startedNs = now();
}

double ScrollClock::seconds() const
{
    const qint64 ns = m_heldNs + (m_running ? now() - m_startedNs : 0);
    return ns / 1e9;
}

} // namespace prompt
