#include "midi/MidiMessage.h"

namespace midi {

std::optional<MidiEvent> parseMidiMessage(const std::uint8_t* bytes, std::size_t size)
{
    if (size != 3)
        return std::nullopt;
    const int status = bytes[0] & 0xF0;
    const int channel = bytes[0] & 0x0F;
    const int data1 = bytes[1];
    const int data2 = bytes[2];
    // Data bytes have the top bit clear; a status byte in their place is a broken message.
    if (data1 > 127 || data2 > 127)
        return std::nullopt;
    switch (status) {
    case 0x80:
        return MidiEvent{MidiEvent::Kind::Note, channel, data1, 0};
    case 0x90: // a note-on of velocity 0 is how many devices release a note
        return MidiEvent{MidiEvent::Kind::Note, channel, data1, data2};
    case 0xB0:
        return MidiEvent{MidiEvent::Kind::Control, channel, data1, data2};
    default:
        return std::nullopt;
    }
}

} // namespace midi
