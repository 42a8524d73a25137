// Drawing parts of the script control's view once, for a stretch of the script, and copying them
// into the view from then on.
//
// A scroll step repaints a few rows of the view: the strip the step brings into view and, while
// the speed slider stands over the script, the column beneath it. Drawn by the editor, each of
// those repaints walks the layout and draws every glyph of each line it crosses, however few of
// their pixels show. Drawn once for hundreds of rows and copied, they cost a copy.
#include "platform/KeptImages.h"
#include "platform/RichTextBox.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextFrame>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// The pixel value that `image` holds where it is filled with `colour`.
QRgb pixelOf(const QImage& image, const QColor& colour)
{
    QImage one(1, 1, image.format());
    one.fill(colour);
    return *reinterpret_cast<const QRgb*>(one.constScanLine(0));
}

} // namespace

void RichTextBox::watchTheEditorsRepaints()
{
    // The editor asks for a repaint of whatever it draws differently (an edit, a new layout, the
    // caret, a selection, new colours): kept pixels may no longer be what it would draw, and a
    // mirrored view repaints the mirror of that place. The request comes from the editor's
    // internal text control, a child of this control, as a signal named updateRequest.
    for (QObject* child : children()) {
        if (child->metaObject()->indexOfSignal("updateRequest(QRectF)") < 0)
            continue;
        connect(child, SIGNAL(updateRequest(QRectF)), this, SLOT(forgetKeptPixels()));
        connect(child, SIGNAL(updateRequest(QRectF)), this, SLOT(updateMirrorOf(QRectF)));
        return;
    }
}

bool RichTextBox::keptPixelsDrawAsTheScript() const
{
    // Kept pixels hold the text alone: no caret, no selection, no placeholder. Where any of those
    // could show, or the document draws a background of its own across the view, the editor
    // draws as usual.
    if (hasFocus() || textCursor().hasSelection() || !extraSelections().isEmpty())
        return false;
    if (lineWrapMode() != QTextEdit::WidgetWidth || document()->isEmpty())
        return false;
    return document()->rootFrame()->frameFormat().background().style() == Qt::NoBrush;
}

bool RichTextBox::keepsRows(const KeptPixels& kept, const QRect& column, int top, int bottom) const
{
    const QWidget* view = viewport();
    const qreal ratio = view->devicePixelRatio();
    return kept.valid && kept.viewColumn.left() == column.left() && kept.viewColumn.right() == column.right() &&
           kept.scrollX == horizontalScrollBar()->value() && kept.viewWidth == view->width() && kept.mirrored == m_mirrored &&
           kept.paletteKey == palette().cacheKey() && kept.pixels.devicePixelRatio() == ratio && top >= kept.contentTop &&
           bottom < kept.contentTop + int(kept.pixels.height() / ratio);
}

bool RichTextBox::drawKeptPixels(KeptPixels& kept, const QRect& column, int first, int rows, bool findInk)
{
    kept.valid = false;
    const QWidget* view = viewport();
    const int scrollX = horizontalScrollBar()->value();
    const qreal ratio = view->devicePixelRatio();
    // A stretch taller than the image limit is left to the editor.
    if (rows <= 0 || qint64(rows) * ratio > 32767)
        return false;
    const QBrush background = view->palette().brush(view->backgroundRole());
    const QSize size = QSize(column.width(), rows) * ratio;
    const QImage::Format format = keptImageFormat(background);
    // The image drawn last is drawn over again where it has the size: a run draws a band of the
    // same size again and again, and a fresh one would be megabytes to allocate and touch anew.
    QImage pixels = std::move(kept.pixels);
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
        const int width = view->width();
        // Column x of the view shows what the document draws at x (mirrored: at width - 1 - x),
        // as the view's own painting places it.
        if (m_mirrored)
            painter.setTransform(QTransform(-1, 0, 0, 1, width - column.left(), 0));
        else
            painter.translate(-column.left(), 0);
        const int left = m_mirrored ? width - 1 - column.right() : column.left();
        const QRectF drawn(left + scrollX, first, column.width(), rows);
        painter.translate(-scrollX, -first);
        painter.setClipRect(drawn);
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette = palette();
        context.clip = drawn;
        document()->documentLayout()->draw(&painter, context);
    }
    // Rows that show nothing but a plain background stay the same through a step.
    kept.inkRows.assign(findInk ? size_t(rows) : 0, 1);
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
            kept.inkRows[size_t(row)] = ink ? 1 : 0;
        }
    }
    kept.pixels = std::move(pixels);
    kept.viewColumn = column;
    kept.contentTop = first;
    kept.scrollX = scrollX;
    kept.viewWidth = view->width();
    kept.mirrored = m_mirrored;
    kept.paletteKey = palette().cacheKey();
    kept.valid = true;
    return true;
}

void RichTextBox::copyKeptPixels(QPainter& painter, const KeptPixels& kept, const QRegion& region) const
{
    const int scrollY = verticalScrollBar()->value();
    const qreal ratio = kept.pixels.devicePixelRatio();
    for (const QRect& part : region) {
        const QRectF source(QPointF(part.left() - kept.viewColumn.left(), part.top() + scrollY - kept.contentTop) * ratio,
                            QSizeF(part.size()) * ratio);
        drawImageWithin(painter, part, kept.pixels, source);
    }
}

} // namespace platform
