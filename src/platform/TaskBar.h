#pragma once

class QWidget;

namespace platform {

// Keeps a top-level window out of the desktop's task bar. Call it before each showing: a desktop
// drops the window's states when it is hidden. Where the platform has no such state, nothing
// happens.
void keepOutOfTaskBar(QWidget& window);

} // namespace platform
