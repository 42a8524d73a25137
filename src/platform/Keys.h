#pragma once

#include <Qt>

class QKeyEvent;

namespace platform {

// The key codes the key handlers compare against: letters 65–90 ('A'–'Z'), digits 48–57,
// Escape 27, F1–F24 112–135, and so on. 0 for keys without one.
int virtualKeyCode(const QKeyEvent& event);
int virtualKeyCode(int qtKey);

// Modifier mask: 1 Shift, 2 Ctrl, 4 Alt.
int shiftMask(Qt::KeyboardModifiers modifiers);

inline constexpr int vbShiftMask = 1;
inline constexpr int vbCtrlMask = 2;
inline constexpr int vbAltMask = 4;

} // namespace platform
