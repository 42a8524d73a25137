#pragma once

namespace Module1 {
// Lays the prompt window's script and reader cue out for the state in AppState, mirrored or not,
// and has the script drawn mirrored or not to match.
void LayOutReadingArea();
} // namespace Module1
