#pragma once

#include <QRect>
#include <QRegion>
#include <array>

namespace scriptview {

// A view's parts around the widgets that cover it: the wider side clear of them, the narrow side
// with them, the band they span, and the four pieces (left, right, above, below) clear of them.
// The narrow side splits in two along the band's edge: the longer stretch beyond the widgets
// (above or below them), which a step moves by copying, and the rest, which it draws again. Each
// piece moved costs the toolkit about as much as copying a few thousand pixels, so the short
// stretch and the strip beside the widgets go with the part drawn again.
struct CoveredSides {
    QRect band;
    QRect wide;
    QRect narrow;
    std::array<QRect, 4> pieces;
    QRect narrowMoved;
    QRect narrowCopied;
};

// The sides of the view `all` (view coordinates) around the `covered` region.
CoveredSides coveredSides(const QRect& all, const QRegion& covered);

} // namespace scriptview
