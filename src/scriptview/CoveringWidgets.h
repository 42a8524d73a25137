#pragma once

#include <QRegion>

class QWidget;

namespace scriptview {

// The parts of a scroll area's `view` that visible widgets stacked above `control` (the scroll
// area) cover, in the view's coordinates: siblings later in their parent's list, and those of each
// parent in turn, up to the window.
QRegion widgetsStackedOver(const QWidget& control, const QWidget& view);
// The parts of `view` that its own visible child widgets cover (see OverlayOnView).
QRegion widgetsInside(const QWidget& view);

} // namespace scriptview
