#include "platform/InputHold.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

namespace {

// One filter for the whole run, put in place when the application object is made and merely armed
// by a hold. Installing an application event filter while an event is being delivered shifts the
// list of filters the toolkit is walking for it, and the filters after the new one then see that
// event a second time: a key that opened a file would open it twice.
class HoldFilter : public QObject {
public:
    bool armed = false;
    QPointer<QWidget> allowed;
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QKeyEvent>>> keys;

    void release()
    {
        armed = false;
        allowed.clear();
        // Posted, so they arrive after the caller has finished what the hold protected.
        for (auto& [receiver, key] : std::exchange(keys, {}))
            if (receiver)
                QCoreApplication::postEvent(receiver, key.release());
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
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Close && !widget)
            return false;
        if (widget && allowed && (widget == allowed || allowed->isAncestorOf(widget)))
            return false;
        if (widget && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
            const auto* key = static_cast<QKeyEvent*>(event);
            keys.emplace_back(QPointer<QObject>(widget),
                              std::make_unique<QKeyEvent>(key->type(), key->key(), key->modifiers(), key->nativeScanCode(),
                                                          key->nativeVirtualKey(), key->nativeModifiers(), key->text(),
                                                          key->isAutoRepeat(), key->count()));
        }
        event->ignore();
        return true;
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
