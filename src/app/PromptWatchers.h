#pragma once

namespace prompt {
class PromptView;
} // namespace prompt

// Hands the prompt window to every capability that watches it or works on its script: the timing,
// the markers, the voice follower, the Operator View, the Edit Selected Text dialog, and the
// remote, OSC and MIDI, which read its state. Once, at start-up, before the window is first shown;
// none of them reaches for the window itself.
void handThePromptToItsWatchers(prompt::PromptView& prompt);
