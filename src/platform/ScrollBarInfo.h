#pragma once

#include <cstdint>

namespace platform {

// What the vertical scroll bar reports, in pixels: nMin 0, nPage the viewport height, nPos the
// value, nMax = max(content height, viewport height) - 1. At the bottom nPos = nMax - nPage + 1.
struct ScrollBarInfo {
    std::int32_t cbSize = 28;
    std::int32_t fMask = 23;
    std::int32_t nMin = 0;
    std::int32_t nMax = 0;
    std::int32_t nPage = 0;
    std::int32_t nPos = 0;
    std::int32_t nTrackPos = 0;
};

} // namespace platform
