// The operator's picture keeps its unshaded text for a stretch of rows around the widget.
//
// A step of a run repaints a strip at the foot of the picture and a few rows at each edge of the
// talent's band. Drawn from the layout, each of those walks it and draws every glyph of each line
// it crosses, however few of their pixels show; drawn once for a few widget heights and copied,
// they cost a copy. The shading, the band's edge and the mark are drawn over the copy as before.
#include "operator/OperatorCanvas.h"

#include "platform/RichTextBox.h"
#include "prompt/PromptView.h"
#include "scriptview/KeptImages.h"

#include <QPainter>
#include <algorithm>

namespace {

// Rows kept beyond the widget, in widget heights: most of them ahead of the run, so that a run at
// full speed draws the stretch anew a few times a second at most.
constexpr double heightsAhead = 2.0;
constexpr double heightsBehind = 0.5;

bool drawsTheSameText(const auto& a, const auto& b)
{
    return a.scale == b.scale && a.document == b.document && a.background == b.background;
}

} // namespace

bool OperatorCanvas::keepText(int firstRow, int lastRow)
{
    const QPalette& colours = m_prompt->script().palette();
    const qreal ratio = devicePixelRatioF();
    const int textWidth = width() - gutterWidth;
    if (m_kept.valid && drawsTheSameText(m_kept.picture, m_picture) && m_kept.paletteKey == colours.cacheKey() &&
        m_kept.pixels.devicePixelRatio() == ratio && m_kept.pixels.width() == int(textWidth * ratio) && firstRow >= m_kept.top &&
        lastRow < m_kept.top + int(m_kept.pixels.height() / ratio))
        return true;

    m_kept.valid = false;
    // Moving up (the run goes forward), the rows below the widget come in next.
    const bool forward = m_lastDy < 0;
    const int h = height();
    const int above = int((forward ? heightsBehind : heightsAhead) * h);
    const int below = int((forward ? heightsAhead : heightsBehind) * h);
    const int first = std::min(firstRow, m_picture.offset - above);
    const int last = std::max(lastRow, m_picture.offset + h - 1 + below);
    const int rows = last - first + 1;
    // A stretch taller than the image limit is drawn from the layout as it comes.
    if (textWidth <= 0 || rows * ratio > 32767)
        return false;
    QImage pixels(QSize(textWidth, rows) * ratio, scriptview::keptImageFormat(colours.base()));
    if (pixels.isNull())
        return false;
    pixels.setDevicePixelRatio(ratio);
    {
        QPainter painter(&pixels);
        // Image row 0 is widget row first - offset at the current picture.
        painter.translate(-gutterWidth, m_picture.offset - first);
        drawText(painter, QRect(gutterWidth, first - m_picture.offset, textWidth, rows));
    }
    m_kept.pixels = std::move(pixels);
    m_kept.top = first;
    m_kept.picture = m_picture;
    m_kept.paletteKey = colours.cacheKey();
    m_kept.valid = true;
    return true;
}

void OperatorCanvas::copyKeptText(QPainter& painter, const QRect& dirty) const
{
    const qreal ratio = m_kept.pixels.devicePixelRatio();
    const QRectF source(QPointF(dirty.left() - gutterWidth, dirty.top() + m_picture.offset - m_kept.top) * ratio,
                        QSizeF(dirty.size()) * ratio);
    scriptview::drawImageWithin(painter, dirty, m_kept.pixels, source);
}
