#pragma once

#include <QString>
#include <optional>

namespace prompt {

// An input the operator can bind to an action: a key of the prompt window (with its modifiers), a
// MIDI note or a MIDI control change.
enum class InputKind { Key, MidiNote, MidiControl };

struct ControlInput {
    InputKind kind = InputKind::Key;
    int code = 0;      // key: virtual-key code; note: 0-127; control change: controller 0-127
    int modifiers = 0; // keys only: 1 Shift, 2 Ctrl, 4 Alt; 0 matches the key with any modifiers

    static ControlInput key(int code, int modifiers = 0) { return {InputKind::Key, code, modifiers}; }
    static ControlInput note(int number) { return {InputKind::MidiNote, number, 0}; }
    static ControlInput control(int number) { return {InputKind::MidiControl, number, 0}; }

    friend bool operator==(const ControlInput&, const ControlInput&) = default;
};

// The input's name as the settings store keeps it and the Controls dialog shows it: "Key/F6",
// "Key/Ctrl+M", "Key/PageDown", "MIDI/CC/7", "MIDI/Note/60".
QString inputName(const ControlInput& input);
// The input a name stands for; nothing for a name this program never writes.
std::optional<ControlInput> parseInputName(const QString& name);

} // namespace prompt
