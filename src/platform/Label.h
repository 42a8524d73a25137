#pragma once

#include <QLabel>

namespace platform {

// A label that answers a click: the left button pressed and released over it raises Click, as
// a desktop label does. Colour swatches and link captions are made of these.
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
