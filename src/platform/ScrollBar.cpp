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

void ScrollBar::sliderChange(SliderChange change)
{
    // The handle drawn last is still where the new value puts it: nothing on screen changes.
    if (change == SliderValueChange && !isSliderDown() && handleRect() == m_paintedHandle)
        return;
    QScrollBar::sliderChange(change);
}

void ScrollBar::paintEvent(QPaintEvent* event)
{
    m_paintedHandle = handleRect();
    QScrollBar::paintEvent(event);
}

} // namespace platform
