#pragma once

#include "scriptview/KeptPixels.h"

#include <QRect>
#include <QRegion>
#include <optional>

namespace scriptview {

// The column of a view that widgets standing over it cover, kept for a stretch of the document
// above and below the view: while a widget stands over the text, a scroll step cannot move the
// pixels beneath it by copying (the text moves, the widget stays), and drawing them anew on every
// step would cost every glyph of each line there. Each step copies the rows it needs instead.
class CoveredColumn {
public:
    // Keeps document rows top..bottom of the view's `column`, drawn now, and a stretch beyond them
    // ahead of a run going the way `lastStepDy` went. False when the column cannot be kept.
    bool keep(const ViewDrawing& drawing, const QRect& column, int top, int bottom, int lastStepDy);
    // Where a scroll step of `dy` changes the pixels of the narrow `side`: the rows from the first
    // to the last where the document draws anything there before the step or after it (empty:
    // none). None when the kept column cannot stand for the document there.
    std::optional<QRect> rowsChanging(const ViewDrawing& drawing, const QRect& side, int dy, int lastStepDy);
    // The part of `region` (view coordinates) within `column` that the kept column paints, taken
    // out of `region`.
    QRegion serve(const ViewDrawing& drawing, const QRect& column, QRegion& region, int lastStepDy);
    void copyInto(QPainter& painter, const ViewDrawing& drawing, const QRegion& region) const
    {
        m_kept.copyInto(painter, drawing, region);
    }
    void forget() { m_kept.forget(); }

private:
    KeptPixels m_kept;
};

} // namespace scriptview
