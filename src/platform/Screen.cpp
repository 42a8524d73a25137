#include "platform/Screen.h"

#include "platform/Activation.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>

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

// "DP-1@1920,0 1920x1080": a screen's name with its place and size, for screens of one name.
QString placedChoice(const QScreen& screen)
{
    const QRect g = screen.geometry();
    return QStringLiteral("%1@%2,%3 %4x%5").arg(screen.name()).arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
}

bool hasNamesake(const QScreen& screen)
{
    const QList<QScreen*> all = QGuiApplication::screens();
    return std::any_of(all.cbegin(), all.cend(),
                       [&screen](const QScreen* other) { return other != &screen && other->name() == screen.name(); });
}

QScreen* screenNamed(const QString& choice)
{
    if (choice.isEmpty())
        return nullptr;
    const QList<QScreen*> all = QGuiApplication::screens();
    for (QScreen* screen : all) {
        if (placedChoice(*screen) == choice)
            return screen;
    }
    // The place may have changed (a monitor moved in the desktop's settings), or the choice was
    // made with the name alone: the first screen of that name.
    const qsizetype at = choice.lastIndexOf(QLatin1Char('@'));
    const QString name = at > 0 ? choice.left(at) : choice;
    for (QScreen* screen : all) {
        if (screen->name() == choice || screen->name() == name)
            return screen;
    }
    return nullptr;
}
} // namespace

QList<ScreenInfo> screens()
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    QList<ScreenInfo> list;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const bool namesakes = hasNamesake(*screen);
        list.append({screen->name(), screen->geometry().size(), screen == primary, screen->geometry().topLeft(),
                     namesakes ? placedChoice(*screen) : screen->name(), namesakes});
    }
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
