#include "remote/AuthThrottle.h"

#include <algorithm>

namespace remote {

QString AuthThrottle::sourceOf(const QHostAddress& address)
{
    // IPv4 peers may show up as IPv4-mapped IPv6 addresses; one address, one source.
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    if (isV4)
        return QHostAddress(v4).toString();
    // One machine on an IPv6 network may use any address of its /64.
    Q_IPV6ADDR bytes = address.toIPv6Address();
    for (int i = 8; i < 16; ++i)
        bytes[i] = 0;
    return QHostAddress(bytes).toString() + QLatin1String("/64");
}

qint64 AuthThrottle::answerTime(const Pace& pace, qint64 nowMs, int free, qint64 intervalMs)
{
    return std::max(nowMs, pace.nextMs - (free - 1) * intervalMs);
}

void AuthThrottle::advance(Pace& pace, qint64 nowMs, qint64 intervalMs)
{
    pace.nextMs = std::max(pace.nextMs, nowMs) + intervalMs;
}

std::optional<qint64> AuthThrottle::failed(const QHostAddress& address, qint64 nowMs)
{
    Pace& source = m_sources[sourceOf(address)];
    const qint64 at = std::max(answerTime(source, nowMs, freePerSource, sourceIntervalMs),
                               answerTime(m_overall, nowMs, freeOverall, overallIntervalMs));
    const bool late = at > nowMs;
    if (at - nowMs > longestWaitMs || (late && (source.waiting >= waitingPerSource || m_waitingOverall >= waitingOverall)))
        return std::nullopt;
    // Only answered guesses move the schedules on: a flood that is never answered must not push
    // them ever later, or the pace would stay slow long after the flood stopped.
    advance(source, nowMs, sourceIntervalMs);
    advance(m_overall, nowMs, overallIntervalMs);
    if (late) {
        ++source.waiting;
        ++m_waitingOverall;
    }
    return at;
}

void AuthThrottle::released(const QHostAddress& address)
{
    const auto it = m_sources.find(sourceOf(address));
    if (it == m_sources.end() || it->waiting == 0)
        return;
    --it->waiting;
    --m_waitingOverall;
}

void AuthThrottle::forgetOld(qint64 nowMs)
{
    m_sources.removeIf([nowMs](const auto& entry) { return entry.value().waiting == 0 && entry.value().nextMs < nowMs; });
}

} // namespace remote
