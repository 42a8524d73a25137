#include "platform/TaskBar.h"

#include "platform/WindowStates.h"

#include <QWidget>

namespace platform {

// Where the desktop has no such state, the window's type keeps it out of the task bar
// (outOfTaskBarWindowType).
void setListedInTaskBar(QWidget& window, bool listed) { setWindowState(window, WindowState::SkipTaskBar, !listed); }

void keepOutOfTaskBar(QWidget& window) { setListedInTaskBar(window, false); }

Qt::WindowType outOfTaskBarWindowType()
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    return Qt::Tool;
#else
    return Qt::Window;
#endif
}

} // namespace platform
