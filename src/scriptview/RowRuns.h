#pragma once

#include <QList>
#include <QRect>
#include <QRegion>

namespace scriptview {

// The region's rectangles merged into runs of rows that lie apart from top to bottom: each run is
// the bounding rectangle of the rectangles that touch or overlap it from row to row. A repaint of
// a strip at the foot of a view and another near its top is two runs, and drawing each apart
// draws only the lines that cross it, where the bounding rectangle of the whole region would take
// in every line between them.
QList<QRect> rowRunsOf(const QRegion& region);

} // namespace scriptview
