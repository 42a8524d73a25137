#include "remote/MessageRate.h"

#include <algorithm>

namespace remote {

bool MessageRate::admit(qint64 nowMs)
{
    if (m_lastMs >= 0 && nowMs > m_lastMs) {
        const double gapSeconds = double(nowMs - m_lastMs) / 1000;
        // A second's worth at most, unless the messages waited longer than that to be read.
        const double ceiling = m_perSecond * std::max(1.0, gapSeconds);
        m_allowance = std::min(m_allowance + m_perSecond * gapSeconds, ceiling);
    }
    m_lastMs = std::max(m_lastMs, nowMs);
    if (m_allowance < 1)
        return false;
    m_allowance -= 1;
    return true;
}

} // namespace remote
