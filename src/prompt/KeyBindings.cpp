// The prompt window's default keys as data; the operator's changes lie over them (Bindings).
#include "prompt/KeyBindings.h"

namespace prompt {

namespace {

enum KeyCode : int {
    vbKeyPageUp = 33,
    vbKeyPageDown = 34,
    vbKeyEscape = 27,
    vbKeyB = 66,
    vbKeyH = 72,
    vbKeyM = 77,
    vbKeyN = 78,
    vbKeyO = 79,
    vbKeyS = 83,
    vbKeyF2 = 113,
    vbKeyF3 = 114,
    vbKeyZ = 90,
    vbKeyF4 = 115,
    vbKeyF5 = 116,
    vbKeyF6,
    vbKeyF7,
    vbKeyF8,
    vbKeyF9,
    vbKeyF10,
    vbKeyF11,
    vbKeyF12,
    vbKeyPeriod = 190,
};

using M = KeyModifiers;

const KeyBinding promptKeyTable[] = {
    {vbKeyS, M::CtrlAlone, "save", {}},
    {vbKeyO, M::CtrlAlone, "open", {}},
    {vbKeyH, M::CtrlAlone, "toolbar", {}},
    {vbKeyM, M::CtrlAlone, "mirror", {}},
    {vbKeyN, M::CtrlAlone, "clear", {}},
    {vbKeyZ, M::CtrlAlone, "undoClear", {}},
    {vbKeyEscape, M::Any, "close", {}},
    {vbKeyF4, M::Any, "followVoice", {}},
    {vbKeyF5, M::Any, "reverse", {}},
    {vbKeyF6, M::Any, "forward", {}},
    {vbKeyF7, M::Any, "top", {}},
    {vbKeyF8, M::Any, "end", {}},
    {vbKeyF9, M::Any, "speed", ActionParameters::speedDelta(-10)},
    {vbKeyF10, M::Any, "speed", ActionParameters::speedDelta(10)},
    {vbKeyF11, M::Any, "slower", {}},
    {vbKeyF12, M::Any, "faster", {}},
    // The script's markers: keys the text control and the clickers leave alone.
    {vbKeyF2, M::Any, "setMarker", {}},
    {vbKeyF2, M::ShiftAlone, "removeMarker", {}},
    {vbKeyF3, M::Any, "nextMarker", {}},
    {vbKeyF3, M::ShiftAlone, "previousMarker", {}},
};

// Clickers send PageDown for Next and PageUp for Previous; their show button alternates F5 (or
// Shift+F5) and Escape; their blank button sends B or a period. None of them may close the prompt.
const KeyBinding clickerKeyTable[] = {
    {vbKeyPageDown, M::Any, "next", {}},  {vbKeyPageUp, M::Any, "previous", {}}, {vbKeyF5, M::Any, "forward", {}},
    {vbKeyEscape, M::Any, "forward", {}}, {vbKeyB, M::Any, "stop", {}},          {vbKeyPeriod, M::Any, "stop", {}},
};

} // namespace

std::span<const KeyBinding> promptKeys() { return promptKeyTable; }
std::span<const KeyBinding> clickerKeys() { return clickerKeyTable; }

} // namespace prompt
