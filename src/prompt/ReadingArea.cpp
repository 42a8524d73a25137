#include "prompt/ReadingArea.h"

#include "prefs/AppState.h"
#include "prompt/frmPrompt.h"

#include <cmath>

using Module1::AppState;

ReadingArea readingAreaFor(int screenWidth, int screenHeight, bool toolbarHidden, bool cueOn, int cueHeight, bool mirrored)
{
    const int left = cueOn ? 20 : 0;
    int width = 0;
    if (toolbarHidden)
        width = cueOn ? screenWidth : screenWidth + 17; // the scroll bar lies beyond the screen
    else
        width = cueOn ? screenWidth - 104 : screenWidth - 84;
    const int markerTop = static_cast<int>(std::lround(static_cast<double>(screenHeight) / 16.0 * cueHeight));
    ReadingArea area{QRect(left, 0, width, screenHeight), QRect(0, 0, 21, screenHeight + 1), QRect(0, markerTop, 20, 33)};
    if (!mirrored)
        return area;
    // Column x of the area shows what column areaWidth - 1 - x shows unmirrored.
    const int areaWidth = toolbarHidden ? screenWidth : screenWidth - 84;
    const auto flip = [areaWidth](QRect r) { return QRect(areaWidth - r.x() - r.width(), r.y(), r.width(), r.height()); };
    return {flip(area.script), flip(area.strip), flip(area.marker)};
}

namespace Module1 {

void LayOutReadingArea()
{
    frmPrompt& p = frmPrompt::instance();
    const ReadingArea area = readingAreaFor(AppState.ScreenWidth, AppState.ScreenHeight, AppState.ToolbarHidden,
                                            AppState.ReaderCueOn, AppState.CueHeight, AppState.MirrorOn);
    platform::RichTextBox& script = p.RichTextBox1();
    script.setMirrored(AppState.MirrorOn);
    script.setGeometry(area.script);
    p.cueBackground().setGeometry(area.strip);
    p.readerCue().setGeometry(area.marker);
    p.readerCue().setVisible(AppState.ReaderCueOn);
    p.cueBackground().setVisible(AppState.ReaderCueOn);
}

} // namespace Module1
