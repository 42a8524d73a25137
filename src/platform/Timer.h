#pragma once

#include <QObject>
#include <functional>

class QTimer;

namespace platform {

// A window timer: an Enabled switch and an Interval in milliseconds, ticking on the
// UI thread between other events. An interval of 0 never ticks. Setting the interval of a running
// timer, or enabling a stopped one, starts its period anew.
//
// Ticks are counted, not merely posted: when the event loop wakes late (a repaint, a busy moment),
// the tick handler runs once for every whole interval that has passed, so a 1 ms timer really ticks
// a thousand times a second. A long stall (a modal dialog, a suspended machine) is not made up
// beyond `maxCatchUp` ticks. A handler that stops the timer, restarts it or changes its interval
// ends the catching up: the ticks still owed belonged to the old schedule.
class Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(QObject* parent = nullptr);

    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    int Interval() const { return m_interval; }
    void setInterval(int milliseconds);

    static constexpr int maxCatchUp = 50;

    // Test seam: the clock ticks are counted against, in nanoseconds. The real wake-ups still come
    // from the system's timer; an empty function returns to the steady clock.
    static void setClockForTesting(std::function<qint64()> nowNanoseconds);

signals:
    void Tick();
    // The timer was switched on or off (not a change of interval).
    void EnabledChanged(bool enabled);

private:
    void restart();
    void onTimeout();

    QTimer* m_timer;
    qint64 m_dueNs = 0;     // when the next tick is due
    quint64 m_schedule = 0; // changes whenever the period starts anew or the timer stops
    int m_interval = 0;
    bool m_enabled = false;
};

} // namespace platform
