#pragma once

#include <QImage>
#include <QRect>

class QBrush;
class QPainter;

namespace scriptview {

// Pictures of a document drawn once and copied into later repaints are kept in
// the format the window itself has where the background is opaque: the text is drawn as it would
// be in the window (subpixel smoothing included), and a copy is a straight copy of rows.
QImage::Format keptImageFormat(const QBrush& background);

// A repaint of several rectangles clips everything drawn in it to all of them, and the toolkit's
// raster engine then draws row by row through spans it builds anew for each call: for the few rows
// of a scroll step, many times what the drawing itself costs. Clipped to the one rectangle it
// fills (which lies within what is repainted), the same drawing copies or fills straight.
// Both leave the painter unclipped (the repaint's own region still applies).
void drawImageWithin(QPainter& painter, const QRect& target, const QImage& image, const QRectF& source);
void fillWithin(QPainter& painter, const QRect& target, const QBrush& brush);

} // namespace scriptview
