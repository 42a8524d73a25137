#pragma once

#include <QRect>
#include <QScrollBar>

namespace platform {

// A scroll bar that repaints only when its handle moves. A running prompt changes the value by a
// pixel many times a second while the handle of a long script moves once in hundreds of them;
// Qt repaints the whole bar on every change of value.
class ScrollBar : public QScrollBar {
public:
    explicit ScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect handleRect() const;
    bool outsideItsWindow() const;
    QRect m_paintedHandle;
};

} // namespace platform
