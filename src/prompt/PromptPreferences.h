#pragma once

namespace Module1 {

// Reads the preferences into AppState and the stored speed into the prompt window's slider, which
// creates the prompt window (hidden) on the way.
void LoadPreferences();

} // namespace Module1
