/*
 * Turns a slider value into timer settings: up to 50 the interval shrinks and the step stays one
 * pixel, beyond that the step grows.
 */
#include "prompt/SpeedMapping.h"

#include "state/Preferences.h"

#include <cstdlib>

namespace prompt {

std::optional<SpeedSetting> speedSetting(std::int32_t v)
{
    if (v == 0 || v < prefs::scrollSpeedMinimum || v > prefs::scrollSpeedMaximum)
        return std::nullopt;
    const int speed = std::abs(v);
    const int sign = v < 0 ? -1 : 1;
    if (speed <= lastSingleTimerSpeed)
        return SpeedSetting{51 - speed, static_cast<std::int16_t>(sign), false};
    // For example, -52 gives step -2 at 1 ms.
    const int magnitude = speed == 51 ? 1 : speed == 52 ? 2 : 5;
    return SpeedSetting{1, static_cast<std::int16_t>(sign * magnitude), true};
}

} // namespace prompt
