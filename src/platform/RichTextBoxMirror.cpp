// Drawing the script control mirrored left to right, and reading the mouse through the same mirror.
//
// The view paints itself through a mirror transform: the text is drawn, not copied from an image,
// and there is still only the one document. Vertical scrolling keeps moving the view's pixels by
// copying them, since a mirrored view moved up is the mirror of the view moved up; only the strip
// that scrolls into view is drawn.
#include "platform/RichTextBox.h"

#include "scriptview/KeptImages.h"
#include "scriptview/RowRuns.h"

#include <QDropEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>

namespace platform {

namespace {

// Pixel column x of a view w pixels wide shows what column w - 1 - x shows unmirrored.
QTransform mirrorOf(int width) { return QTransform(-1, 0, 0, 1, width, 0); }

double mirroredX(double x, int width) { return width - 1 - x; }

} // namespace

void RichTextBox::setMirrored(bool on)
{
    if (on == m_mirrored)
        return;
    m_mirrored = on;
    // The scroll bar stands where the mirror shows it: at the left of the view. Only the frame's
    // layout follows this direction; the text keeps its own.
    setLayoutDirection(on ? Qt::RightToLeft : Qt::LeftToRight);
    viewport()->update();
}

// The editor asks to repaint the rectangle whose content changed (the caret blinking, typing, a
// new selection). Mirrored, that content shows at the opposite side, so the mirrored rectangle
// must be repainted as well.
void RichTextBox::updateMirrorOf(const QRectF& contentsRect)
{
    if (!m_mirrored)
        return;
    QWidget* view = viewport();
    if (contentsRect.isNull()) {
        view->update();
        return;
    }
    const QPointF offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
    QRect shown = contentsRect.translated(-offset).toAlignedRect().intersected(view->rect());
    if (shown.isEmpty())
        return;
    view->update(mirrorOf(view->width()).mapRect(shown));
}

void RichTextBox::paintInRows(QPaintEvent* event)
{
    // The editor draws every glyph of every line that crosses the bounding rectangle of what is
    // to be repainted, clip or not. A scroll step repaints a row at the foot of the view and a
    // little under the slider near the top: painted as one, that is every line on the screen.
    // Parts that lie apart from top to bottom are therefore painted one after the other.
    const QList<QRect> rows = scriptview::rowRunsOf(event->region());
    if (rows.size() <= 1) {
        QTextEdit::paintEvent(event);
        return;
    }
    for (const QRect& row : rows) {
        QPaintEvent part(row);
        QTextEdit::paintEvent(&part);
    }
}

void RichTextBox::paintEvent(QPaintEvent* event)
{
    if (m_drawingMirrored) {
        paintInRows(event);
        return;
    }
    QRegion region = event->region();
    QWidget* view = viewport();
    {
        // What kept pixels can paint is copied from them; the rest gets the background the
        // editor draws on (the view is opaque: the toolkit leaves that to it).
        QRegion fromColumn;
        QRegion fromRows;
        scriptview::ViewDrawing drawing;
        if (keptPixelsDrawAsTheScript()) {
            ensureFullLayout();
            drawing = viewDrawing();
            fromColumn = servedByCoveredColumn(region, drawing);
            fromRows = m_enteringRows.serve(drawing, region, m_lastStepDy);
        }
        QPainter painter(view);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        m_coveredColumn.copyInto(painter, drawing, fromColumn);
        m_enteringRows.copyInto(painter, drawing, fromRows);
        const QBrush background = view->palette().brush(view->backgroundRole());
        for (const QRect& part : region)
            scriptview::fillWithin(painter, part, background);
    }
    if (region.isEmpty())
        return;
    QPaintEvent rest(region);
    if (!m_mirrored) {
        paintInRows(&rest);
        return;
    }
    // The editor's own painting runs inside render() and draws through this painter, mirror and
    // all: the region to repaint, mirrored, is the part of the unmirrored view that shows there.
    const QTransform mirror = mirrorOf(view->width());
    const QRegion source = mirror.map(region);
    QPainter painter(view);
    painter.setTransform(mirror);
    const QScopedValueRollback<bool> inner(m_drawingMirrored, true);
    // render() paints the view a second time inside its own paint event, which the toolkit would
    // take for a repaint gone recursive; it is not one, so the flag is lifted for its duration.
    view->setAttribute(Qt::WA_WState_InPaintEvent, false);
    view->render(&painter, source.boundingRect().topLeft(), source, QWidget::RenderFlags());
    view->setAttribute(Qt::WA_WState_InPaintEvent, true);
}

bool RichTextBox::viewportEvent(QEvent* event)
{
    if (!m_mirrored)
        return QTextEdit::viewportEvent(event);
    const int width = viewport()->width();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        // The editor places the caret and selects where the operator sees the pointer.
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPointF at(mirroredX(mouse->position().x(), width), mouse->position().y());
        QMouseEvent seen(mouse->type(), at, mouse->scenePosition(), mouse->globalPosition(), mouse->button(), mouse->buttons(),
                         mouse->modifiers(), mouse->pointingDevice());
        seen.setTimestamp(mouse->timestamp());
        const bool handled = QTextEdit::viewportEvent(&seen);
        mouse->setAccepted(seen.isAccepted());
        return handled;
    }
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        const QPoint at(int(mirroredX(drag->position().x(), width)), int(drag->position().y()));
        QDragMoveEvent seen(at, drag->possibleActions(), drag->mimeData(), drag->buttons(), drag->modifiers(), drag->type());
        seen.setDropAction(drag->dropAction());
        const bool handled = QTextEdit::viewportEvent(&seen);
        drag->setDropAction(seen.dropAction());
        drag->setAccepted(seen.isAccepted());
        return handled;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QPointF at(mirroredX(drop->position().x(), width), drop->position().y());
        QDropEvent seen(at, drop->possibleActions(), drop->mimeData(), drop->buttons(), drop->modifiers());
        seen.setDropAction(drop->dropAction());
        const bool handled = QTextEdit::viewportEvent(&seen);
        drop->setDropAction(seen.dropAction());
        drop->setAccepted(seen.isAccepted());
        return handled;
    }
    default:
        return QTextEdit::viewportEvent(event);
    }
}

} // namespace platform
