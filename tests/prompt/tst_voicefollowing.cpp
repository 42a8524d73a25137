// Following a voice in the prompt window: the operator's input wins at once, F4 and the menu item
// switch it, the steering moves smoothly toward the spoken line and never past it.
#include "ScriptFixture.h"
#include "SilentRecording.h"
#include "prompt/Actions.h"
#include "prompt/VoiceFollowing.h"
#include "prompt/VoiceIndicator.h"
#include "prompt/VoiceSteering.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

using Module1::AppState;
using testsupport::ProgramFixture;

namespace {

frmPrompt& thePrompt() { return frmPrompt::instance(); }
VoiceFollowing& following() { return VoiceFollowing::instance(); }

void turnWheel(QWidget* under, int notches)
{
    const QPointF at = QPointF(under->rect().center());
    QWheelEvent wheel(at, under->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(under, &wheel);
}

QAction* followVoiceItem() { return frmMain::instance().form().findChild<QAction*>(QStringLiteral("mnuFollowVoice")); }

} // namespace

class tst_VoiceFollowing : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { following().setFollowVoice(false); }

    void manualInputPauses_data();
    void manualInputPauses();
    void f4AndTheMenuSwitchIt();
    void anUnusableInputIsExplained();
    void inputThatMovesNothingKeepsFollowing();
    void theIndicatorSaysWhatItDoes();
    void steeringIsSmoothAndStopsAtTheLine_data();
    void steeringIsSmoothAndStopsAtTheLine();
};

void tst_VoiceFollowing::manualInputPauses_data()
{
    QTest::addColumn<QString>("input");
    QTest::newRow("F6") << "F6";
    QTest::newRow("arrow down") << "Down";
    QTest::newRow("arrow up") << "Up";
    QTest::newRow("arrow up on the Hide button") << "Up on Hide";
    QTest::newRow("arrow down on the Close button") << "Down on Close";
    QTest::newRow("page down in the script") << "PageDown in script";
    QTest::newRow("speed key F12") << "F12";
    QTest::newRow("wheel over the script") << "wheel";
    QTest::newRow("slider dragged") << "slider";
    QTest::newRow("click on the script") << "click";
    QTest::newRow("view scrolled by the scroll bar") << "scrollbar";
    QTest::newRow("the remote's faster") << "remote faster";
    QTest::newRow("the remote's top") << "remote top";
}

void tst_VoiceFollowing::manualInputPauses()
{
    QFETCH(QString, input);
    ProgramFixture fixture;
    following().useRecording(silentRecording(fixture.dir.path()));
    showPromptWith(paragraphs(80));
    QVERIFY(following().isFollowing());
    QVERIFY(following().isListening());
    QVERIFY(followVoiceItem()->isChecked());
    QWidget* slider = &thePrompt().Slider();
    // Keys reach the prompt through the control that has the focus, as the operator's do.
    slider->setFocus();
    const int speed = thePrompt().Slider().value();

    if (input == QLatin1String("F6")) {
        QTest::keyClick(slider, Qt::Key_F6);
    } else if (input == QLatin1String("Down")) {
        QTest::keyClick(slider, Qt::Key_Down);
    } else if (input == QLatin1String("Up")) {
        QTest::keyClick(slider, Qt::Key_Up);
    } else if (input == QLatin1String("F12")) {
        QTest::keyClick(slider, Qt::Key_F12);
    } else if (input.contains(QLatin1String(" on "))) {
        // The focus ring on a toolbar button, where Tab leaves it.
        QPushButton* button = input.endsWith(QLatin1String("Hide")) ? &thePrompt().cmdHide() : &thePrompt().cmdClose();
        button->setFocus();
        QTest::keyClick(button, input.startsWith(QLatin1String("Up")) ? Qt::Key_Up : Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), button);
        QCOMPARE(thePrompt().Slider().value(), speed + (input.startsWith(QLatin1String("Up")) ? -1 : 1));
    } else if (input == QLatin1String("PageDown in script")) {
        thePrompt().RichTextBox1().setFocus();
        QTest::keyClick(&thePrompt().RichTextBox1(), Qt::Key_PageDown);
    } else if (input == QLatin1String("wheel")) {
        turnWheel(thePrompt().RichTextBox1().viewport(), -1);
    } else if (input == QLatin1String("slider")) {
        QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, QPoint(slider->width() / 2, slider->height() - 5));
        QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, QPoint(slider->width() / 2, slider->height() - 5));
    } else if (input == QLatin1String("click")) {
        QTest::mouseClick(thePrompt().RichTextBox1().viewport(), Qt::LeftButton);
    } else if (input.startsWith(QLatin1String("remote "))) {
        QVERIFY(prompt::Actions::instance().invoke(input.mid(7), prompt::ActionSource::Remote).ok);
    } else {
        // Dragging the bar, or anything else that moves the view behind the steering's back.
        thePrompt().RichTextBox1().verticalScrollBar()->setValue(200);
        // The steering sees the move at its next tick.
        QTRY_VERIFY_WITH_TIMEOUT(!following().isFollowing(), 5000);
    }
    QVERIFY2(!following().isFollowing(), qPrintable(input));
    QVERIFY(!followVoiceItem()->isChecked());
    // Paused, still listening: F4 takes following up again from where the text stands.
    QVERIFY(following().isListening());
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_F4);
    QVERIFY(following().isFollowing());
    QVERIFY(followVoiceItem()->isChecked());
    // The operator's own input kept its effect; following again stops a run the operator started.
    if (input == QLatin1String("F6"))
        QCOMPARE(thePrompt().cmdScroll().text(), frmPrompt::startScrollCaption);
    if (input == QLatin1String("F12"))
        QCOMPARE(thePrompt().Slider().value(), speed + 1);
    QVERIFY(!thePrompt().Timer().Enabled());
}

void tst_VoiceFollowing::f4AndTheMenuSwitchIt()
{
    ProgramFixture fixture;
    QCOMPARE(fixture.storedPreference(prefs::followVoiceKey), QStringLiteral("<absent>"));
    QVERIFY(!prefs::readFollowVoice());
    following().useRecording(silentRecording(fixture.dir.path()));
    showPromptWith(paragraphs(40));
    QVERIFY(following().isFollowing());
    QWidget* slider = &thePrompt().Slider();
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_F4);
    QVERIFY(!following().isFollowing());
    QVERIFY(!following().isListening());
    QCOMPARE(fixture.storedPreference(prefs::followVoiceKey), QStringLiteral("False"));
    QVERIFY(!followVoiceItem()->isChecked());
    // F4 switches it back on: one key, one switch, however the following starts to listen.
    QTest::keyClick(slider, Qt::Key_F4);
    QVERIFY(following().isFollowing());
    QVERIFY(following().isListening());
    QTest::keyClick(slider, Qt::Key_F4);
    QVERIFY(!following().isFollowing());
    followVoiceItem()->trigger();
    QVERIFY(following().isFollowing());
    QVERIFY(following().isListening());
    QCOMPARE(fixture.storedPreference(prefs::followVoiceKey), QStringLiteral("True"));
    // Closing the prompt stops listening; showing it again listens again, as stored.
    QTest::keyClick(slider, Qt::Key_Escape);
    QVERIFY(!following().isListening());
    frmMain::instance().ShowPrompt();
    QVERIFY(following().isListening());
    QVERIFY(following().isFollowing());
    // A stored "True" switches following on at the next showing by itself.
    following().setFollowVoice(true);
    QCOMPARE(fixture.storedPreference(prefs::followVoiceKey), QStringLiteral("True"));
}

void tst_VoiceFollowing::anUnusableInputIsExplained()
{
    ProgramFixture fixture;
    following().useRecording(fixture.dir.filePath(QStringLiteral("missing.wav")));
    const QString script = paragraphs(20);
    showPromptWith(script);
    QVERIFY(!following().isListening());
    // Said without a box, which would take the keyboard from the prompt: the indicator turns red
    // with the reason, and the main window has it in a line.
    QCOMPARE(fixture.messages.size(), std::size_t(0));
    QVERIFY(following().problem().contains(QStringLiteral("missing.wav")));
    auto* indicator = thePrompt().form().findChild<VoiceIndicator*>();
    QVERIFY(indicator);
    QVERIFY(indicator->isVisible());
    QCOMPARE(indicator->state(), VoiceIndicator::State::Unavailable);
    QCOMPARE(indicator->reason(), following().problem());
    QLabel& line = frmMain::instance().lblVoice();
    QVERIFY(!line.isHidden());
    QVERIFY(line.text().contains(QStringLiteral("missing.wav")));
    // Nothing else changed: the prompt shows the script, stopped, and its keys work.
    QVERIFY(thePrompt().isVisible());
    QCOMPARE(thePrompt().RichTextBox1().toPlainText(), script);
    QVERIFY(!thePrompt().Timer().Enabled());
    QWidget* slider = &thePrompt().Slider();
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_F6);
    QVERIFY(thePrompt().Timer().Enabled());
    QTest::keyClick(slider, Qt::Key_F6);
    // F4 switches following off, and the notice goes with it; on again, it tries again.
    QTest::keyClick(slider, Qt::Key_F4);
    QVERIFY(!following().isFollowing());
    QVERIFY(following().problem().isEmpty());
    QVERIFY(!indicator->isVisible());
    QVERIFY(line.isHidden());
    QTest::keyClick(slider, Qt::Key_F4);
    QVERIFY(following().isFollowing());
    QVERIFY(!following().isListening());
    QVERIFY(indicator->isVisible());
    QCOMPARE(indicator->state(), VoiceIndicator::State::Unavailable);
    QVERIFY(!line.isHidden());
    QCOMPARE(fixture.messages.size(), std::size_t(0));
    // Closed, the prompt leaves the line in the main window.
    QTest::keyClick(slider, Qt::Key_Escape);
    QVERIFY(!line.isHidden());
}

void tst_VoiceFollowing::inputThatMovesNothingKeepsFollowing()
{
    ProgramFixture fixture;
    following().useRecording(silentRecording(fixture.dir.path()));
    showPromptWith(paragraphs(40));
    QWidget* slider = &thePrompt().Slider();
    slider->setFocus();
    // Hiding the toolbar and mirroring change how the text looks, not where it is.
    QTest::keyClick(slider, Qt::Key_H, Qt::ControlModifier);
    QVERIFY(AppState.ToolbarHidden);
    QTest::keyClick(slider, Qt::Key_M, Qt::ControlModifier);
    QVERIFY(AppState.MirrorOn);
    QVERIFY(following().isFollowing());
}

void tst_VoiceFollowing::theIndicatorSaysWhatItDoes()
{
    ProgramFixture fixture;
    following().useRecording(silentRecording(fixture.dir.path()));
    showPromptWith(paragraphs(40));
    auto* indicator = thePrompt().form().findChild<VoiceIndicator*>(QStringLiteral("voiceIndicator"));
    QVERIFY(indicator);
    QTRY_VERIFY(indicator->isVisible());
    // A recording of silence: listening, and after a breath's length, waiting for the voice.
    QTRY_COMPARE_WITH_TIMEOUT(indicator->state(), VoiceIndicator::State::Waiting, 5000);
    QVERIFY(following().isWaiting());
    QCOMPARE(indicator->toolTip(), QStringLiteral("Waiting: the voice has stopped"));
    QCOMPARE(indicator->accessibleName(), indicator->toolTip());
    // The operator takes over: paused, in words too.
    turnWheel(thePrompt().RichTextBox1().viewport(), -1);
    QCOMPARE(indicator->state(), VoiceIndicator::State::Paused);
    QVERIFY(!following().isWaiting());
    QCOMPARE(indicator->toolTip(), QStringLiteral("Paused: the operator has taken over"));
    // Every state has words of its own.
    QStringList words;
    for (const auto state : {VoiceIndicator::State::Listening, VoiceIndicator::State::Waiting, VoiceIndicator::State::Lost,
                             VoiceIndicator::State::Paused})
        words << VoiceIndicator::words(state);
    words.removeDuplicates();
    QCOMPARE(words.size(), 4);
}

void tst_VoiceFollowing::steeringIsSmoothAndStopsAtTheLine_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("target");
    QTest::addColumn<double>("within");
    QTest::newRow("next line") << 1000 << 1056 << 0.4;
    QTest::newRow("a line back") << 1000 << 944 << 0.4;
    QTest::newRow("a skip of a page") << 1000 << 1800 << 1.0;
    QTest::newRow("a few pixels") << 1000 << 1003 << 0.2;
}

void tst_VoiceFollowing::steeringIsSmoothAndStopsAtTheLine()
{
    QFETCH(int, start);
    QFETCH(int, target);
    QFETCH(double, within);
    prompt::VoiceSteering steering;
    steering.setTarget(target);
    int y = start;
    double reachedAt = -1;
    double previousVelocity = 0;
    const double tick = VoiceFollowing::tickMs / 1000.0;
    for (int i = 1; i <= 300 && reachedAt < 0; ++i) {
        const int step = steering.step(y, tick);
        y += step;
        // Never past the target, never back against the direction of travel.
        QVERIFY(target >= start ? (y <= target && step >= 0) : (y >= target && step <= 0));
        if (y == target) {
            reachedAt = i * tick;
            // It arrives slowly: the last speed was at most a few pixels a tick.
            QVERIFY2(std::abs(previousVelocity) <= 400, qPrintable(QString::number(previousVelocity)));
            break;
        }
        // The rate changes continuously, by at most the acceleration allows.
        QVERIFY2(std::abs(steering.velocity() - previousVelocity) <= prompt::VoiceSteering::acceleration * tick + 1e-6,
                 qPrintable(QStringLiteral("tick %1: %2 -> %3 px/s").arg(i).arg(previousVelocity).arg(steering.velocity())));
        previousVelocity = steering.velocity();
    }
    QVERIFY2(reachedAt > 0 && reachedAt <= within, qPrintable(QString::number(reachedAt)));
    // Arrived, it holds still; the voice stopping leaves the target where it is.
    QCOMPARE(steering.step(y, tick), 0);
    QCOMPARE(steering.velocity(), 0.0);
    steering.setTarget(std::nullopt);
    QCOMPARE(steering.step(y - 100, tick), 0);
}

QTEST_MAIN(tst_VoiceFollowing)
#include "tst_voicefollowing.moc"
