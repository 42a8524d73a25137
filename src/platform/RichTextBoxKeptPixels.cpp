// The script control's use of pixels kept to stand for the script (see scriptview::KeptPixels):
// when they may, what they are drawn with, and which parts of a repaint they serve.
#include "platform/RichTextBox.h"

#include <QScrollBar>
#include <QTextDocument>
#include <QTextFrame>

namespace platform {

void RichTextBox::watchTheEditorsRepaints()
{
    // The editor asks for a repaint of whatever it draws differently (an edit, a new layout, the
    // caret, a selection, new colours): kept pixels may no longer be what it would draw, and a
    // mirrored view repaints the mirror of that place. The request comes from the editor's
    // internal text control, a child of this control, as a signal named updateRequest.
    for (QObject* child : children()) {
        if (child->metaObject()->indexOfSignal("updateRequest(QRectF)") < 0)
            continue;
        connect(child, SIGNAL(updateRequest(QRectF)), this, SLOT(forgetKeptPixels()));
        connect(child, SIGNAL(updateRequest(QRectF)), this, SLOT(updateMirrorOf(QRectF)));
        return;
    }
}

bool RichTextBox::keptPixelsDrawAsTheScript() const
{
    // Kept pixels hold the text alone: no caret, no selection, no placeholder. Where any of those
    // could show, or the document draws a background of its own across the view, the editor
    // draws as usual.
    if (hasFocus() || textCursor().hasSelection() || !extraSelections().isEmpty())
        return false;
    if (lineWrapMode() != QTextEdit::WidgetWidth || document()->isEmpty())
        return false;
    return document()->rootFrame()->frameFormat().background().style() == Qt::NoBrush;
}

scriptview::ViewDrawing RichTextBox::viewDrawing() const
{
    const QWidget* view = viewport();
    scriptview::ViewDrawing drawing;
    drawing.document = document();
    drawing.palette = palette();
    drawing.paletteKey = palette().cacheKey();
    drawing.background = view->palette().brush(view->backgroundRole());
    drawing.viewWidth = view->width();
    drawing.viewHeight = view->height();
    drawing.scrollX = horizontalScrollBar()->value();
    drawing.scrollY = verticalScrollBar()->value();
    drawing.mirrored = m_mirrored;
    drawing.ratio = view->devicePixelRatio();
    return drawing;
}

QRegion RichTextBox::servedByCoveredColumn(QRegion& region, const scriptview::ViewDrawing& drawing)
{
    const QRegion covered = viewCoveredByWidgetsAbove();
    if (covered.isEmpty())
        return {};
    return m_coveredColumn.serve(drawing, coveredSides(covered).narrow, region, m_lastStepDy);
}

std::optional<QRect> RichTextBox::coveredRowsChanging(const QRect& side, int dy)
{
    if (!keptPixelsDrawAsTheScript())
        return std::nullopt;
    ensureFullLayout();
    return m_coveredColumn.rowsChanging(viewDrawing(), side, dy, m_lastStepDy);
}

} // namespace platform
