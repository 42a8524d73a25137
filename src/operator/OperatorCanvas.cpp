#include "operator/OperatorCanvas.h"

#include "platform/RichTextBox.h"
#include "prompt/PromptTiming.h"
#include "prompt/PromptView.h"
#include "scriptview/RowRuns.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextDocument>
#include <cmath>

namespace {

// The reading height sits this far down the widget when the talent's whole screen above it does
// not fit: the operator wants to see what comes next more than what has gone.
constexpr double markFromTopWhenShort = 1.0 / 3.0;
const QColor beyondTheScreen(0, 0, 0, 120);
const QColor screenEdge(255, 255, 255, 160);
const QColor markColour(Qt::red);

double wrapWidth(const platform::RichTextBox& script)
{
    const double width = script.document()->textWidth();
    return width > 0 ? width : script.viewport()->width();
}

} // namespace

OperatorCanvas::OperatorCanvas(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("OperatorCanvas"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(160, 120);
    // A dash of four pixels and a gap of two, as a one-pixel dashed pen draws them.
    QImage dash(6, 1, QImage::Format_ARGB32_Premultiplied);
    dash.fill(Qt::transparent);
    for (int x = 0; x < 4; ++x)
        dash.setPixelColor(x, 0, screenEdge);
    m_edgeDashes = QBrush(dash);
}

void OperatorCanvas::watch(prompt::PromptView& prompt)
{
    m_prompt = &prompt;
    forgetKeptText();
    update();
}

bool OperatorCanvas::promptLoaded() const { return m_prompt && m_prompt->isLoaded(); }

OperatorCanvas::Picture OperatorCanvas::measure() const
{
    Picture p;
    if (!promptLoaded() || width() <= gutterWidth)
        return p;
    const platform::RichTextBox& script = m_prompt->script();
    const prompt::ScrollState state = prompt::PromptTiming::instance().scrollState();
    p.document = script.document();
    p.background = script.palette().color(QPalette::Base).rgb();
    p.scale = (width() - gutterWidth) / wrapWidth(script);
    const double shownHeight = height() / p.scale;
    const double shift = std::max(0.0, state.readingOffset - shownHeight * markFromTopWhenShort);
    // What the talent sees now: the view's real position, not the engine's accumulator.
    const double top = script.verticalScrollBar()->value() + shift;
    // A whole-pixel offset keeps each line at the same place on the widget between two pictures.
    p.offset = int(std::lround(top * p.scale));
    p.bandTop = -shift * p.scale;
    p.bandBottom = (state.viewHeight - shift) * p.scale;
    p.mark = (state.readingOffset - shift) * p.scale;
    return p;
}

double OperatorCanvas::canvasY(double documentY) const { return documentY * m_picture.scale - m_picture.offset; }

double OperatorCanvas::documentY(double y) const { return m_picture.scale > 0 ? (y + m_picture.offset) / m_picture.scale : 0; }

void OperatorCanvas::refresh()
{
    const Picture now = measure();
    if (now == m_picture)
        return;
    Picture movedOnly = m_picture;
    movedOnly.offset = now.offset;
    const int dy = m_picture.offset - now.offset;
    if (dy != 0)
        m_lastDy = dy;
    m_picture = now;
    if (!(movedOnly == now) || std::abs(dy) >= height() / 2) {
        update();
        return;
    }
    // The text moved by whole pixels and nothing else changed: the pixels still on the widget are
    // moved, and only the strip that comes into view is drawn. The shading is the same on either
    // side of a band edge except right at it, so the rows that crossed an edge are drawn again.
    scroll(0, dy, QRect(gutterWidth, 0, width() - gutterWidth, height()));
    const int reach = std::abs(dy) + 2;
    for (double edge : {now.bandTop, now.bandBottom})
        update(QRect(gutterWidth, int(std::floor(edge)) - reach, width() - gutterWidth, 2 * reach + 1));
}

void OperatorCanvas::layoutChanged(const QRectF& documentRect)
{
    forgetKeptText();
    if (m_picture.scale <= 0 || documentRect.isNull() || documentRect.height() > 1e6) {
        update();
        return;
    }
    const QRectF shown(gutterWidth + documentRect.x() * m_picture.scale, canvasY(documentRect.y()),
                       documentRect.width() * m_picture.scale, documentRect.height() * m_picture.scale);
    const QRect dirty = shown.toAlignedRect().adjusted(-1, -1, 1, 1).intersected(rect());
    if (!dirty.isEmpty())
        update(dirty);
}

void OperatorCanvas::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_picture = measure();
}

void OperatorCanvas::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (!promptLoaded() || m_picture.scale <= 0) {
        for (const QRect& part : event->region())
            painter.fillRect(part, palette().window());
        return;
    }
    // A step of a run repaints a strip at the foot and a few rows at each edge of the band. The
    // layout draws every line that crosses what it is asked to draw, so each run of rows is drawn
    // apart: asked for all at once, it would draw every line on the widget.
    for (const QRect& rows : scriptview::rowRunsOf(event->region()))
        paintRows(painter, rows);
}

void OperatorCanvas::setKeepsText(bool keeps)
{
    m_keepsText = keeps;
    forgetKeptText();
    update();
}

void OperatorCanvas::drawText(QPainter& painter, const QRect& dirty) const
{
    const platform::RichTextBox& script = m_prompt->script();
    const QPalette colours = script.palette();
    painter.fillRect(dirty, colours.base());
    // The prompt's own document and layout, drawn as its view draws it, without caret or selection.
    painter.save();
    painter.setClipRect(dirty);
    painter.translate(gutterWidth, -m_picture.offset);
    painter.scale(m_picture.scale, m_picture.scale);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = colours;
    context.clip =
        QRectF(0, (dirty.top() + m_picture.offset) / m_picture.scale, wrapWidth(script), dirty.height() / m_picture.scale + 1);
    script.document()->documentLayout()->draw(&painter, context);
    painter.restore();
}

void OperatorCanvas::paintRows(QPainter& painter, const QRect& dirty)
{
    const QRect text = QRect(gutterWidth, 0, width() - gutterWidth, height()).intersected(dirty);
    if (!text.isEmpty()) {
        if (m_keepsText && keepText(text.top() + m_picture.offset, text.bottom() + m_picture.offset))
            copyKeptText(painter, text);
        else
            drawText(painter, text);
    }

    // Everything over the text is drawn within this run alone (see drawImageWithin).
    painter.setClipRect(dirty);
    paintOverTheText(painter, dirty);
    painter.setClipping(false);
}

void OperatorCanvas::paintOverTheText(QPainter& painter, const QRect& dirty) const
{
    // Beyond the talent's screen: shaded, still readable.
    const QRectF rows(dirty);
    const double w = width();
    if (m_picture.bandTop > 0)
        painter.fillRect(QRectF(gutterWidth, 0, w, m_picture.bandTop).intersected(rows), beyondTheScreen);
    if (m_picture.bandBottom < height())
        painter.fillRect(QRectF(gutterWidth, m_picture.bandBottom, w, height() - m_picture.bandBottom).intersected(rows),
                         beyondTheScreen);
    // The bottom edge of the talent's screen, dashed. A dashed pen costs the raster engine a pass
    // per dash; a brush of one dash and its gap, repeated along one row, is a single fill.
    const int edge = int(std::lround(m_picture.bandBottom));
    if (edge >= dirty.top() && edge <= dirty.bottom()) {
        painter.setBrushOrigin(gutterWidth, 0);
        painter.fillRect(QRect(gutterWidth, edge, width() - gutterWidth, 1), m_edgeDashes);
    }

    // The reading height: a wedge pointing at the text, in the gutter.
    painter.fillRect(QRectF(0, 0, gutterWidth, height()).intersected(rows), palette().window());
    const double y = m_picture.mark;
    if (y + 8 < dirty.top() || y - 8 > dirty.bottom())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(markColour);
    const QPointF wedge[] = {{1, y - 7}, {gutterWidth - 1.0, y}, {1, y + 7}};
    painter.drawPolygon(wedge, 3);
    painter.restore();
}
