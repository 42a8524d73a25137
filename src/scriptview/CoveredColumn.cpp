// Repainting the document beneath the widgets that stand over a view, from a kept copy.
//
// Where a widget stands over the text, a scroll step cannot move those pixels by copying: the
// text beneath the widget moves while the widget stays. The rest of the view is moved by copying
// (the whole view with the widget inside it, see OverlayOnView, and the widget drawn again); what
// lies beneath the widget would have to be drawn anew on every step. The column of the view with
// the widget in it (its narrow side) is drawn once, for a stretch of the document well above and
// below the view, and each step copies the rows it needs.
#include "scriptview/CoveredColumn.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace scriptview {

namespace {

// Rows of document kept beyond the rows a repaint needs, in view heights, most of them ahead of
// the view in the direction the run goes: a run at full speed moves ten thousand pixels a second,
// so the column is drawn again a few times a second at most, and at reading speeds every minute or
// so.
constexpr int viewHeightsAhead = 5;
constexpr int viewHeightsBehind = 1;

} // namespace

bool CoveredColumn::keep(const ViewDrawing& drawing, const QRect& column, int top, int bottom, int lastStepDy)
{
    if (m_kept.keeps(drawing, column, top, bottom))
        return true;
    const int height = drawing.viewHeight;
    // A step back (the content moving down) brings rows above the view in next.
    const bool goingBack = lastStepDy > 0;
    const int above = (goingBack ? viewHeightsAhead : viewHeightsBehind) * height;
    const int below = (goingBack ? viewHeightsBehind : viewHeightsAhead) * height;
    const int first = std::max(0, top - above);
    return m_kept.draw(drawing, column, first, bottom + below - first + 1, true);
}

std::optional<QRect> CoveredColumn::rowsChanging(const ViewDrawing& drawing, const QRect& side, int dy, int lastStepDy)
{
    const int scrollY = drawing.scrollY;
    const int height = drawing.viewHeight;
    // View row r shows document row scrollY + r now and showed scrollY + dy + r before the step.
    const int top = scrollY + std::min(0, dy);
    const int bottom = scrollY + height - 1 + std::max(0, dy);
    if (!keep(drawing, side, top, bottom, lastStepDy) || top < m_kept.contentTop() ||
        bottom - m_kept.contentTop() >= int(m_kept.inkRows().size()))
        return std::nullopt;
    // The kept column holds every row asked for: view row r's ink now and before the step.
    const std::uint8_t* inkNow = m_kept.inkRows().data() + (scrollY - m_kept.contentTop());
    const std::uint8_t* inkBefore = inkNow + dy;
    // Mostly the text ends short of the widget: no ink in the column now or before the step.
    const auto inkIn = [height](const std::uint8_t* rows) { return std::memchr(rows, 1, size_t(height)) != nullptr; };
    if (!inkIn(inkNow) && !inkIn(inkBefore))
        return QRect();
    const auto changes = [&](int r) { return (inkNow[r] | inkBefore[r]) != 0; };
    int first = 0;
    while (!changes(first))
        ++first;
    int last = height - 1;
    while (!changes(last))
        --last;
    // One rectangle from the first changing row to the last, copied from the kept column: the
    // rows between that do not change are copied as they are, which costs less than moving the
    // pieces of the side around the widgets and clipping to each run of changing rows.
    return QRect(side.left(), first, side.width(), last - first + 1);
}

QRegion CoveredColumn::serve(const ViewDrawing& drawing, const QRect& column, QRegion& region, int lastStepDy)
{
    const QRegion served = region & column;
    if (served.isEmpty())
        return {};
    const int scrollY = drawing.scrollY;
    const QRect needed = served.boundingRect();
    if (!keep(drawing, column, needed.top() + scrollY, needed.bottom() + scrollY, lastStepDy))
        return {};
    region -= served;
    return served;
}

} // namespace scriptview
