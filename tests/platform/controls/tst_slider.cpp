#include "platform/Slider.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <memory>

using platform::Slider;

namespace {

// The speed slider as the prompt window sets it up.
std::unique_ptr<Slider> speedSlider(int value)
{
    auto slider = std::make_unique<Slider>();
    slider->setRange(-53, 53);
    slider->setGeometry(0, 0, 41, 225);
    slider->setValue(value);
    slider->show();
    return slider;
}

void turnWheel(Slider& slider, int angleDelta)
{
    const QPointF at(20, 100);
    QWheelEvent event(at, slider.mapToGlobal(at), QPoint(), QPoint(0, angleDelta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&slider, &event);
}

// What a slider paints on `background`.
QImage painted(QSlider& slider, QColor background)
{
    QImage image(slider.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    slider.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Whether two images agree to within one level in every channel: the slider's drawing is kept and
// laid over the background, where a plain slider draws straight onto it, and a blend of a blend
// may round the other way.
bool alike(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > 1 || std::abs(qGreen(p) - qGreen(q)) > 1 || std::abs(qBlue(p) - qBlue(q)) > 1)
                return false;
        }
    }
    return true;
}

} // namespace

class tst_Slider : public QObject {
    Q_OBJECT
private slots:
    void changeComesOncePerNewValue()
    {
        const auto slider = speedSlider(0);
        QSignalSpy changes(slider.get(), &Slider::Change);
        slider->setValue(5);
        QCOMPARE(changes.count(), 1);
        slider->setValue(5);
        QCOMPARE(changes.count(), 1);
        // Out of range values stop at the end of the range.
        slider->setValue(200);
        QCOMPARE(slider->value(), 53);
        QCOMPARE(changes.count(), 2);
        slider->setValue(60);
        QCOMPARE(changes.count(), 2);
        slider->setValue(-100);
        QCOMPARE(slider->value(), -53);
        QCOMPARE(changes.count(), 3);
    }

    void keysMoveOneStep_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("end");
        QTest::newRow("Down: towards the maximum") << 0 << int(Qt::Key_Down) << 1;
        QTest::newRow("Up: towards the minimum") << 0 << int(Qt::Key_Up) << -1;
        QTest::newRow("Right") << 10 << int(Qt::Key_Right) << 11;
        QTest::newRow("Left") << 10 << int(Qt::Key_Left) << 9;
        QTest::newRow("Page Down") << 0 << int(Qt::Key_PageDown) << 5;
        QTest::newRow("Page Up") << 0 << int(Qt::Key_PageUp) << -5;
        QTest::newRow("Home: the top") << 7 << int(Qt::Key_Home) << -53;
        QTest::newRow("End: the bottom") << 7 << int(Qt::Key_End) << 53;
        QTest::newRow("Down at the bottom stays") << 53 << int(Qt::Key_Down) << 53;
        QTest::newRow("Up at the top stays") << -53 << int(Qt::Key_Up) << -53;
        QTest::newRow("Page Down near the bottom stops there") << 51 << int(Qt::Key_PageDown) << 53;
    }
    void keysMoveOneStep()
    {
        QFETCH(int, start);
        QFETCH(int, key);
        QFETCH(int, end);
        const auto slider = speedSlider(start);
        QSignalSpy changes(slider.get(), &Slider::Change);
        QTest::keyClick(slider.get(), Qt::Key(key));
        QCOMPARE(slider->value(), end);
        QCOMPARE(changes.count(), start == end ? 0 : 1);
    }

    void wheelMovesOneStepPerNotch_data()
    {
        QTest::addColumn<QList<int>>("deltas");
        QTest::addColumn<int>("end");
        QTest::newRow("one notch towards the user") << QList<int>{-120} << 1;
        QTest::newRow("one notch away") << QList<int>{120} << -1;
        QTest::newRow("three notches towards the user") << QList<int>{-120, -120, -120} << 3;
        QTest::newRow("a notch in four pieces") << QList<int>{-30, -30, -30, -30} << 1;
        QTest::newRow("less than a notch") << QList<int>{-60} << 0;
        QTest::newRow("half a notch, then a notch back") << QList<int>{-60, 120} << -1;
        QTest::newRow("sideways only") << QList<int>{0} << 0;
    }
    void wheelMovesOneStepPerNotch()
    {
        QFETCH(QList<int>, deltas);
        QFETCH(int, end);
        const auto slider = speedSlider(0);
        QSignalSpy changes(slider.get(), &Slider::Change);
        for (int delta : deltas)
            turnWheel(*slider, delta);
        QCOMPARE(slider->value(), end);
        QCOMPARE(changes.count(), std::abs(end));
    }

    // The slider keeps what the style drew and copies it while nothing it shows has changed: it
    // shows what a plain slider set up the same way shows, at any value, in any colours and size,
    // with the keyboard and without.
    void paintsWhatAPlainSliderPaints()
    {
        // Side by side in one window (the style draws an inactive window's sliders otherwise), away
        // from where the earlier tests left the pointer (it draws a slider under it otherwise).
        QWidget window;
        window.resize(400, 320);
        auto* slider = new Slider(&window);
        slider->setRange(-53, 53);
        slider->setGeometry(240, 0, 41, 225);
        auto* plain = new QSlider(Qt::Vertical, &window);
        plain->setRange(slider->minimum(), slider->maximum());
        plain->setInvertedAppearance(true);
        plain->setPageStep(slider->pageStep());
        plain->setTickPosition(slider->tickPosition());
        plain->setTickInterval(slider->tickInterval());
        plain->setFocusPolicy(Qt::StrongFocus);
        plain->setGeometry(300, 0, 41, 225);
        // The keyboard stays elsewhere until the end.
        auto* elsewhere = new QPushButton(QStringLiteral("Elsewhere"), &window);
        elsewhere->setGeometry(0, 290, 100, 25);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QTRY_VERIFY(window.isActiveWindow());
        elsewhere->setFocus();
        QTRY_VERIFY(elsewhere->hasFocus());
        const auto paintedAlike = [slider, plain] {
            return alike(painted(*slider, Qt::white), painted(*plain, Qt::white)) &&
                   alike(painted(*slider, Qt::black), painted(*plain, Qt::black));
        };
        // The slider that had the keyboard is drawn without it a moment after it goes.
        QTRY_VERIFY(paintedAlike());
        for (const int value : {37, -53, 0}) {
            slider->setValue(value);
            plain->setValue(value);
            QVERIFY2(paintedAlike(), qPrintable(QStringLiteral("at %1").arg(value)));
        }
        QPalette palette = slider->palette();
        palette.setColor(QPalette::Button, Qt::red);
        palette.setColor(QPalette::Window, Qt::blue);
        slider->setPalette(palette);
        plain->setPalette(palette);
        QVERIFY2(paintedAlike(), "in new colours");
        slider->resize(41, 300);
        plain->resize(41, 300);
        QVERIFY2(paintedAlike(), "taller");
        slider->setFocus();
        QTRY_VERIFY(slider->hasFocus());
        const QImage withFocus = painted(*slider, Qt::white);
        plain->setFocus();
        QTRY_VERIFY(plain->hasFocus());
        QTRY_VERIFY(alike(painted(*plain, Qt::white), withFocus));
    }

    void minimumStandsAtTheTop()
    {
        const auto slider = speedSlider(0);
        QVERIFY(QTest::qWaitForWindowExposed(slider.get()));
        // A click on the groove above the handle pages towards the minimum, below it towards the
        // maximum.
        QTest::mouseClick(slider.get(), Qt::LeftButton, {}, QPoint(20, 8));
        QVERIFY(slider->value() < 0);
        slider->setValue(0);
        QTest::mouseClick(slider.get(), Qt::LeftButton, {}, QPoint(20, 217));
        QVERIFY(slider->value() > 0);
    }
};

QTEST_MAIN(tst_Slider)
#include "tst_slider.moc"
