// Painting the rows a scroll step brings into view from a band of the document drawn ahead.
//
// Each step of a run moves the view's pixels by copying and repaints the strip that comes into
// view, a pixel or a few high. Drawn by the editor, that strip costs every glyph of the line it
// crosses, step after step. The rows ahead of the view, in the direction the run goes, are drawn
// once for hundreds of steps, and each step copies its strip from them.
#include "scriptview/EnteringRows.h"

#include "scriptview/RowRuns.h"

#include <algorithm>

namespace scriptview {

namespace {

// Rows drawn ahead: a run at reading speed draws them every twenty seconds or so, one at full
// speed twenty times a second (an eighth of what drawing its strips would cost).
constexpr int enteringRowsKept = 512;
// Only a step's strip is served from them: a repaint of much of the view (a jump, a new window)
// is drawn by the editor, as a band drawn for it would be thrown away at once.
constexpr int longestEnteringStrip = 128;

} // namespace

QRegion EnteringRows::serve(const ViewDrawing& drawing, QRegion& region, int lastStepDy)
{
    if (region.isEmpty())
        return {};
    const QRect wholeWidth(0, 0, drawing.viewWidth, drawing.viewHeight);
    const int scrollY = drawing.scrollY;
    QRegion served;
    for (const QRect& run : rowRunsOf(region)) {
        if (run.height() > longestEnteringStrip)
            continue;
        const int top = run.top() + scrollY;
        const int bottom = run.bottom() + scrollY;
        if (!m_kept.keeps(drawing, wholeWidth, top, bottom)) {
            // A step forward (the content moving up) brings rows below the view in next; a step
            // back, rows above it.
            const int first = lastStepDy > 0 ? std::max(0, bottom + 1 - enteringRowsKept) : top;
            if (!m_kept.draw(drawing, wholeWidth, first, std::max(enteringRowsKept, bottom - first + 1), false))
                continue;
        }
        served += region & QRect(wholeWidth.left(), run.top(), wholeWidth.width(), run.height());
    }
    region -= served;
    return served;
}

} // namespace scriptview
