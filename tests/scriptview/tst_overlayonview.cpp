#include "platform/RichTextBox.h"
#include "platform/Slider.h"
#include "scriptview/OverlayOnView.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Counts the events of some types that reach a widget.
class EventCount : public QObject {
public:
    EventCount(QWidget& watched, std::initializer_list<QEvent::Type> types) : m_types(types) { watched.installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (std::find(m_types.begin(), m_types.end(), event->type()) != m_types.end())
            ++count;
        return false;
    }

private:
    std::vector<QEvent::Type> m_types;
};

// A window that counts the keys its controls leave unused, as they travel up to it.
class Window : public QWidget {
public:
    int unusedKeys = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        ++unusedKeys;
        event->ignore();
    }
};

// A window with a script control and a slider over its view, as the prompt has with its toolbar
// hidden: the script fills the window, the slider stands at its right.
struct Prompt {
    Window window;
    platform::RichTextBox script{&window};
    platform::Slider slider{&window};
    std::optional<scriptview::OverlayOnView> place;

    Prompt()
    {
        window.resize(600, 400);
        script.setGeometry(0, 0, 600, 400);
        script.setPlainText(QStringLiteral("The script, which nothing done on the slider may change."));
        slider.setGeometry(500, 20, 41, 225);
        place.emplace(slider, script);
        window.show();
    }
    bool exposed() { return QTest::qWaitForWindowExposed(&window); }
    // The window has the keyboard, and the slider standing in the view has the focus.
    bool activeWithTheSliderFocused()
    {
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        slider.setFocus();
        return slider.hasFocus() && place->inView();
    }
    QPoint sliderInWindow() const { return slider.mapTo(&window, QPoint(0, 0)); }
};

} // namespace

class tst_OverlayOnView : public QObject {
    Q_OBJECT

private slots:
    void theSliderStandsInTheViewOnlyWhileWhollyWithinIt_data()
    {
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QRect>("script");
        QTest::addColumn<bool>("inView");
        QTest::newRow("over the script") << QRect(500, 20, 41, 225) << QRect(0, 0, 600, 400) << true;
        QTest::newRow("the script moved right") << QRect(500, 20, 41, 225) << QRect(20, 0, 580, 400) << true;
        QTest::newRow("across the view's edge") << QRect(550, 20, 41, 225) << QRect(0, 0, 600, 400) << false;
        QTest::newRow("half over the script") << QRect(500, 20, 41, 225) << QRect(0, 0, 520, 400) << false;
        QTest::newRow("beside a narrower script") << QRect(500, 20, 41, 225) << QRect(0, 0, 480, 400) << false;
    }
    void theSliderStandsInTheViewOnlyWhileWhollyWithinIt()
    {
        QFETCH(QRect, place);
        QFETCH(QRect, script);
        QFETCH(bool, inView);
        Prompt p;
        QVERIFY(p.exposed());
        p.place->setGeometry(place);
        p.script.setGeometry(script);
        QCOMPARE(p.place->inView(), inView);
        QCOMPARE(p.slider.parentWidget(), inView ? p.script.viewport() : &p.window);
        // Wherever it is a child of, it stands at its place in the window, and shows there.
        QCOMPARE(p.sliderInWindow(), place.topLeft());
        QCOMPARE(p.place->geometry(), place);
        QVERIFY(p.slider.isVisible());
        QCOMPARE(p.window.childAt(place.center()), &p.slider);
    }

    void theFocusStaysWithTheSliderAsItChangesParent()
    {
        Prompt p;
        QVERIFY(p.activeWithTheSliderFocused());
        const EventCount scriptFocused(p.script, {QEvent::FocusIn});
        p.place->move(QPoint(644, 20));
        QVERIFY(!p.place->inView());
        QVERIFY(p.slider.hasFocus());
        p.place->move(QPoint(500, 20));
        QVERIFY(p.place->inView());
        QVERIFY(p.slider.hasFocus());
        // Not even for a moment did the script have the keyboard.
        QCOMPARE(scriptFocused.count, 0);
    }

    void keysTheSliderLeavesUnusedNeverReachTheScript()
    {
        Prompt p;
        QVERIFY(p.activeWithTheSliderFocused());
        const QString script = p.script.toPlainText();
        QTest::keyClick(&p.slider, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&p.slider, Qt::Key_Delete);
        p.window.unusedKeys = 0;
        QTest::keyClicks(&p.slider, QStringLiteral("xyz"));
        QTest::keyClick(&p.slider, Qt::Key_Return);
        QCOMPARE(p.script.toPlainText(), script);
        QCOMPARE(p.script.SelLength(), 0);
        // They travel on to the window, as from any control of the window.
        QCOMPARE(p.window.unusedKeys, 4);
        // The slider's own keys still move it.
        const int value = p.slider.value();
        QTest::keyClick(&p.slider, Qt::Key_Down);
        QCOMPARE(p.slider.value(), value + 1);
        // And the script, once it has the keyboard, is edited as ever.
        p.script.setFocus();
        QTest::keyClicks(&p.script, QStringLiteral("Q"));
        QVERIFY(p.script.toPlainText().contains(QLatin1Char('Q')));
    }

    // The focus order is the window's, wherever the slider stands: Tab from it moves on, and does
    // not become a tab typed into the script.
    void tabMovesTheFocusOnFromTheSlider()
    {
        Prompt p;
        QPushButton before(QStringLiteral("Before"), &p.window);
        before.setGeometry(10, 10, 80, 24);
        before.show();
        QWidget::setTabOrder(&before, &p.slider);
        QWidget::setTabOrder(&p.slider, &p.script);
        QVERIFY(p.activeWithTheSliderFocused());
        const QString script = p.script.toPlainText();
        QTest::keyClick(&p.slider, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), &p.script);
        QCOMPARE(p.script.toPlainText(), script);
        p.slider.setFocus();
        QTest::keyClick(&p.slider, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), &before);
    }

    void clicksTheSliderLeavesUnusedNeverReachTheScript()
    {
        Prompt p;
        QVERIFY(p.exposed());
        QVERIFY(p.place->inView());
        const EventCount scriptClicked(*p.script.viewport(), {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                                              QEvent::MouseButtonDblClick, QEvent::Wheel, QEvent::ContextMenu});
        QSignalSpy mouseDown(&p.script, &platform::RichTextBox::MouseDown);
        const QPoint on(20, 100);
        // The slider leaves the right button and a horizontal wheel unused.
        QTest::mouseClick(&p.slider, Qt::RightButton, {}, on);
        QTest::mouseDClick(&p.slider, Qt::RightButton, {}, on);
        QWheelEvent sideways(on, p.slider.mapToGlobal(on), QPoint(), QPoint(120, 0), Qt::NoButton, Qt::NoModifier,
                             Qt::NoScrollPhase, false);
        QApplication::sendEvent(&p.slider, &sideways);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, on, p.slider.mapToGlobal(on));
        QApplication::sendEvent(&p.slider, &menu);
        QCOMPARE(scriptClicked.count, 0);
        QCOMPARE(mouseDown.count(), 0);
        // Back in the window, the slider is as it was before.
        p.place->move(QPoint(644, 20));
        QVERIFY(!p.slider.testAttribute(Qt::WA_NoMousePropagation));
    }

    void theSliderOutlivesTheViewItStoodIn()
    {
        auto window = std::make_unique<QWidget>();
        window->resize(600, 400);
        auto script = std::make_unique<platform::RichTextBox>(window.get());
        script->setGeometry(0, 0, 600, 400);
        platform::Slider slider(window.get());
        slider.setGeometry(500, 20, 41, 225);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        {
            scriptview::OverlayOnView place(slider, *script);
            QVERIFY(place.inView());
        }
        QCOMPARE(slider.parentWidget(), window.get());
        QCOMPARE(slider.geometry(), QRect(500, 20, 41, 225));
        script.reset();
        QCOMPARE(slider.parentWidget(), window.get());
        slider.setParent(nullptr);
    }
};

QTEST_MAIN(tst_OverlayOnView)
#include "tst_overlayonview.moc"
