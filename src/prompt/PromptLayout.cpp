/*
 * Turns the screen size and display settings into one rectangle per control, touching no widget
 * and keeping no state, so equal settings give equal layouts. Everything is placed unmirrored
 * first; mirroring then flips only the script and the cue.
 */
#include "prompt/PromptLayout.h"

#include <cmath>

namespace prompt {

PromptLayout promptLayout(const LayoutSettings& s)
{
    const int sw = s.screen.width();
    const int sh = s.screen.height();
    PromptLayout l;
    l.toolbarVisible = !s.toolbarHidden;
    l.cueVisible = s.cueOn;

    const int sliderLeft = s.toolbarHidden ? sw + hiddenSliderBeyondRight : sw - sliderColumnFromRight;
    l.slider = QRect(QPoint(sliderLeft, sliderTop), sliderSize);
    // The labels keep their column while hidden: they are invisible then, not moved.
    l.lblReverse = QRect(QPoint(sw - sliderColumnFromRight, lblReverseTop), sliderLabelSize);
    l.lblForward = QRect(QPoint(sw - sliderColumnFromRight, lblForwardTop), sliderLabelSize);
    for (int i = 0; i < toolbarButtonCount; ++i)
        l.buttons[i] = QRect(QPoint(sw - buttonColumnFromRight, buttonTops[i]), buttonSize);

    const int scriptLeft = s.cueOn ? scriptLeftWithCue : 0;
    int scriptWidth = sw - scriptGapFromRight - scriptLeft;
    if (s.toolbarHidden)
        scriptWidth = s.cueOn ? sw : sw + hiddenScriptOverhang;
    l.script = QRect(scriptLeft, 0, scriptWidth, sh);

    // Dividing as a double leaves a single rounding at the end: 1080 / 16 * 5 is 337.5 and gives
    // 338, where whole-number division would give 335.
    const double markerTop = static_cast<double>(sh) / cueHeightSteps * s.cueHeight;
    l.readerCue = QRect(QPoint(0, static_cast<int>(std::lround(markerTop))), cueMarkerSize);
    l.cueBackground = QRect(0, 0, cueStripWidth, sh + 1);
    if (s.mirrored) {
        // Column x of the area shows what column areaWidth - 1 - x shows unmirrored.
        const int areaWidth = s.toolbarHidden ? sw : sw - scriptGapFromRight;
        // On a 1920-pixel screen with the toolbar hidden, the cue strip (x 0, width 21) moves to
        // 1899, and a cueless script 1937 wide to -17, its overhang now off the left edge.
        const auto flip = [areaWidth](QRect r) { return QRect(areaWidth - r.x() - r.width(), r.y(), r.width(), r.height()); };
        l.script = flip(l.script);
        l.readerCue = flip(l.readerCue);
        l.cueBackground = flip(l.cueBackground);
    }
    return l;
}

} // namespace prompt
