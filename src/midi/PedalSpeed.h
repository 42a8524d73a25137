#pragma once

namespace midi {

// An expression pedal's travel (a control change, 0 heel down to 127 toe down) as the prompt's
// speed, split the way broadcast pedals work: the heel half runs in reverse, fastest at the heel;
// a neutral zone in the middle stops; the toe half runs forward, fastest at the toe. 0 means stop;
// otherwise -53 to -1 or 1 to 53, the slider's range.
int pedalSpeed(int value);

inline constexpr int pedalStopFirst = 58; // the neutral zone: 58 to 69, the pedal's middle
inline constexpr int pedalStopLast = 69;

} // namespace midi
