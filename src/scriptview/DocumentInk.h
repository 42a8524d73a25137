#pragma once

#include <QRectF>

class QTextDocument;

namespace scriptview {

// Whether `document`, laid out, draws nothing but its background in `area` (document
// coordinates): no line's text, nor anything whose extent its lines do not tell (a table, a
// shaded paragraph, a rule, a bullet). `startBlock` is where the search for the area starts and
// where it ended: a run asks about much the same place step after step.
bool drawsOnlyBackground(const QTextDocument& document, const QRectF& area, int& startBlock);

} // namespace scriptview
