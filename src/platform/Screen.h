#pragma once

#include <QSize>

class QWidget;

namespace platform {

// The primary screen's size in pixels, as the prompt window fills it.
QSize screenSize();

// Places a top-level window in the middle of the primary screen's work area.
void centreOnScreen(QWidget& window);

// Shows a window and makes it the active one, above the program's others.
void bringToFront(QWidget& window);

// Test seam: report this size instead of the real screen's. An invalid size returns to the real one.
void setScreenSizeForTesting(QSize size);

} // namespace platform
