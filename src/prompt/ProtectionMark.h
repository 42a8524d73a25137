#pragma once

namespace prompt {

// The mark in the prompt's toolbar column while the script's unsaved changes cannot be kept in a
// recovery copy: the operator, who sees only the prompt, must know that a crash now would lose
// them. It stands and goes with the toolbar's buttons; called when the toolbar is laid out.
void updateProtectionMark();

// The mark's place: below the voice indicator at the foot of the toolbar column.
inline constexpr int protectionMarkTop = 612;
inline constexpr int protectionMarkFromRight = 79;
inline constexpr int protectionMarkWidth = 73;
inline constexpr int protectionMarkHeight = 34;

} // namespace prompt
