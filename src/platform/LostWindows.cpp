#include "platform/LostWindows.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QWindow>

#if __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>
#define LECTAVO_HAS_XCB 1
#endif

namespace platform {

namespace {

#ifdef LECTAVO_HAS_XCB
void closeLost(QDialog& dialog)
{
    // Rejected, as Escape or the close box would: a modal run ends, a question is answered No.
    dialog.reject();
    // The toolkit still holds the window that is gone; the next showing needs a new one.
    if (QWindow* window = dialog.windowHandle(); window && window->handle())
        window->destroy();
}

void windowDestroyed(WId id)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(widget);
        // internalWinId() makes no window: a dialog never shown has none to lose. One the
        // program destroyed itself no longer has the platform window that had this id.
        if (!dialog || dialog->internalWinId() != id || !dialog->windowHandle() || !dialog->windowHandle()->handle())
            continue;
        if (dialog->isVisible())
            closeLost(*dialog);
        return;
    }
}

class DestroyWatch : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY)
            return false;
        const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
        // Only reported for the window itself (the event's window is the destroyed one), and
        // handled once the toolkit has finished with the event.
        if (destroyed->event != destroyed->window)
            return false;
        const WId id = destroyed->window;
        QMetaObject::invokeMethod(
            qApp, [id] { windowDestroyed(id); }, Qt::QueuedConnection);
        return false;
    }
};
#endif

} // namespace

void closeDialogsDestroyedFromOutside()
{
#ifdef LECTAVO_HAS_XCB
    static bool watching = false;
    if (watching || !qApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    watching = true;
    static DestroyWatch watch; // for the whole run
    qApp->installNativeEventFilter(&watch);
#endif
}

} // namespace platform
