#include "platform/RichTextBox.h"

#include "scriptview/CoveringWidgets.h"
#include "scriptview/DocumentInk.h"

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

bool RichTextBox::wrapsAsHidden() const
{
    return isVisible() || (lineWrapMode() == QTextEdit::FixedPixelWidth && lineWrapColumnOrWidth() == hiddenWrapWidth());
}

void RichTextBox::wrapAtHiddenWidth()
{
    if (wrapsAsHidden())
        return;
    // Wrapped at a design width of a hundred pixels or so, a long script would grow tens of
    // millions of pixels tall: far slower to lay out, and past what the layout can finish.
    setLineWrapColumnOrWidth(hiddenWrapWidth());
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
    // An edit may change what the script draws beneath the slider and below the view.
    forgetKeptPixels();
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

QRegion RichTextBox::widgetsBesideView() const { return scriptview::widgetsStackedOver(*this, *viewport()); }

QRegion RichTextBox::widgetsInView() const { return scriptview::widgetsInside(*viewport()); }

QRegion RichTextBox::viewCoveredByWidgetsAbove() const { return widgetsBesideView() | widgetsInView(); }

bool RichTextBox::drawsOnlyBackgroundIn(const QRect& viewRect, int dy) const
{
    // Before the step the rectangle showed the content now |dy| pixels further along.
    const QRect span = viewRect.adjusted(0, std::min(0, dy), 0, std::max(0, dy));
    const int width = viewport()->width();
    const int left = m_mirrored ? width - 1 - span.right() : span.left();
    const int right = m_mirrored ? width - 1 - span.left() : span.right();
    const QPoint offset = scrollPos();
    const QRectF area(left + offset.x(), span.top() + offset.y(), right - left + 1, span.height());

    return scriptview::drawsOnlyBackground(*document(), area, m_inkCheckBlock);
}

scriptview::CoveredSides RichTextBox::coveredSides(const QRegion& covered) const
{
    return scriptview::coveredSides(viewport()->rect(), covered);
}

void RichTextBox::scrollContentsBy(int dx, int dy)
{
    // The toolkit moves a view's pixels by copying them only when no widget beside it stands over
    // it; otherwise it repaints the whole view, a million pixels of text for every pixel of a run.
    // A widget inside the view (see OverlayOnView) is no hindrance: the whole view moves as one,
    // and the widget is drawn again where it stands. Around a widget beside the view, the part of
    // the view clear of it is moved by copying. Either way what lies beneath the widgets is
    // repainted only when the script draws something there (where only its background shows,
    // the pixels stay the same), from a copy of that side kept for the purpose where it can be.
    if (isRightToLeft())
        dx = -dx;
    QWidget* view = viewport();
    if (dy != 0)
        m_lastStepDy = dy;
    const QRegion inside = widgetsInView();
    const QRegion beside = dx == 0 ? widgetsBesideView() : QRegion();
    if (!beside.isEmpty())
        scrollAroundWidgetsBeside(beside | inside, dy);
    else if (!inside.isEmpty())
        scrollUnderWidgetsInView(inside, dx, dy);
    else
        view->scroll(dx, dy);
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle | Qt::ImAnchorRectangle);
}

void RichTextBox::scrollUnderWidgetsInView(const QRegion& inside, int dx, int dy)
{
    QWidget* view = viewport();
    const scriptview::CoveredSides sides = coveredSides(inside);
    bool plainBeneath = false;
    if (dx == 0 && sides.wide.isValid()) {
        const std::optional<QRect> changing = coveredRowsChanging(sides.narrow, dy);
        plainBeneath = changing ? changing->isEmpty() : drawsOnlyBackgroundIn(sides.narrow, dy);
    }
    if (plainBeneath) {
        // The side with the widgets shows the script's background alone, before the step and
        // after it (the text ends short of them): it stays as it is, and only the other side moves.
        view->scroll(0, dy, sides.wide);
        return;
    }
    // One copy moves the whole view, the widgets' pixels too (scrolled without a rectangle, the
    // view would move the widgets themselves along with the text); their rectangles are drawn
    // again, the script beneath them from the kept column where it can stand for the script.
    view->scroll(dx, dy, view->rect());
    view->update(inside);
}

void RichTextBox::scrollAroundWidgetsBeside(const QRegion& covered, int dy)
{
    QWidget* view = viewport();
    const scriptview::CoveredSides sides = coveredSides(covered);
    const std::optional<QRect> changing = sides.wide.isValid() ? coveredRowsChanging(sides.narrow, dy) : std::optional<QRect>();
    if (changing && changing->isEmpty()) {
        // The narrow side changes only in the rows where the script draws something, before the
        // step or after it: where the text ends short of the slider, none do.
        view->scroll(0, dy, sides.wide);
    } else if (changing) {
        // Where some do, the wide side and the longer stretch of the narrow side beyond the
        // widgets still move by copying, which the toolkit has the display do; the rest of the
        // narrow side is copied from the kept column, in the rows that change.
        view->scroll(0, dy, sides.wide);
        if (sides.narrowMoved.isValid())
            view->scroll(0, dy, sides.narrowMoved);
        view->update(*changing & sides.narrowCopied);
    } else if (sides.wide.isValid() && drawsOnlyBackgroundIn(sides.narrow, dy)) {
        view->scroll(0, dy, sides.wide);
    } else {
        // A caret or a selection may show: every piece clear of the widgets moves by copying, and
        // the editor paints what lies beneath them.
        for (const QRect& piece : sides.pieces) {
            if (piece.isValid())
                view->scroll(0, dy, piece);
        }
        if (!drawsOnlyBackgroundIn(sides.band, dy))
            view->update(sides.band);
    }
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
