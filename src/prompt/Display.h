#pragma once

#include <cstdint>

namespace Module1 {

// Reads the screen size into AppState.
void ReadScreenSize();
// Hides or shows the prompt toolbar and widens or narrows the script to match.
void SetToolbarHidden(bool hidden);
// Applies the reader cue (and, when asked, the background colour) from AppState to the prompt window.
void ApplyDisplaySettings(bool applyColour);
// Colours the prompt's script and the cue strip beside it (a colour value as stored): the Setup
// dialog's preview, or the stored colour applied.
void ShowBackColor(std::int32_t colour);
// Gives the keyboard focus to the prompt window's speed slider, when it can take it.
void FocusSpeedSlider();

} // namespace Module1
