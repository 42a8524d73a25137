#pragma once

#include <QColor>
#include <QWidget>

namespace platform {

// A rectangle that paints itself: a solid fill and/or a border of a given width. It takes no
// mouse input, so clicks fall through to whatever lies beneath (a colour swatch, say).
class Shape : public QWidget {
    Q_OBJECT
public:
    explicit Shape(QWidget* parent = nullptr);

    void setFillColor(const QColor& color);
    QColor fillColor() const { return m_fill; }
    void setFilled(bool filled);
    bool filled() const { return m_filled; }
    void setBorderWidth(int width);
    int borderWidth() const { return m_borderWidth; }
    void setBorderColor(const QColor& color);
    QColor borderColor() const { return m_border; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill = Qt::white;
    QColor m_border = Qt::black;
    bool m_filled = true;
    int m_borderWidth = 1;
};

} // namespace platform
