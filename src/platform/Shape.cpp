#include "platform/Shape.h"

#include <QPainter>

namespace platform {

Shape::Shape(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void Shape::setFillColor(const QColor& color)
{
    m_fill = color;
    update();
}

void Shape::setFilled(bool filled)
{
    m_filled = filled;
    update();
}

void Shape::setBorderWidth(int width)
{
    m_borderWidth = width;
    update();
}

void Shape::setBorderColor(const QColor& color)
{
    m_border = color;
    update();
}

void Shape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_filled)
        painter.fillRect(rect(), m_fill);
    // The border lies inside the rectangle: a shape covers its geometry and no more, so a thick
    // border never spills onto what lies next to it.
    painter.setPen(m_border);
    for (int i = 0; i < m_borderWidth; ++i)
        painter.drawRect(rect().adjusted(i, i, -1 - i, -1 - i));
}

} // namespace platform
