/*
 * Collects, in view coordinates, the rectangles where visible widgets hide a view, from outside it
 * or from within.
 */
#include "scriptview/CoveringWidgets.h"

#include <QWidget>

namespace scriptview {

QRegion widgetsStackedOver(const QWidget& control, const QWidget& view)
{
    const QWidget* top = control.window();
    const QRect viewInWindow(view.mapTo(top, QPoint(0, 0)), view.size());
    QRegion covered;
    // Siblings later in their parent's list stand above; so do those of each parent in turn.
    for (const QWidget* w = &control; w != top && w->parentWidget(); w = w->parentWidget()) {
        const QObjectList& siblings = w->parentWidget()->children();
        // Qt lists children in stacking order, lowest first, so starting just past the widget's
        // own index skips those beneath it.
        for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(w)) + 1; i < siblings.size(); ++i) {
            const auto* sibling = qobject_cast<const QWidget*>(siblings.at(i));
            if (!sibling || sibling->isWindow() || !sibling->isVisible())
                continue;
            // Siblings found at different levels have different parents, so each is compared in
            // window coordinates first.
            const QRect over = QRect(sibling->mapTo(top, QPoint(0, 0)), sibling->size()) & viewInWindow;
            if (!over.isEmpty())
                covered += over.translated(-viewInWindow.topLeft());
        }
    }
    return covered;
}

QRegion widgetsInside(const QWidget& view)
{
    QRegion inside;
    // A child's geometry is already relative to the view and needs no mapping; parts beyond the
    // view's edge are cut off.
    for (const QObject* child : view.children()) {
        const auto* widget = qobject_cast<const QWidget*>(child);
        if (widget && !widget->isWindow() && widget->isVisible())
            inside += widget->geometry() & view.rect();
    }
    return inside;
}

} // namespace scriptview
