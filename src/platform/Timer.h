#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

namespace platform {

// A window timer: Enabled and Interval (milliseconds) as a desktop timer has them, ticking on the
// UI thread between other events. Setting the interval of a running timer starts its period anew.
//
// Ticks are counted, not merely posted: when the event loop wakes late (a repaint, a busy moment),
// the tick handler runs once for every whole interval that has passed, so a 1 ms timer really ticks
// a thousand times a second. A long stall (a modal dialog, a suspended machine) is not made up
// beyond `maxCatchUp` ticks. The handler may disable the timer; no further ticks are delivered then.
class Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(QObject* parent = nullptr);

    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    int Interval() const { return m_interval; }
    void setInterval(int milliseconds);

    static constexpr int maxCatchUp = 50;

signals:
    void Tick();

private:
    void restart();
    void onTimeout();

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_dueNs = 0;   // when the next tick is due, on m_clock
    int m_interval = 0;
    bool m_enabled = false;
};

} // namespace platform
