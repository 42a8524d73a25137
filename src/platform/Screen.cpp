/*
 * Resolves which screen the prompt uses and its size, and centres and raises windows. The chosen
 * name and the forced size live in function-local statics; the name is looked up among the present
 * screens at each call, so an unplugged screen falls back to the primary without the choice being
 * lost. promptScreenGeometry takes its origin from promptScreen and its extent from screenSize.
 */
#include "platform/Screen.h"

#include "platform/Activation.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace platform {

namespace {
QSize& forcedSize()
{
    static QSize size;
    return size;
}

QString& chosenName()
{
    static QString name;
    return name;
}

QScreen* screenNamed(const QString& name)
{
    if (name.isEmpty())
        return nullptr;
    // Should two screens share a name, the first listed wins.
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->name() == name)
            return screen;
    }
    return nullptr;
}
} // namespace

QList<ScreenInfo> screens()
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    QList<ScreenInfo> list;
    for (const QScreen* screen : QGuiApplication::screens())
        list.append({screen->name(), screen->geometry().size(), screen == primary});
    return list;
}

void setPromptScreenName(const QString& name) { chosenName() = name; }

QString promptScreenName() { return chosenName(); }

QScreen* promptScreen()
{
    if (QScreen* chosen = screenNamed(chosenName()))
        return chosen;
    return QGuiApplication::primaryScreen();
}

QRect promptScreenGeometry()
{
    const QScreen* screen = promptScreen();
    // A forced size leaves the origin real: 800x600 forced on a screen at (1920, 0) gives (1920,
    // 0, 800, 600).
    const QPoint origin = screen ? screen->geometry().topLeft() : QPoint(0, 0);
    return QRect(origin, screenSize());
}

QSize screenSize()
{
    // A default QSize is -1 by -1 and so invalid; 0 by 0 counts as valid and is returned.
    if (forcedSize().isValid())
        return forcedSize();
    if (const QScreen* screen = promptScreen())
        return screen->geometry().size();
    return QSize(1024, 768);
}

void whenScreenRemoved(QObject* context, std::function<void()> handler)
{
    // The signal comes while the screen is still being taken down and before the toolkit has moved
    // its windows elsewhere; the handler runs once that is over.
    QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, context,
                     [context, handler = std::move(handler)] { QTimer::singleShot(0, context, handler); });
}

void centreOnScreen(QWidget& window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), screenSize());
    // move() places the frame's corner, so the frame is what gets centred: 800x600 in a 1920x1040
    // area at (0, 0) lands at (560, 220).
    QRect frame = window.frameGeometry();
    frame.moveCenter(area.center());
    window.move(frame.topLeft());
}

void setScreenSizeForTesting(QSize size) { forcedSize() = size; }

void bringToFront(QWidget& window)
{
    followActiveWindows();
    window.show();
    activate(window);
}

} // namespace platform
