/*
 * Cuts a view into rectangles around the bounding box of its covered region, so gaps between
 * separate widgets count as covered too.
 */
#include "scriptview/CoveredSides.h"

namespace scriptview {

CoveredSides coveredSides(const QRect& all, const QRegion& covered)
{
    const QRect band = covered.boundingRect();
    // QRect corners are inclusive, so the steps of one pixel make neighbours meet without
    // overlapping; a band touching the view's edge leaves that side zero wide.
    const QRect left(QPoint(all.left(), all.top()), QPoint(band.left() - 1, all.bottom()));
    const QRect right(QPoint(band.right() + 1, all.top()), QPoint(all.right(), all.bottom()));
    CoveredSides sides;
    sides.band = band;
    sides.wide = left.width() >= right.width() ? left : right;
    sides.narrow = sides.wide == left ? QRect(QPoint(band.left(), all.top()), all.bottomRight())
                                      : QRect(all.topLeft(), QPoint(band.right(), all.bottom()));
    sides.pieces = {left, right, QRect(QPoint(band.left(), all.top()), QPoint(band.right(), band.top() - 1)),
                    QRect(QPoint(band.left(), band.bottom() + 1), QPoint(band.right(), all.bottom()))};
    const QRect& narrow = sides.narrow;
    const QRect above(narrow.topLeft(), QPoint(narrow.right(), band.top() - 1));
    const QRect below(QPoint(narrow.left(), band.bottom() + 1), narrow.bottomRight());
    // In a view of rows 0 to 79 with the band on rows 10 to 29, 10 rows lie above and 50 below:
    // rows 30 to 79 are moved, rows 0 to 29 copied.
    if (above.height() >= below.height()) {
        sides.narrowMoved = above;
        sides.narrowCopied = QRect(QPoint(narrow.left(), band.top()), narrow.bottomRight());
    } else {
        sides.narrowMoved = below;
        sides.narrowCopied = QRect(narrow.topLeft(), QPoint(narrow.right(), band.bottom()));
    }
    return sides;
}

} // namespace scriptview
