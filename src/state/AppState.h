#pragma once

#include "platform/ScrollBarInfo.h"

#include <QString>
#include <cstdint>

// The shared state of the whole run: plain fields, read and written directly by every window.
struct AppStateFields {
    platform::ScrollBarInfo ScrollInfo{0, 0, 0, 0, 0, 0, 0};
    std::int16_t ScrollStep = 0;
    std::int32_t ScreenWidth = 0;
    std::int16_t ScreenHeight = 0;
    bool ReaderCueOn = false;
    std::int16_t CueHeight = 0;
    QString PromptBackColor;
    bool ToolbarHidden = false;
    std::int16_t SelFontSize = 0;
    QString SelFontName;
    bool SelBold = false;
    bool SelItalic = false;
    bool SelUnderline = false;
    bool SelStrikeThru = false;
    std::int32_t SelColor = 0;
    // For prompting rigs: the script and the reader cue are drawn mirrored left to right.
    bool MirrorOn = false;
    // Presenter clickers and pedals: their keys steer the prompt and never close it.
    bool ClickerKeysOn = false;
};

namespace Module1 {
inline AppStateFields AppState;
} // namespace Module1
