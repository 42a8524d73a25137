#pragma once

#include <QRect>
#include <QSize>
#include <array>

// Where every control of the prompt window stands, as one pure function of the screen and the
// display settings. The window's handlers each apply the part of it they own: activation, for
// instance, moves the toolbar columns but changes no visibility.
namespace prompt {

// The toolbar column: buttons stand this far from the right edge of the screen, the slider and
// its labels a little further in.
inline constexpr int buttonColumnFromRight = 79;
inline constexpr int sliderColumnFromRight = 64;
// A hidden toolbar parks the slider just off the screen, where its keys and the wheel still work.
inline constexpr int hiddenSliderBeyondRight = 44;
// With the toolbar shown the script ends this far from the right edge, 5 pixels short of the buttons.
inline constexpr int scriptGapFromRight = 84;
// With the toolbar hidden and no cue, the script reaches this far beyond the screen, so that its
// scroll bar lies outside it.
inline constexpr int hiddenScriptOverhang = 17;
// The reader cue: a strip at the left edge, and a marker on it at the reading height.
inline constexpr int cueStripWidth = 21;
inline constexpr int scriptLeftWithCue = 20;
inline constexpr QSize cueMarkerSize{20, 33};
// The reading height is given in sixteenths of the screen height.
inline constexpr int cueHeightSteps = 16;

inline constexpr QSize buttonSize{73, 25};
inline constexpr QSize sliderSize{41, 225};
inline constexpr QSize sliderLabelSize{41, 17};
inline constexpr int lblReverseTop = 8;
inline constexpr int sliderTop = 24;
inline constexpr int lblForwardTop = 248;
inline constexpr int toolbarButtonCount = 9;
// Button tops, top to bottom as the toolbar reads: Start Scroll, Hide, Top, End, Select All,
// Setup, Open New, Save File, Close.
inline constexpr std::array<int, toolbarButtonCount> buttonTops{272, 304, 344, 376, 416, 448, 488, 520, 560};

struct LayoutSettings {
    QSize screen;
    bool toolbarHidden = false;
    bool cueOn = true;
    int cueHeight = 0;
    // For prompting rigs: the script and the cue as the unmirrored window looks in a mirror. The
    // area left of the toolbar (the whole screen while it is hidden) is flipped, so the cue
    // stands at its right edge; the toolbar, read directly by the operator, is not.
    bool mirrored = false;
};

struct PromptLayout {
    QRect script;
    QRect slider;
    QRect lblReverse;
    QRect lblForward;
    std::array<QRect, toolbarButtonCount> buttons; // in the order of buttonTops
    QRect readerCue;
    QRect cueBackground;
    bool toolbarVisible = true; // buttons and slider labels; the slider itself always shows
    bool cueVisible = true;
};

PromptLayout promptLayout(const LayoutSettings& settings);

} // namespace prompt
