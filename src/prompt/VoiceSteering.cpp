#include "prompt/VoiceSteering.h"

#include <algorithm>
#include <cmath>

namespace prompt {

int VoiceSteering::step(int currentY, double seconds)
{
    if (!m_target || seconds <= 0) {
        rest();
        return 0;
    }
    const double distance = double(*m_target - currentY);
    // Proportional to the distance, but never faster than braking at half the deceleration allows,
    // so it arrives slowly; and never slower than a crawl, so the last pixels do not drag on.
    const double magnitude =
        std::clamp(std::min(std::abs(distance) / timeConstant, std::sqrt(acceleration * std::abs(distance))), slowest, fastest);
    const double wanted = distance > 0 ? magnitude : -magnitude;
    const double change = acceleration * seconds;
    m_velocity += std::clamp(wanted - m_velocity, -change, change);
    // Moving away from the target only happens while the rate turns round: let it pass at once.
    if (distance == 0 || (distance > 0) != (m_velocity > 0)) {
        if (std::abs(distance) < 1)
            rest();
        else
            m_velocity = 0;
        return 0;
    }
    m_remainder += m_velocity * seconds;
    int pixels = int(m_remainder);
    m_remainder -= pixels;
    // Never past the target: arriving ends the motion.
    if (std::abs(pixels) >= std::abs(distance)) {
        pixels = int(distance);
        rest();
    }
    return pixels;
}

} // namespace prompt
