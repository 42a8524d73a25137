#pragma once

#include <QtGlobal>
#include <functional>

namespace prompt {

// Scrolling time: a stopwatch that runs while the prompt's text moves and holds while it stands.
class ScrollClock {
public:
    // `nowNanoseconds` reads a steady clock; empty, the system's steady clock.
    explicit ScrollClock(std::function<qint64()> nowNanoseconds = {});

    void setRunning(bool running);
    bool running() const { return m_running; }
    // Back to zero; a running clock goes on counting from now.
    void reset();
    double seconds() const;

private:
    qint64 now() const;

    std::function<qint64()> m_now;
    qint64 m_heldNs = 0;    // counted up to the last start or stop
    qint64 m_startedNs = 0; // when the clock last started running
    bool m_running = false;
};

} // namespace prompt
