#include "platform/Slider.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>

namespace platform {

namespace {

// The toolkit hands the drawing of an area taller than about a hundred rows within a clip of
// several rectangles to its thread pool; for an area the size of a slider the hand-over costs more
// than the drawing.
constexpr int rowsPerBand = 64;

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

} // namespace platform

namespace platform {

// With the toolbar hidden the slider stands over the script, and every step of a run repaints the
// text beneath it and so the slider too: it is drawn as the toolkit draws it, a band of rows at a
// time, so that each band stays on this thread.
void Slider::paintEvent(QPaintEvent* event)
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    if (tickPosition() != QSlider::NoTicks)
        option.subControls |= QStyle::SC_SliderTickmarks;
    QPainter painter(this);
    const QRect bounds = event->region().boundingRect();
    for (int top = bounds.top(); top <= bounds.bottom(); top += rowsPerBand) {
        painter.setClipRect(QRect(bounds.left(), top, bounds.width(), std::min(rowsPerBand, bounds.bottom() - top + 1)));
        style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
    }
}

} // namespace platform
