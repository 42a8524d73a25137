// Repainting the script beneath the widgets that stand over it, from a kept copy.
//
// With the toolbar hidden the speed slider stands over the script, so a scroll step cannot move
// those pixels by copying: the text beneath the slider moves while the slider stays. The rest of
// the view is moved by copying (the whole view with the slider inside it, see OverlayOnView, and
// the slider drawn again); what lies beneath the slider would have to be drawn anew on every step.
// The column of the view with the slider in it (its narrow side) is drawn once, for a stretch of
// the document well above and below the view, and each step copies the rows it needs.
#include "platform/RichTextBox.h"

#include <QScrollBar>
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace platform {

namespace {

// Rows of document kept beyond the rows a repaint needs, in view heights, most of them ahead of
// the view in the direction the run goes: a run at full speed moves ten thousand pixels a second,
// so the column is drawn again a few times a second at most, and at reading speeds every minute or
// so.
constexpr int viewHeightsAhead = 5;
constexpr int viewHeightsBehind = 1;

} // namespace

bool RichTextBox::keepCoveredColumn(const QRect& column, int top, int bottom)
{
    if (keepsRows(m_coveredColumn, column, top, bottom))
        return true;
    const int height = viewport()->height();
    // A step back (the content moving down) brings rows above the view in next.
    const bool goingBack = m_lastStepDy > 0;
    const int above = (goingBack ? viewHeightsAhead : viewHeightsBehind) * height;
    const int below = (goingBack ? viewHeightsBehind : viewHeightsAhead) * height;
    const int first = std::max(0, top - above);
    return drawKeptPixels(m_coveredColumn, column, first, bottom + below - first + 1, true);
}

std::optional<QRect> RichTextBox::coveredRowsChanging(const QRect& side, int dy)
{
    if (!keptPixelsDrawAsTheScript())
        return std::nullopt;
    ensureFullLayout();
    const int scrollY = verticalScrollBar()->value();
    const int height = viewport()->height();
    // View row r shows document row scrollY + r now and showed scrollY + dy + r before the step.
    const int top = scrollY + std::min(0, dy);
    const int bottom = scrollY + height - 1 + std::max(0, dy);
    if (!keepCoveredColumn(side, top, bottom) || top < m_coveredColumn.contentTop ||
        bottom - m_coveredColumn.contentTop >= int(m_coveredColumn.inkRows.size()))
        return std::nullopt;
    // The kept column holds every row asked for: view row r's ink now and before the step.
    const std::uint8_t* inkNow = m_coveredColumn.inkRows.data() + (scrollY - m_coveredColumn.contentTop);
    const std::uint8_t* inkBefore = inkNow + dy;
    // Mostly the text ends short of the slider: no ink in the column now or before the step.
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

QRegion RichTextBox::servedByCoveredColumn(QRegion& region)
{
    const QRegion covered = viewCoveredByWidgetsAbove();
    if (covered.isEmpty())
        return {};
    const QRect column = coveredSides(covered).narrow;
    const QRegion served = region & column;
    if (served.isEmpty())
        return {};
    const int scrollY = verticalScrollBar()->value();
    const QRect needed = served.boundingRect();
    if (!keepCoveredColumn(column, needed.top() + scrollY, needed.bottom() + scrollY))
        return {};
    region -= served;
    return served;
}

} // namespace platform
