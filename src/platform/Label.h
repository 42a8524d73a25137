#pragma once

#include <QLabel>

namespace platform {

// A label that answers a click: the left button pressed and released over it raises Click, so
// that a colour swatch or a link caption is chosen with the mouse. Both are made of these.
class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);

signals:
    void Click();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_pressed = false;
};

} // namespace platform
