#pragma once

#include <QEvent>
#include <QObject>

// Counts the paint events an object receives while the counter lives: what a widget repaints,
// as the window system would have it redrawn.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QObject& watched) { watched.installEventFilter(this); }

    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};
