#include "prompt/SpeedMapping.h"

#include <cstdlib>

namespace prompt {

std::optional<SpeedSetting> speedSetting(std::int32_t v)
{
    if (v == 0 || v < -53 || v > 53)
        return std::nullopt;
    const int speed = std::abs(v);
    const int sign = v < 0 ? -1 : 1;
    if (speed <= 50)
        return SpeedSetting{51 - speed, static_cast<std::int16_t>(sign), false};
    const int magnitude = speed == 51 ? 1 : speed == 52 ? 2 : 5;
    return SpeedSetting{1, static_cast<std::int16_t>(sign * magnitude), true};
}

} // namespace prompt
