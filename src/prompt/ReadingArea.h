#pragma once

#include <QRect>

// Where the script, the reader cue's strip and its marker stand, for a screen of screenWidth ×
// screenHeight pixels. Unmirrored: the cue at the left edge, the script beside it. Mirrored: the
// area left of the toolbar (the whole screen while the toolbar is hidden) as it would look in a
// mirror, so the cue stands at its right edge; the toolbar itself is never mirrored.
struct ReadingArea {
    QRect script;
    QRect strip;
    QRect marker;
};

ReadingArea readingAreaFor(int screenWidth, int screenHeight, bool toolbarHidden, bool cueOn, int cueHeight, bool mirrored);

namespace Module1 {
// Lays the prompt window's script and reader cue out for the state in AppState, mirrored or not.
void LayOutReadingArea();
} // namespace Module1
