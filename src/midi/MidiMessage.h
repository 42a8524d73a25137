#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace midi {

// A MIDI message the program can bind: a note (pressed with its velocity, or released: value 0)
// or a control change with its value.
struct MidiEvent {
    enum class Kind { Note, Control };
    Kind kind;
    int channel; // 0-15
    int number;  // note or controller, 0-127
    int value;   // velocity or controller value, 0-127; 0 for a released note
    friend bool operator==(const MidiEvent&, const MidiEvent&) = default;
};

// The message in these bytes; nothing for any other kind of message (clock, pitch bend,
// system exclusive…) or a malformed one.
std::optional<MidiEvent> parseMidiMessage(const std::uint8_t* bytes, std::size_t size);

} // namespace midi
