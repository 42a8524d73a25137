#pragma once

#include "scriptview/KeptPixels.h"

#include <QRegion>

namespace scriptview {

// The rows a run brings into view next, the whole width of the view, drawn ahead in the direction
// it goes: each step of a run moves the view's pixels by copying and repaints the strip that comes
// into view, a pixel or a few high, which is then copied from these rows.
class EnteringRows {
public:
    // The part of `region` (view coordinates) these rows paint, taken out of `region`: the short
    // strips a step repaints, not a repaint of much of the view.
    QRegion serve(const ViewDrawing& drawing, QRegion& region, int lastStepDy);
    void copyInto(QPainter& painter, const ViewDrawing& drawing, const QRegion& region) const
    {
        m_kept.copyInto(painter, drawing, region);
    }
    void forget() { m_kept.forget(); }

private:
    KeptPixels m_kept;
};

} // namespace scriptview
