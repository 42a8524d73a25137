/*
 * Paints a captioned group border; setTitle stores the caption and schedules the repaint in which
 * paintEvent draws it.
 */
#include "platform/Frame.h"

#include <QPainter>

namespace platform {

Frame::Frame(QWidget* parent) : QWidget(parent) {}

void Frame::setTitle(const QString& title)
{
    m_title = title;
    setAccessibleName(title);
    update();
}

void Frame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QFontMetrics metrics(font());
    // A one-pixel drawRect outline extends one pixel beyond the given size, hence -1: width 100
    // becomes 99, covering columns 0 to 99.
    const QRect box = rect().adjusted(0, metrics.height() / 2, -1, -1);
    // Etched: a shadow line with a highlight line one pixel below and to the right.
    p.setPen(palette().color(QPalette::Light));
    p.drawRect(box.adjusted(1, 1, 0, 0));
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(box.adjusted(0, 0, -1, -1));
    if (m_title.isEmpty())
        return;
    const QRect caption(6, 0, metrics.horizontalAdvance(m_title) + 4, metrics.height());
    // Clears the border behind the caption, so it must follow both rectangles and precede the
    // text.
    p.fillRect(caption, palette().color(QPalette::Window));
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(caption, Qt::AlignCenter | Qt::TextSingleLine, m_title);
}

} // namespace platform
