#include "scriptview/RowRuns.h"

namespace scriptview {

QList<QRect> rowRunsOf(const QRegion& region)
{
    // A region's rectangles come sorted from top to bottom.
    QList<QRect> runs;
    for (const QRect& r : region) {
        if (!runs.isEmpty() && r.top() <= runs.last().bottom() + 1)
            runs.last() |= r;
        else
            runs.append(r);
    }
    return runs;
}

} // namespace scriptview
