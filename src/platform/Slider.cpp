#include "platform/Slider.h"

#include "scriptview/KeptImages.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>

namespace platform {

namespace {

bool drawsTheSame(const QStyleOptionSlider& a, const QStyleOptionSlider& b)
{
    return a.rect == b.rect && a.state == b.state && a.direction == b.direction && a.subControls == b.subControls &&
           a.activeSubControls == b.activeSubControls && a.minimum == b.minimum && a.maximum == b.maximum &&
           a.sliderPosition == b.sliderPosition && a.sliderValue == b.sliderValue && a.singleStep == b.singleStep &&
           a.pageStep == b.pageStep && a.tickInterval == b.tickInterval && a.tickPosition == b.tickPosition &&
           a.upsideDown == b.upsideDown && a.orientation == b.orientation && a.notchTarget == b.notchTarget &&
           a.dialWrapping == b.dialWrapping && a.fontMetrics.height() == b.fontMetrics.height() &&
           a.palette.cacheKey() == b.palette.cacheKey();
}

} // namespace

Slider::Slider(QWidget* parent) : QSlider(Qt::Vertical, parent)
{
    // Minimum at the top: a vertical QSlider otherwise puts it at the bottom.
    setInvertedAppearance(true);
    setSingleStep(1);
    setPageStep(5);
    setTickPosition(QSlider::TicksBothSides);
    setTickInterval(10);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QSlider::valueChanged, this, &Slider::Change);
    connect(this, &QSlider::sliderMoved, this, &Slider::Scroll);
}

void Slider::keyPressEvent(QKeyEvent* event)
{
    // The slider reads top to bottom, so the arrow keys follow the picture, not the number line.
    switch (event->key()) {
    case Qt::Key_Down:
    case Qt::Key_Right:
        setValue(value() + singleStep());
        break;
    case Qt::Key_Up:
    case Qt::Key_Left:
        setValue(value() - singleStep());
        break;
    case Qt::Key_PageDown:
        setValue(value() + pageStep());
        break;
    case Qt::Key_PageUp:
        setValue(value() - pageStep());
        break;
    case Qt::Key_Home:
        setValue(minimum());
        break;
    case Qt::Key_End:
        setValue(maximum());
        break;
    default:
        QSlider::keyPressEvent(event);
        return;
    }
    event->accept();
}

void Slider::wheelEvent(QWheelEvent* event)
{
    // A notch is 120 units; fine-grained wheels and touchpads send it in pieces. Turning the wheel
    // towards the user (down) moves towards the bottom.
    const int delta = event->angleDelta().y();
    if (delta == 0) {
        event->ignore();
        return;
    }
    // A turn back the other way starts from a whole notch.
    if ((delta > 0) != (m_wheelRemainder > 0))
        m_wheelRemainder = 0;
    m_wheelRemainder += delta;
    const int notches = m_wheelRemainder / 120;
    m_wheelRemainder -= notches * 120;
    if (notches != 0)
        setValue(value() - notches * singleStep());
    event->accept();
}

// With the toolbar hidden the slider stands over the script, and every step of a run that moves
// text beneath it repaints the slider too: what the style drew is kept and copied while nothing
// the slider shows has changed.
void Slider::paintEvent(QPaintEvent* event)
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    if (tickPosition() != QSlider::NoTicks)
        option.subControls |= QStyle::SC_SliderTickmarks;
    const qreal ratio = devicePixelRatio();
    const bool stillDrawn =
        !m_drawn.isNull() && drawsTheSame(option, m_drawnFor) && style() == m_drawnStyle && m_drawn.devicePixelRatio() == ratio;
    if (!stillDrawn)
        drawOnce(option);
    QPainter painter(this);
    for (const QRect& part : event->region())
        scriptview::drawImageWithin(painter, part, m_drawn, QRectF(QPointF(part.topLeft()) * ratio, QSizeF(part.size()) * ratio));
}

void Slider::drawOnce(const QStyleOptionSlider& option)
{
    const qreal ratio = devicePixelRatio();
    QImage drawn(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    drawn.setDevicePixelRatio(ratio);
    drawn.fill(Qt::transparent);
    {
        QPainter painter(&drawn);
        // As a painter on the slider itself starts.
        painter.setPen(palette().color(foregroundRole()));
        painter.setBackground(palette().brush(backgroundRole()));
        painter.setFont(font());
        style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
    }
    m_drawn = std::move(drawn);
    m_drawnFor = option;
    m_drawnStyle = style();
}

} // namespace platform
