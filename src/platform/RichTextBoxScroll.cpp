#include "platform/RichTextBox.h"

#include <QAbstractTextDocumentLayout>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTextDocument>
#include <algorithm>

namespace platform {

namespace {
// Hidden scripts wrap at least this wide, also when no screen is attached yet.
constexpr int MinimumHiddenWrapWidth = 1024;
} // namespace

// Qt lays a long document out lazily, a slice per timer tick, and meanwhile sets the scroll range
// from an extrapolated height: a run towards the end would stop wherever that estimate ends. So
// whatever reports or sets the scroll position first finishes the layout. Once it is complete
// (the usual case after the first tick) the check costs two comparisons.
void RichTextBox::ensureFullLayout() const
{
    const int contentHeight = document()->documentLayout()->documentSize().toSize().height();
    const QScrollBar* bar = verticalScrollBar();
    const int page = viewport()->height();
    if (bar->pageStep() == page && bar->maximum() == std::max(0, contentHeight - page))
        return;
    // A resize to the same width is how QTextEdit recomputes its scroll range from the layout.
    QResizeEvent sameSize(viewport()->size(), viewport()->size());
    const_cast<RichTextBox*>(this)->QTextEdit::resizeEvent(&sameSize);
}

void RichTextBox::resizeEvent(QResizeEvent* event)
{
    if (event->oldSize().width() != event->size().width())
        keepWrapWidthWithinLayout(event->oldSize().width(), event->size().width());
    QTextEdit::resizeEvent(event);
    // A new width lays the whole document out again.
    if (event->oldSize().width() != event->size().width())
        ensureFullLayout();
}

int RichTextBox::hiddenWrapWidth() const
{
    const QScreen* where = screen();
    return std::max(where ? where->geometry().width() : 0, MinimumHiddenWrapWidth);
}

void RichTextBox::wrapAtScreenWidthWhileHidden()
{
    if (isVisible())
        return;
    // Wrapped at a design width of a hundred pixels or so, a long script would grow tens of
    // millions of pixels tall: far slower to lay out, and past what the layout can finish.
    const int width = hiddenWrapWidth();
    if (lineWrapMode() == QTextEdit::FixedPixelWidth && lineWrapColumnOrWidth() == width)
        return;
    setLineWrapColumnOrWidth(width);
    setLineWrapMode(QTextEdit::FixedPixelWidth);
}

void RichTextBox::showEvent(QShowEvent* event)
{
    QTextEdit::showEvent(event);
    if (lineWrapMode() != QTextEdit::WidgetWidth) {
        setLineWrapMode(QTextEdit::WidgetWidth);
        ensureFullLayout();
    }
}

void RichTextBox::finishLayoutSoon()
{
    if (m_layoutPending)
        return;
    m_layoutPending = true;
    // The layout hears of an edit after the document reports it; by the next turn of the event
    // loop (well before Qt's layout timer) it knows what there is to do.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_layoutPending = false;
            ensureFullLayout();
        },
        Qt::QueuedConnection);
}

void RichTextBox::watchDocument()
{
    connect(document(), &QTextDocument::contentsChange, this, &RichTextBox::finishLayoutSoon, Qt::UniqueConnection);
}

QPoint RichTextBox::scrollPos() const { return {horizontalScrollBar()->value(), verticalScrollBar()->value()}; }

void RichTextBox::setScrollPos(QPoint point)
{
    ensureFullLayout();
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(std::clamp(point.y(), 0, bar->maximum()));
}

ScrollBarInfo RichTextBox::verticalScrollInfo() const
{
    ensureFullLayout();
    const QScrollBar* bar = verticalScrollBar();
    ScrollBarInfo info;
    info.nMin = 0;
    info.nPage = viewport()->height();
    info.nPos = bar->value();
    // The range runs to the last pixel of the content, or of the page when the content is shorter.
    info.nMax = bar->maximum() + info.nPage - 1;
    info.nTrackPos = bar->sliderPosition();
    return info;
}

} // namespace platform
