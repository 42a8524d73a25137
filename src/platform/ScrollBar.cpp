#include "platform/ScrollBar.h"

#include <QStyle>
#include <QStyleOptionSlider>

namespace platform {

ScrollBar::ScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

QRect ScrollBar::handleRect() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
}

bool ScrollBar::outsideItsWindow() const
{
    const QWidget* top = window();
    return !QRect(mapTo(top, QPoint(0, 0)), size()).intersects(top->rect());
}

void ScrollBar::sliderChange(SliderChange change)
{
    // The handle drawn last is still where the new value puts it, or the bar stands beyond its
    // window's edge (the prompt's script reaches past the screen with its toolbar hidden): nothing
    // on screen changes. The toolkit would clip such a repaint away in any case; the check spares
    // working out the handle's place through the style on every step of a run. Coming back into
    // the window repaints the bar whole.
    if (change == SliderValueChange && !isSliderDown() && (outsideItsWindow() || handleRect() == m_paintedHandle))
        return;
    QScrollBar::sliderChange(change);
}

void ScrollBar::paintEvent(QPaintEvent* event)
{
    m_paintedHandle = handleRect();
    QScrollBar::paintEvent(event);
}

} // namespace platform
