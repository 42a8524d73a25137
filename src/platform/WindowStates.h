#pragma once

class QWidget;

namespace platform {

// The desktop's states of a top-level window (_NET_WM_STATE under X): a window not yet on screen
// carries them for the window manager to read when it maps the window; a window on screen asks the
// window manager to change them. Where the platform has no such states, nothing happens.
enum class WindowState { SkipTaskBar, Above };
void setWindowState(QWidget& window, WindowState state, bool on);

// Asks the desktop to keep the window above its other windows, panels set to stay on top included,
// or to let it take its usual place again. Some window managers stack a panel kept on top above
// even a full-screen window that has the keyboard; one kept above as well stands over the panel.
inline void keepAboveOthers(QWidget& window, bool above) { setWindowState(window, WindowState::Above, above); }

} // namespace platform
