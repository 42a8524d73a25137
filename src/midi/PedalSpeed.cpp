#include "midi/PedalSpeed.h"

#include <algorithm>
#include <cmath>

namespace midi {

namespace {
constexpr int fastest = 53;
} // namespace

int pedalSpeed(int value)
{
    value = std::clamp(value, 0, 127);
    if (value >= pedalStopFirst && value <= pedalStopLast)
        return 0;
    // Each half has 58 steps of travel mapped evenly onto speeds 1 to 53 away from the middle.
    constexpr double steps = pedalStopFirst - 1; // 57: from the zone's edge to the pedal's end
    if (value < pedalStopFirst) {
        const double away = (pedalStopFirst - 1) - value; // 0 at the zone's edge, 57 at the heel
        return -(1 + int(std::lround(away * (fastest - 1) / steps)));
    }
    const double away = value - (pedalStopLast + 1); // 0 at the zone's edge, 57 at the toe
    return 1 + int(std::lround(away * (fastest - 1) / (127 - (pedalStopLast + 1))));
}

} // namespace midi
