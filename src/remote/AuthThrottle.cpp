/*
 * Counts failures per address and derives from them when that address may try again; callers ask
 * mayTry first, then report failed or succeeded, with times from one clock.
 */
#include "remote/AuthThrottle.h"

#include <algorithm>

namespace remote {

namespace {
// IPv4 peers may show up as IPv4-mapped IPv6 addresses; one address, one record.
QString keyOf(const QHostAddress& address)
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4).toString() : address.toString();
}
} // namespace

bool AuthThrottle::mayTry(const QHostAddress& address, qint64 nowMs) const
{
    const auto it = m_records.constFind(keyOf(address));
    return it == m_records.constEnd() || nowMs >= it->blockedUntilMs;
}

void AuthThrottle::failed(const QHostAddress& address, qint64 nowMs)
{
    Record& r = m_records[keyOf(address)];
    ++r.failures;
    r.lastFailureMs = nowMs;
    if (r.failures < freeFailures)
        return;
    // The fifth failure pauses for 1000 ms, the sixth for 2000, the eleventh for 60000 instead of
    // 64000; capping the doublings keeps the shift from overflowing.
    const int doublings = std::min(r.failures - freeFailures, 16);
    r.blockedUntilMs = nowMs + std::min(firstPauseMs << doublings, longestPauseMs);
}

void AuthThrottle::succeeded(const QHostAddress& address) { m_records.remove(keyOf(address)); }

void AuthThrottle::forgetOld(qint64 nowMs)
{
    // Below five failures blockedUntilMs is still 0, so the last failure sets the age.
    m_records.removeIf([nowMs](const auto& entry) { const Record& r = entry.value();
        return std::max(r.blockedUntilMs, r.lastFailureMs) + longestPauseMs < nowMs; });
}

} // namespace remote
