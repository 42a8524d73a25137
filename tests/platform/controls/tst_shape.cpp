/*
 * Draws a Shape on a green parent and reads single pixels back to check fill, border and
 * surroundings, then sends a real click through an unfilled one to the widget below. The two tests
 * share no state; each builds its own parent and children.
 */
#include "platform/Shape.h"

#include <QSignalSpy>
#include <QTest>

using platform::Shape;

namespace {

// A widget beneath the shape that notes the clicks it receives.
class ClickTarget : public QWidget {
public:
    int clicks = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++clicks; }
};

} // namespace

class tst_Shape : public QObject {
    Q_OBJECT
private slots:
    void paintsFillAndBorderInside_data()
    {
        QTest::addColumn<int>("borderWidth");
        QTest::addColumn<bool>("filled");
        QTest::newRow("no border") << 0 << true;
        QTest::newRow("one-pixel border") << 1 << true;
        QTest::newRow("the reader cue's two-pixel border") << 2 << true;
        QTest::newRow("outline only") << 2 << false;
    }
    void paintsFillAndBorderInside()
    {
        QFETCH(int, borderWidth);
        QFETCH(bool, filled);
        QWidget parent;
        parent.setAutoFillBackground(true);
        QPalette p = parent.palette();
        p.setColor(QPalette::Window, Qt::green);
        parent.setPalette(p);
        parent.resize(60, 60);
        Shape shape(&parent);
        // The shape covers columns 0 to 19 and rows 0 to 32 in its own coordinates, which is where
        // the 19 and 32 in the edge checks come from.
        shape.setGeometry(10, 10, 20, 33);
        shape.setFillColor(Qt::red);
        shape.setFilled(filled);
        shape.setBorderColor(Qt::blue);
        shape.setBorderWidth(borderWidth);
        const QImage image = parent.grab().toImage();
        const auto at = [&](int x, int y) { return QColor(image.pixel(10 + x, 10 + y)); };
        const QColor inside = filled ? QColor(Qt::red) : QColor(Qt::green);
        // Width 2 checks columns 0, 1, 19 and 18, and the matching rows; width 0 checks none.
        for (int i = 0; i < borderWidth; ++i) {
            QCOMPARE(at(i, 16), QColor(Qt::blue));
            QCOMPARE(at(19 - i, 16), QColor(Qt::blue));
            QCOMPARE(at(10, i), QColor(Qt::blue));
            QCOMPARE(at(10, 32 - i), QColor(Qt::blue));
        }
        // The first pixel past the border, or the very edge when there is none.
        QCOMPARE(at(borderWidth, 16), inside);
        QCOMPARE(at(10, 16), inside);
        // Nothing is painted outside its rectangle.
        QCOMPARE(QColor(image.pixel(9, 9)), QColor(Qt::green));
        // 10 + 20 and 10 + 33: the first pixel diagonally beyond the bottom right corner.
        QCOMPARE(QColor(image.pixel(30, 43)), QColor(Qt::green));
    }

    void clicksFallThroughToWhatLiesBeneath()
    {
        QWidget parent;
        parent.resize(100, 100);
        // Given its parent before the shape is made, so the shape is the later sibling and lies on
        // top.
        ClickTarget target;
        target.setParent(&parent);
        target.setGeometry(0, 0, 100, 100);
        Shape outline(&parent);
        outline.setGeometry(10, 10, 25, 17);
        outline.setFilled(false);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        // Sent to the window rather than to a widget, so Qt itself picks the receiver. The point
        // lies within the outline, which spans 10 to 34 across and 10 to 26 down.
        QTest::mouseClick(parent.window()->windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(target.clicks, 1);
        QCOMPARE(outline.focusPolicy(), Qt::NoFocus);
    }
};

QTEST_MAIN(tst_Shape)
#include "tst_shape.moc"
