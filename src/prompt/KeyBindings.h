#pragma once

#include "prompt/Actions.h"

#include <span>

namespace prompt {

// Which modifiers a key row asks for: any at all, Ctrl and nothing else, or Shift held or not
// (whatever else is held).
enum class KeyModifiers { Any, CtrlAlone, WithShift, WithoutShift };

// One key of the prompt window and the action it invokes.
struct KeyBinding {
    int keyCode; // virtual-key code
    KeyModifiers modifiers;
    const char* action;
    ActionParameters parameters;
};

// The prompt window's keys. With clicker keys on, the clicker's rows come first and the keys
// they name act as a presenter's clicker or pedal sends them; every other key stays as it is.
std::span<const KeyBinding> promptKeys();
std::span<const KeyBinding> clickerKeys();

// The row a key press matches (modifier mask: 1 Shift, 2 Ctrl, 4 Alt), or none.
const KeyBinding* findKeyBinding(int keyCode, int shiftMask, bool clickerKeysOn);
// Whether the row is one of the clicker's: those keys are used up, the others go on to the
// focused control as well.
bool isClickerBinding(const KeyBinding* binding);

} // namespace prompt
