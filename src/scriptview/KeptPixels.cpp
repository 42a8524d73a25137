// Drawing parts of a scrolling view once, for a stretch of its document, and copying them into
// the view from then on.
//
// A scroll step repaints a few rows of the view: the strip the step brings into view and, while
// a widget stands over the text, the column beneath it. Drawn by the editor, each of
// those repaints walks the layout and draws every glyph of each line it crosses, however few of
// their pixels show. Drawn once for hundreds of rows and copied, they cost a copy.
#include "scriptview/KeptPixels.h"

#include "scriptview/KeptImages.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QRegion>
#include <QTextDocument>
#include <QTextFrame>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace scriptview {

namespace {

// The pixel value that `image` holds where it is filled with `colour`.
QRgb pixelOf(const QImage& image, const QColor& colour)
{
    QImage one(1, 1, image.format());
    one.fill(colour);
    return *reinterpret_cast<const QRgb*>(one.constScanLine(0));
}

} // namespace

bool KeptPixels::keeps(const ViewDrawing& drawing, const QRect& column, int top, int bottom) const
{
    const qreal ratio = drawing.ratio;
    return m_valid && m_viewColumn.left() == column.left() && m_viewColumn.right() == column.right() &&
           m_scrollX == drawing.scrollX && m_viewWidth == drawing.viewWidth && m_mirrored == drawing.mirrored &&
           m_paletteKey == drawing.paletteKey && m_pixels.devicePixelRatio() == ratio && top >= m_contentTop &&
           bottom < m_contentTop + int(m_pixels.height() / ratio);
}

bool KeptPixels::draw(const ViewDrawing& drawing, const QRect& column, int first, int rows, bool findInk)
{
    m_valid = false;
    const int scrollX = drawing.scrollX;
    const qreal ratio = drawing.ratio;
    // A stretch taller than the image limit is left to the editor.
    if (rows <= 0 || qint64(rows) * ratio > 32767)
        return false;
    const QBrush& background = drawing.background;
    const QSize size = QSize(column.width(), rows) * ratio;
    const QImage::Format format = keptImageFormat(background);
    // The image drawn last is drawn over again where it has the size: a run draws a band of the
    // same size again and again, and a fresh one would be megabytes to allocate and touch anew.
    QImage pixels = std::move(m_pixels);
    if (pixels.size() != size || pixels.format() != format)
        pixels = QImage(size, format);
    if (pixels.isNull())
        return false;
    pixels.setDevicePixelRatio(ratio);
    const bool plainBackground = background.style() == Qt::SolidPattern;
    // A plain fill of the whole image, by the image itself: the painter would hand a fill this
    // large to the toolkit's thread pool in slices.
    if (plainBackground)
        pixels.fill(background.color());
    {
        QPainter painter(&pixels);
        if (!plainBackground)
            painter.fillRect(QRect(0, 0, column.width(), rows), background);
        const int width = drawing.viewWidth;
        // Column x of the view shows what the document draws at x (mirrored: at width - 1 - x),
        // as the view's own painting places it.
        if (drawing.mirrored)
            painter.setTransform(QTransform(-1, 0, 0, 1, width - column.left(), 0));
        else
            painter.translate(-column.left(), 0);
        const int left = drawing.mirrored ? width - 1 - column.right() : column.left();
        const QRectF drawn(left + scrollX, first, column.width(), rows);
        painter.translate(-scrollX, -first);
        painter.setClipRect(drawn);
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette = drawing.palette;
        context.clip = drawn;
        drawing.document->documentLayout()->draw(&painter, context);
    }
    // Rows that show nothing but a plain background stay the same through a step.
    m_inkRows.assign(findInk ? size_t(rows) : 0, 1);
    if (findInk && plainBackground) {
        // A row of nothing but the background, as the fill left it, to compare each row with.
        const std::vector<QRgb> plainRow(size_t(pixels.width()), pixelOf(pixels, background.color()));
        const size_t rowBytes = plainRow.size() * sizeof(QRgb);
        for (int row = 0; row < rows; ++row) {
            // Every pixel row of the image that the view's row covers, at any scale.
            const int firstY = int(std::floor(row * ratio));
            const int lastY = std::min(pixels.height(), int(std::ceil((row + 1) * ratio)));
            bool ink = false;
            for (int y = firstY; y < lastY && !ink; ++y)
                ink = std::memcmp(pixels.constScanLine(y), plainRow.data(), rowBytes) != 0;
            m_inkRows[size_t(row)] = ink ? 1 : 0;
        }
    }
    m_pixels = std::move(pixels);
    m_viewColumn = column;
    m_contentTop = first;
    m_scrollX = scrollX;
    m_viewWidth = drawing.viewWidth;
    m_mirrored = drawing.mirrored;
    m_paletteKey = drawing.paletteKey;
    m_valid = true;
    return true;
}

void KeptPixels::copyInto(QPainter& painter, const ViewDrawing& drawing, const QRegion& region) const
{
    const int scrollY = drawing.scrollY;
    const qreal ratio = m_pixels.devicePixelRatio();
    for (const QRect& part : region) {
        const QRectF source(QPointF(part.left() - m_viewColumn.left(), part.top() + scrollY - m_contentTop) * ratio,
                            QSizeF(part.size()) * ratio);
        drawImageWithin(painter, part, m_pixels, source);
    }
}

} // namespace scriptview
