// Repainting the script beneath the widgets that stand over it, from a kept copy.
//
// With the toolbar hidden the speed slider stands over the script, so a scroll step cannot move
// those pixels by copying: the text beneath the slider moves while the slider stays. The wide side
// of the view clear of the slider is moved by copying; the narrow side with the slider on it would
// have to be drawn anew on every step, which costs the layout walk and every glyph of each line it
// crosses, several times what moving the rest of the view costs. That column is drawn once, for a
// stretch of the document well above and below the view, and each step copies the rows it needs.
#include "platform/RichTextBox.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextFrame>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The toolkit hands the blending of an area taller than about a hundred rows to its thread pool;
// for a column this narrow the hand-over costs more than the copy itself.
constexpr int rowsPerCopy = 64;

// Rows of document kept above and below the rows a repaint needs, in view heights: a run at full
// speed moves ten thousand pixels a second, so the column is drawn again a few times a second at
// most, and at reading speeds every minute or so.
constexpr int viewHeightsKept = 3;

} // namespace

void RichTextBox::watchTheEditorsRepaints()
{
    // The editor asks for a repaint of whatever it draws differently (an edit, a new layout, the
    // caret, a selection, new colours): the kept column may no longer be what it would draw, and
    // a mirrored view repaints the mirror of that place. The request comes from the editor's
    // internal text control, a child of this control, as a signal named updateRequest.
    for (QObject* child : children()) {
        if (child->metaObject()->indexOfSignal("updateRequest(QRectF)") < 0)
            continue;
        connect(child, SIGNAL(updateRequest(QRectF)), this, SLOT(forgetCoveredColumn()));
        connect(child, SIGNAL(updateRequest(QRectF)), this, SLOT(updateMirrorOf(QRectF)));
        return;
    }
}

bool RichTextBox::coveredColumnDrawsAsTheScript() const
{
    // The kept column holds the text alone: no caret, no selection, no placeholder. Where any of
    // those could show, or the document draws a background of its own across the view, the column
    // is drawn by the editor as usual.
    if (hasFocus() || textCursor().hasSelection() || !extraSelections().isEmpty())
        return false;
    if (lineWrapMode() != QTextEdit::WidgetWidth || document()->isEmpty())
        return false;
    return document()->rootFrame()->frameFormat().background().style() == Qt::NoBrush;
}

bool RichTextBox::keepCoveredColumn(const QRect& column, int top, int bottom)
{
    const QWidget* view = viewport();
    const int scrollX = horizontalScrollBar()->value();
    CoveredColumn& kept = m_coveredColumn;
    const qreal ratio = view->devicePixelRatio();
    if (kept.valid && kept.viewColumn.left() == column.left() && kept.viewColumn.right() == column.right() &&
        kept.scrollX == scrollX && kept.viewWidth == view->width() && kept.mirrored == m_mirrored &&
        kept.paletteKey == palette().cacheKey() && kept.pixels.devicePixelRatio() == ratio && top >= kept.contentTop &&
        bottom < kept.contentTop + int(kept.pixels.height() / ratio))
        return true;

    const int margin = viewHeightsKept * view->height();
    const int first = std::max(0, top - margin);
    const int rows = bottom + margin - first + 1;
    // A column taller than the image limit is left to the editor.
    if (qint64(rows) * ratio > 32767)
        return false;
    QImage pixels(QSize(column.width(), rows) * ratio, QImage::Format_ARGB32_Premultiplied);
    if (pixels.isNull())
        return false;
    pixels.setDevicePixelRatio(ratio);
    const QBrush background = view->palette().brush(view->backgroundRole());
    {
        QPainter painter(&pixels);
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
    kept.inkRows.assign(size_t(rows), true);
    if (background.style() == Qt::SolidPattern) {
        const QRgb plain = qPremultiply(background.color().rgba());
        for (int row = 0; row < rows; ++row) {
            // Every pixel row of the image that the view's row covers, at any scale.
            const int firstY = int(std::floor(row * ratio));
            const int lastY = std::min(pixels.height(), int(std::ceil((row + 1) * ratio)));
            bool ink = false;
            for (int y = firstY; y < lastY && !ink; ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
                ink = std::any_of(line, line + pixels.width(), [plain](QRgb p) { return p != plain; });
            }
            kept.inkRows[size_t(row)] = ink;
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

std::optional<QRegion> RichTextBox::coveredRowsChanging(const QRect& side, int dy)
{
    if (!coveredColumnDrawsAsTheScript())
        return std::nullopt;
    ensureFullLayout();
    const int scrollY = verticalScrollBar()->value();
    const int height = viewport()->height();
    // View row r shows document row scrollY + r now and showed scrollY + dy + r before the step.
    const int top = scrollY + std::min(0, dy);
    const int bottom = scrollY + height - 1 + std::max(0, dy);
    if (!keepCoveredColumn(side, top, bottom))
        return std::nullopt;
    const CoveredColumn& kept = m_coveredColumn;
    const auto inkAt = [&kept](int documentRow) {
        const int i = documentRow - kept.contentTop;
        return i >= 0 && i < int(kept.inkRows.size()) && kept.inkRows[size_t(i)];
    };
    QRegion changing;
    int runStart = -1;
    for (int r = 0; r <= height; ++r) {
        const bool changes = r < height && (inkAt(scrollY + r) || inkAt(scrollY + dy + r));
        if (changes && runStart < 0)
            runStart = r;
        if (!changes && runStart >= 0) {
            changing += QRect(side.left(), runStart, side.width(), r - runStart);
            runStart = -1;
        }
    }
    return changing;
}

void RichTextBox::paintCoveredColumn(QRegion& region)
{
    const QRegion covered = viewCoveredByWidgetsAbove();
    if (covered.isEmpty())
        return;
    const QRect column = coveredSides(covered).narrow;
    const QRegion toPaint = region & column;
    if (toPaint.isEmpty() || !coveredColumnDrawsAsTheScript())
        return;
    ensureFullLayout();
    const int scrollY = verticalScrollBar()->value();
    const QRect needed = toPaint.boundingRect();
    if (!keepCoveredColumn(column, needed.top() + scrollY, needed.bottom() + scrollY))
        return;
    const CoveredColumn& kept = m_coveredColumn;
    const qreal ratio = kept.pixels.devicePixelRatio();
    QPainter painter(viewport());
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& part : toPaint) {
        for (int y = part.top(); y <= part.bottom(); y += rowsPerCopy) {
            const QRect target(part.left(), y, part.width(), std::min(rowsPerCopy, part.bottom() - y + 1));
            const QRectF source(QPointF(target.left() - column.left(), target.top() + scrollY - kept.contentTop) * ratio,
                                QSizeF(target.size()) * ratio);
            painter.drawImage(QRectF(target), kept.pixels, source);
        }
    }
    region -= toPaint;
}

} // namespace platform
