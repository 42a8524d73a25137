#pragma once

#include <QImage>
#include <QSlider>
#include <QStyleOptionSlider>

namespace platform {

// A vertical track bar whose minimum stands at the top. Down, Page Down and the wheel turned
// towards the user move it towards the maximum: one step per key press or wheel notch. Any change
// of value, made by code or by the operator, raises Change; setting the value it already has
// raises nothing. Scroll follows each step of a drag.
class Slider : public QSlider {
    Q_OBJECT
public:
    explicit Slider(QWidget* parent = nullptr);

signals:
    void Change();
    void Scroll();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void drawOnce(const QStyleOptionSlider& option);

    // What the style drew last, and what it was drawn for.
    QImage m_drawn;
    QStyleOptionSlider m_drawnFor;
    const QStyle* m_drawnStyle = nullptr;

    int m_wheelRemainder = 0; // part of a notch turned so far, in eighths of a degree
};

} // namespace platform
