#include "platform/Screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform {

namespace {
QSize& forcedSize()
{
    static QSize size;
    return size;
}
} // namespace

QSize screenSize()
{
    if (forcedSize().isValid())
        return forcedSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->geometry().size();
    return QSize(1024, 768);
}

void setScreenSizeForTesting(QSize size) { forcedSize() = size; }

} // namespace platform
