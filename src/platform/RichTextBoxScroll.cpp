#include "platform/RichTextBox.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QInputMethod>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTextDocument>
#include <algorithm>

namespace platform {

namespace {
// Hidden scripts wrap at least this wide, also when no screen is attached yet.
constexpr int MinimumHiddenWrapWidth = 1024;
// Narrower than any prompt's script: a hidden control this narrow is at its design size.
constexpr int MinimumWorkingWidth = 320;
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
    // The view will be the control less its scroll bar, which is always there (the control has no
    // frame). Until then the view keeps whatever size it had when last laid out.
    const int shownWidth = width() - verticalScrollBar()->sizeHint().width();
    if (shownWidth >= MinimumWorkingWidth)
        return shownWidth;
    const QScreen* where = screen();
    return std::max(where ? where->geometry().width() : 0, MinimumHiddenWrapWidth);
}

void RichTextBox::wrapAtHiddenWidth()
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

QRegion RichTextBox::viewCoveredByWidgetsAbove() const
{
    const QWidget* view = viewport();
    const QWidget* top = window();
    const QRect viewInWindow(view->mapTo(top, QPoint(0, 0)), view->size());
    QRegion covered;
    // Siblings later in their parent's list stand above; so do those of each parent in turn.
    for (const QWidget* w = this; w != top && w->parentWidget(); w = w->parentWidget()) {
        const QObjectList& siblings = w->parentWidget()->children();
        for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(w)) + 1; i < siblings.size(); ++i) {
            const auto* sibling = qobject_cast<const QWidget*>(siblings.at(i));
            if (!sibling || sibling->isWindow() || !sibling->isVisible())
                continue;
            const QRect over = QRect(sibling->mapTo(top, QPoint(0, 0)), sibling->size()) & viewInWindow;
            if (!over.isEmpty())
                covered += over.translated(-viewInWindow.topLeft());
        }
    }
    return covered;
}

void RichTextBox::scrollContentsBy(int dx, int dy)
{
    // The toolkit moves a view's pixels by copying them only when no widget stands over it;
    // otherwise it repaints the whole view, a million pixels of text for every pixel of a run.
    // So the columns clear of the covering widgets are moved by copying, and only the band
    // beneath those widgets is painted anew.
    if (isRightToLeft())
        dx = -dx;
    QWidget* view = viewport();
    const QRegion covered = dx == 0 ? viewCoveredByWidgetsAbove() : QRegion();
    const QRect all = view->rect();
    const QRect band = covered.boundingRect();
    const QRect left(all.left(), all.top(), band.left() - all.left(), all.height());
    const QRect right(band.right() + 1, all.top(), all.right() - band.right(), all.height());
    const QRect clear = left.width() >= right.width() ? left : right;
    if (covered.isEmpty() || clear.width() <= 0) {
        view->scroll(dx, dy);
    } else {
        view->scroll(dx, dy, clear);
        view->update(QRegion(all) - clear);
    }
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle | Qt::ImAnchorRectangle);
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
