#pragma once

#include <cstdint>
#include <optional>

namespace prompt {

// What a slider value asks of the scroll timers: the main tick's interval, the pixels per tick,
// and whether the second 1 ms tick runs beside it (the three fastest speeds each way).
struct SpeedSetting {
    int interval;
    std::int16_t step;
    bool secondTimer;
};

// The fastest speed each way that the main tick runs alone; beyond it the second tick helps.
inline constexpr int lastSingleTimerSpeed = 50;

// Nothing for 0 and for values outside -53..53: those leave the speed as it was.
std::optional<SpeedSetting> speedSetting(std::int32_t sliderValue);

} // namespace prompt
