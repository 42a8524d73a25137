#include "scriptview/OverlayOnView.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QScopedValueRollback>
#include <QWidget>

namespace scriptview {

namespace {

bool isKeyEvent(const QEvent* event)
{
    const QEvent::Type type = event->type();
    return type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride;
}

} // namespace

OverlayOnView::OverlayOnView(QWidget& overlay, QAbstractScrollArea& area)
    : m_overlay(overlay), m_area(area), m_place(overlay.geometry())
{
    // The overlay starts in the window: its geometry is already in the window's coordinates.
    Q_ASSERT(overlay.parentWidget() == area.window());
    m_area.installEventFilter(this);
    m_area.viewport()->installEventFilter(this);
    seat();
}

OverlayOnView::~OverlayOnView()
{
    if (inView())
        putIn(*window());
}

QWidget* OverlayOnView::window() const { return m_area.window(); }

bool OverlayOnView::inView() const { return m_overlay.parentWidget() == m_area.viewport(); }

QRect OverlayOnView::geometry() const { return m_place; }

void OverlayOnView::setGeometry(const QRect& inWindow)
{
    m_place = inWindow;
    seat();
}

void OverlayOnView::move(const QPoint& inWindow) { setGeometry(QRect(inWindow, m_place.size())); }

void OverlayOnView::raise() { m_overlay.raise(); }

void OverlayOnView::seat()
{
    // A change of parent sends the view and the scroll area events of their own; the widget is
    // not seated again in the middle of it.
    if (m_seating)
        return;
    const QScopedValueRollback<bool> seating(m_seating, true);
    QWidget* top = window();
    QWidget* view = m_area.viewport();
    const QRect viewInWindow(view->mapTo(top, QPoint(0, 0)), view->size());
    putIn(view->isVisibleTo(top) && viewInWindow.contains(m_place) ? *view : *top);
}

void OverlayOnView::putIn(QWidget& holder)
{
    QWidget* top = window();
    const QRect inHolder(holder.mapFrom(top, m_place.topLeft()), m_place.size());
    if (m_overlay.parentWidget() == &holder) {
        m_overlay.setGeometry(inHolder);
        return;
    }
    const bool shown = !m_overlay.isHidden();
    // The window's focus widget, whether or not the window is active. Hiding the focused widget,
    // as a change of parent does, would hand the focus on to the next control, the script; with
    // the focus cleared first nothing else has it meanwhile.
    const bool focused = top->focusWidget() == &m_overlay;
    if (focused)
        m_overlay.clearFocus();
    const bool intoView = &holder == m_area.viewport();
    if (intoView)
        m_ownMousePropagation = m_overlay.testAttribute(Qt::WA_NoMousePropagation);
    m_overlay.setParent(&holder);
    // A click or a turn of the wheel that the widget leaves unused would otherwise go on to the
    // view, as if it were meant for the script.
    m_overlay.setAttribute(Qt::WA_NoMousePropagation, intoView || m_ownMousePropagation);
    m_overlay.setGeometry(inHolder);
    m_overlay.setVisible(shown);
    if (focused)
        m_overlay.setFocus(Qt::OtherFocusReason);
}

bool OverlayOnView::eventFilter(QObject* watched, QEvent* event)
{
    QWidget* view = m_area.viewport();
    if (isKeyEvent(event)) {
        // A key reaches the view only on its way up from a widget inside it (the view never has
        // the focus), and goes on to the scroll area next: there it stops, unused, and travels on
        // to the window as it would from a widget of the window.
        if (watched == view) {
            m_risingKey = event;
            return false;
        }
        if (watched == &m_area && event == m_risingKey) {
            m_risingKey = nullptr;
            event->ignore();
            return true;
        }
        m_risingKey = nullptr;
        return false;
    }
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::LayoutDirectionChange:
        // The view has moved in the window, grown or shrunk: the widget keeps its place in the
        // window, in or out of the view.
        if (watched == view || watched == &m_area)
            seat();
        break;
    default:
        break;
    }
    return false;
}

} // namespace scriptview
