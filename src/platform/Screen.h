#pragma once

#include <QSize>

namespace platform {

// The primary screen's size in pixels, as the prompt window fills it.
QSize screenSize();

// Test seam: report this size instead of the real screen's. An invalid size returns to the real one.
void setScreenSizeForTesting(QSize size);

} // namespace platform
