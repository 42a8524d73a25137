#include "platform/InputHold.h"

#include "platform/Activation.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>
#include <utility>
#include <vector>

namespace platform {

namespace {

// A key as the window system reported it, to be reported again once the hold ends: to the window
// it came to, or to the one the keyboard goes back to after the allowed dialog.
struct HeldKey {
    QPointer<QWindow> window;
    bool toReturnWindow;
    QEvent::Type type;
    int key;
    Qt::KeyboardModifiers modifiers;
    quint32 nativeScanCode;
    quint32 nativeVirtualKey;
    quint32 nativeModifiers;
    QString text;
    bool autoRepeat;
    ushort count;
    // The press's own time: handed back in one go, the keys would otherwise all bear the same
    // moment, and a window that tells one key from the next by its time would take them for one.
    ulong timestamp;
};

bool isKey(QEvent::Type type) { return type == QEvent::KeyPress || type == QEvent::KeyRelease; }

// One filter for the whole run, put in place when the application object is made and merely armed
// by a hold. Installing an application event filter while an event is being delivered shifts the
// list of filters the toolkit is walking for it, and the filters after the new one then see that
// event a second time: a key that opened a file would open it twice.
class HoldFilter : public QObject {
public:
    bool armed = false;
    QPointer<QWidget> allowed;
    std::vector<HeldKey> keys;

    void release()
    {
        armed = false;
        allowed.clear();
        // Handed back to the window system's queue, behind what it holds already: they arrive
        // after the caller has finished what the hold protected, in the order they were pressed,
        // before any key pressed later, and each takes the whole way a key takes (shortcuts
        // included, and the window's current focus).
        QWidget* back = keyboardReturnWindow();
        QWindow* backWindow = back ? back->windowHandle() : nullptr;
        for (HeldKey& key : std::exchange(keys, {}))
            if (QWindow* window = key.toReturnWindow ? backWindow : key.window.data())
                QWindowSystemInterface::handleExtendedKeyEvent(window, key.timestamp, key.type, key.key, key.modifiers,
                                                               key.nativeScanCode, key.nativeVirtualKey, key.nativeModifiers,
                                                               key.text, key.autoRepeat, key.count);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // What the program sends itself goes through; only the operator's own input waits.
        if (!armed || !event->spontaneous())
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::Close:
            break;
        default:
            return false;
        }
        // The window system's input reaches a window first and the widget only through it: a key
        // stopped at the window would never be kept. Each is kept where it first arrives.
        auto* widget = qobject_cast<QWidget*>(watched);
        QWindow* window = widget ? widget->window()->windowHandle() : qobject_cast<QWindow*>(watched);
        if (!widget && !window)
            return false;
        const bool onAllowed = isAllowed(widget, window);
        const bool keyEvent = isKey(event->type()) || event->type() == QEvent::ShortcutOverride;
        if (onAllowed && (!keyEvent || static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape))
            return false;
        // A window's close request becomes its widget's, which is refused there.
        if (event->type() == QEvent::Close && !widget)
            return false;
        if (isKey(event->type())) {
            // The allowed dialog takes the keyboard while it shows, but the operator's keys are
            // meant for the window below it (an F6 to scroll the script being loaded), which gets
            // the keyboard back when the dialog goes; a Space or Enter there would press Cancel
            // by mistake.
            keep(onAllowed ? nullptr : window, onAllowed, *static_cast<QKeyEvent*>(event));
            event->accept();
            return true;
        }
        // Accepted, no shortcut acts on the key now: it comes as a key press, which is kept, and
        // meets the shortcuts when it is delivered.
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        event->ignore();
        return true;
    }

private:
    bool isAllowed(const QWidget* widget, const QWindow* window) const
    {
        if (!allowed)
            return false;
        if (widget)
            return widget == allowed || allowed->isAncestorOf(widget);
        return window == allowed->window()->windowHandle();
    }

    void keep(QWindow* window, bool toReturnWindow, const QKeyEvent& key)
    {
        if (!window && !toReturnWindow)
            return;
        keys.push_back({window, toReturnWindow, key.type(), key.key(), key.modifiers(), key.nativeScanCode(),
                        key.nativeVirtualKey(), key.nativeModifiers(), key.text(), key.isAutoRepeat(), ushort(key.count()),
                        ulong(key.timestamp())});
    }
};

QPointer<HoldFilter>& theFilter()
{
    static QPointer<HoldFilter> filter;
    return filter;
}

void installHoldFilter()
{
    // Owned by the application object: gone with it, and made afresh for the next one.
    auto* filter = new HoldFilter;
    filter->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
    theFilter() = filter;
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installHoldFilter)

InputHold::InputHold()
{
    Q_ASSERT(theFilter() && !theFilter()->armed);
    if (theFilter())
        theFilter()->armed = true;
}

InputHold::~InputHold()
{
    if (theFilter())
        theFilter()->release();
}

void InputHold::allow(QWidget* dialog)
{
    if (theFilter())
        theFilter()->allowed = dialog;
}

bool operatorInputHeld() { return theFilter() && theFilter()->armed; }

} // namespace platform
