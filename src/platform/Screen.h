#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>

class QObject;
class QScreen;
class QWidget;

namespace platform {

// One screen as the desktop reports it.
struct ScreenInfo {
    QString name;
    QSize size; // pixels
    bool primary = false;
    QPoint position;        // of its top left corner on the desktop
    QString choice;         // what setPromptScreenName() takes to choose this screen
    bool namesakes = false; // another screen has the same name: its name alone does not tell it
};

// The screens of the desktop, in the order it reports them.
QList<ScreenInfo> screens();

// The screen the prompt window uses, chosen by name (ScreenInfo::choice). Where screens share a
// name (two monitors of one model) the choice adds the screen's place and size; it falls back to
// the first screen of the name should that place be gone. A name that names no screen present (or
// an empty one) means the primary screen; the choice stays and applies again should that screen
// come back.
void setPromptScreenName(const QString& name);
QString promptScreenName();
// The screen the choice resolves to now: the named one when present, else the primary.
QScreen* promptScreen();
// Its whole area in desktop coordinates.
QRect promptScreenGeometry();

// The prompt screen's size in pixels, as the prompt window fills it.
QSize screenSize();

// Calls `handler` after a screen has gone away, for as long as `context` lives.
void whenScreenRemoved(QObject* context, std::function<void()> handler);

// Places a top-level window in the middle of the primary screen's work area.
void centreOnScreen(QWidget& window);

// Shows a window and makes it the active one, above the program's others.
void bringToFront(QWidget& window);

// Test seam: report this size instead of the real screen's. An invalid size returns to the real one.
void setScreenSizeForTesting(QSize size);

} // namespace platform
