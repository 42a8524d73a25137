#pragma once

#include "prompt/Actions.h"

#include <span>

namespace prompt {

// Which modifiers a key row asks for: any at all, or Ctrl or Shift and nothing else. A row for the
// key with one modifier wins over the key's row for any.
enum class KeyModifiers { Any, CtrlAlone, ShiftAlone };

// One key of the prompt window and the action it invokes.
struct KeyBinding {
    int keyCode; // virtual-key code
    KeyModifiers modifiers;
    const char* action;
    ActionParameters parameters;
};

// The prompt window's default keys, the rows the bindings table starts from. With clicker keys
// on, the clicker's rows come first and the keys they name act as a presenter's clicker or pedal
// sends them; every other key stays as it is.
std::span<const KeyBinding> promptKeys();
std::span<const KeyBinding> clickerKeys();

} // namespace prompt
