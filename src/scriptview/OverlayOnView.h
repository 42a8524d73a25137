#pragma once

#include <QObject>
#include <QRect>

class QAbstractScrollArea;
class QWidget;

namespace scriptview {

// A widget that may stand over a scroll area's view (a slider over the text it scrolls, say). It
// is placed in its window's coordinates, and while it lies wholly within the view it is a child
// of the view instead of the window.
//
// The reason is the cost of a scroll step. The toolkit moves a view's pixels by copying them only
// where no widget beside the view covers it; around one, the view moves in pieces and every piece
// costs the repaint manager a region of several rectangles to keep. A widget inside the view is
// moved by the one copy with everything else and drawn again where it stands: the view then
// scrolls as a bare view does.
//
// Inside the view the widget keeps its input to itself: a key, a click or a turn of the wheel that
// it leaves unused goes on to the window, never to the scroll area beneath it, so nothing done on
// the widget can reach the document beneath it.
class OverlayOnView : public QObject {
    Q_OBJECT
public:
    OverlayOnView(QWidget& overlay, QAbstractScrollArea& area);
    // Back in the window, so that the view does not take the widget with it when it goes.
    ~OverlayOnView() override;

    // Where the widget stands, in its window's coordinates, whichever its parent.
    QRect geometry() const;
    void setGeometry(const QRect& inWindow);
    void move(const QPoint& inWindow);
    // Raises the widget above its siblings, where it stands now.
    void raise();
    // Whether it is a child of the view now.
    bool inView() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Puts the widget in the view or in the window, as its place calls for, at that place.
    void seat();
    // Makes the widget a child of `holder` (the view or the window) at its place, keeping its
    // focus and its visibility.
    void putIn(QWidget& holder);
    QWidget* window() const;

    QWidget& m_overlay;
    QAbstractScrollArea& m_area;
    QRect m_place;                      // in the window's coordinates
    bool m_ownMousePropagation = false; // the widget's own setting, while the view holds it
    bool m_seating = false;
    const QEvent* m_risingKey = nullptr; // a key on its way up from the widget, at the view
};

} // namespace scriptview
