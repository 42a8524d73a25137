#pragma once

#include <Qt>

class QWidget;

namespace platform {

// Keeps a top-level window out of the desktop's task bar. Call it before each showing: a desktop
// drops the window's states when it is hidden. Where the platform has no such state, nothing
// happens.
void keepOutOfTaskBar(QWidget& window);

// Lists the window in the task bar again, or keeps it out. Desktops leave a window that stays out
// of the task bar out of their window switcher (Alt+Tab) as well: a window the operator must be
// able to come back to is listed while another program has the keyboard.
void setListedInTaskBar(QWidget& window, bool listed);

// The window type of a top-level window kept out of the task bar: a normal window where the
// desktop keeps it out through a window state, so that the window manager treats it as any
// other (focus, full screen, the switcher); a tool window where no such state exists.
Qt::WindowType outOfTaskBarWindowType();

} // namespace platform
