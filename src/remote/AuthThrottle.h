#pragma once

#include <QHash>
#include <QHostAddress>
#include <QString>
#include <optional>

namespace remote {

// Slows down guessing without ever shutting the door on the right token: the right token is
// answered at once, whatever came before it; a wrong one is answered late. A few wrong tokens
// from one source (an IPv4 address, or an IPv6 /64, which one machine may own whole) are
// answered at once, then one a second; from all sources together a few more, then two a second,
// so that many addresses guess no faster than one. Late answers wait in a bounded number; a wrong
// token beyond that bound, or one that would wait too long, is not answered at all (its
// connection is closed).
class AuthThrottle {
public:
    static constexpr int freePerSource = 5;
    static constexpr qint64 sourceIntervalMs = 1000;
    static constexpr int freeOverall = 10;
    static constexpr qint64 overallIntervalMs = 500;
    static constexpr int waitingPerSource = 4;
    static constexpr int waitingOverall = 32;
    static constexpr qint64 longestWaitMs = 8000;

    // The source a throttle and the connection limits count by.
    static QString sourceOf(const QHostAddress& address);

    // A wrong token came from this address at `nowMs`: when its answer may go out (`nowMs` or
    // later), or nothing when it is not to be answered. An answer later than `nowMs` counts as
    // waiting until `released` is called for it.
    std::optional<qint64> failed(const QHostAddress& address, qint64 nowMs);
    // A late answer went out, or its connection went away before.
    void released(const QHostAddress& address);
    // Sources whose pace is back to normal and that have nothing waiting are forgotten.
    void forgetOld(qint64 nowMs);

    int waiting() const { return m_waitingOverall; }
    qsizetype sourcesRemembered() const { return m_sources.size(); }

private:
    // Each pace is a schedule: `nextMs` is when the answer after the free ones may go out; the free
    // answers are those that fall within `free - 1` intervals before it.
    struct Pace {
        qint64 nextMs = 0;
        int waiting = 0;
    };
    static qint64 answerTime(const Pace& pace, qint64 nowMs, int free, qint64 intervalMs);
    static void advance(Pace& pace, qint64 nowMs, qint64 intervalMs);

    QHash<QString, Pace> m_sources;
    Pace m_overall;
    int m_waitingOverall = 0;
};

} // namespace remote
