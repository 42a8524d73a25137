/*
 * Picks the pixel format for kept pictures and paints with the clip narrowed to one target
 * rectangle.
 */
#include "scriptview/KeptImages.h"

#include <QBrush>
#include <QImage>
#include <QPainter>

namespace scriptview {

QImage::Format keptImageFormat(const QBrush& background)
{
    // Any brush but a solid, fully opaque one may leave pixels see-through, so its picture needs
    // an alpha channel.
    const bool opaque = background.style() == Qt::SolidPattern && background.color().alpha() == 255;
    return opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
}

void drawImageWithin(QPainter& painter, const QRect& target, const QImage& image, const QRectF& source)
{
    painter.setClipRect(target);
    painter.drawImage(QRectF(target), image, source);
    painter.setClipping(false);
}

void fillWithin(QPainter& painter, const QRect& target, const QBrush& brush)
{
    painter.setClipRect(target);
    painter.fillRect(target, brush);
    painter.setClipping(false);
}

} // namespace scriptview
