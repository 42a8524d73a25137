#include "platform/Slider.h"

#include <QKeyEvent>
#include <QWheelEvent>

namespace platform {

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
    // One notch, one step; turning the wheel towards the user (down) moves towards the bottom.
    const int delta = event->angleDelta().y();
    if (delta == 0) {
        event->ignore();
        return;
    }
    setValue(value() + (delta < 0 ? singleStep() : -singleStep()));
    event->accept();
}

} // namespace platform
