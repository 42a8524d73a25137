/*
 * Tests how the prompt text scrolls, mostly by calling the timer handlers directly so that no test
 * waits for real time. The slider's value goes through speedSetting, which gives the interval, the
 * step and whether the second timer helps. Starting a run takes the accumulator ScrollPoint.y from
 * the view's position; from then on each tick adds the step to it and sets the view from it. The
 * main tick also ends the run, at the top in reverse and at the bottom going forward. Top, End and
 * Close are tested for what they do to a run in progress, and the last tests use the engine itself
 * and its signals.
 */
#include "ScriptFixture.h"
#include "prompt/ScrollEngine.h"
#include "prompt/SpeedMapping.h"

#include <QSignalSpy>

using Module1::AppState;
using testsupport::ProgramFixture;

namespace {

frmPrompt& thePrompt() { return frmPrompt::instance(); }
// A run is on exactly while the main timer is enabled. The second timer says nothing about it,
// since slower speeds never use it.
bool scrolling() { return thePrompt().Timer().Enabled(); }

// Runs main ticks, as the timer would, until the run stops or the limit is reached.
int tickUntilStopped(int limit)
{
    // Only main ticks are made here, never those of the second timer. A run that does not end by
    // itself gives back the limit, which the standing-still test relies on.
    int ticks = 0;
    while (scrolling() && ticks < limit) {
        thePrompt().Timer_Timer();
        ++ticks;
    }
    return ticks;
}

} // namespace

class tst_ScrollEngine : public QObject {
    Q_OBJECT
private slots:
    void speedMapping_data()
    {
        // Rows as the mapping table gives them, the ends and a middle value of each range written
        // out by hand: the slower half ticks one pixel at 51 - |v| ms, the three fastest positions
        // tick at 1 ms on both timers and move 1, 2 or 5 pixels.
        QTest::addColumn<int>("v");
        QTest::addColumn<bool>("applies");
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("secondTimer");
        // The sign gives the direction and the size gives the speed: -1 waits 51 - 1 = 50 ms
        // between single pixels upwards.
        QTest::newRow("-1 slowest reverse") << -1 << true << 50 << -1 << false;
        QTest::newRow("-2") << -2 << true << 49 << -1 << false;
        QTest::newRow("-25") << -25 << true << 26 << -1 << false;
        QTest::newRow("-49") << -49 << true << 2 << -1 << false;
        QTest::newRow("-50") << -50 << true << 1 << -1 << false;
        // At 50 the interval is already 51 - 50 = 1 ms, and the formula would give 0 for 51. From
        // here on the interval stays at 1 and the second timer and larger steps add the speed.
        QTest::newRow("-51") << -51 << true << 1 << -1 << true;
        QTest::newRow("-52") << -52 << true << 1 << -2 << true;
        QTest::newRow("-53 fastest reverse") << -53 << true << 1 << -5 << true;
        QTest::newRow("1 slowest forward") << 1 << true << 50 << 1 << false;
        QTest::newRow("2") << 2 << true << 49 << 1 << false;
        QTest::newRow("30") << 30 << true << 21 << 1 << false;
        QTest::newRow("49") << 49 << true << 2 << 1 << false;
        QTest::newRow("50") << 50 << true << 1 << 1 << false;
        QTest::newRow("51") << 51 << true << 1 << 1 << true;
        QTest::newRow("52") << 52 << true << 1 << 2 << true;
        QTest::newRow("53 fastest forward") << 53 << true << 1 << 5 << true;
        // In the rows that do not apply, the last three values are only fillers: the test returns
        // before it fetches them.
        QTest::newRow("0 leaves all unchanged") << 0 << false << 0 << 0 << false;
        QTest::newRow("-54 outside") << -54 << false << 0 << 0 << false;
        QTest::newRow("54 outside") << 54 << false << 0 << 0 << false;
        QTest::newRow("-1000 outside") << -1000 << false << 0 << 0 << false;
        QTest::newRow("1000 outside") << 1000 << false << 0 << 0 << false;
    }
    void speedMapping()
    {
        QFETCH(int, v);
        QFETCH(bool, applies);
        const auto s = prompt::speedSetting(v);
        QCOMPARE(s.has_value(), applies);
        // Returning here also keeps the empty optional from being dereferenced below.
        if (!applies)
            return;
        QFETCH(int, interval);
        QFETCH(int, step);
        QFETCH(bool, secondTimer);
        QCOMPARE(s->interval, interval);
        QCOMPARE(int(s->step), step);
        QCOMPARE(s->secondTimer, secondTimer);
    }

    void secondTimerOnlyWhileScrollingFast_data()
    {
        QTest::addColumn<int>("v");
        QTest::addColumn<bool>("whileStopped");
        QTest::addColumn<bool>("whileScrolling");
        // 50 is the last speed with one timer and 51 the first with two, so both sides of the
        // limit are covered in each direction.
        for (int v : {-53, -52, -51, -50, -1, 1, 50, 51, 52, 53})
            QTest::addRow("v=%d", v) << v << false << (std::abs(v) > 50);
    }
    void secondTimerOnlyWhileScrollingFast()
    {
        QFETCH(int, v);
        QFETCH(bool, whileStopped);
        QFETCH(bool, whileScrolling);
        ProgramFixture fx;
        showPromptWith(paragraphs(300));
        thePrompt().Slider().setValue(v);
        // Choosing a fast speed while stopped must not enable the second timer, or the text would
        // move without a run. The speed is only remembered until the start.
        QCOMPARE(thePrompt().Timer1().Enabled(), whileStopped);
        thePrompt().cmdScroll_Click();
        QVERIFY(scrolling());
        QCOMPARE(thePrompt().Timer1().Enabled(), whileScrolling);
        QCOMPARE(thePrompt().cmdScroll().text(), QStringLiteral("Stop Scroll"));
        // Moving the slider while scrolling follows the mapping.
        thePrompt().Slider().setValue(v > 0 ? 52 : -52);
        QVERIFY(thePrompt().Timer1().Enabled());
        // Going back below 51 in the middle of a run switches the second timer off at once,
        // without a stop and a new start.
        thePrompt().Slider().setValue(v > 0 ? 50 : -50);
        QVERIFY(!thePrompt().Timer1().Enabled());
        QCOMPARE(thePrompt().Timer().Interval(), 1);
        QCOMPARE(int(AppState.ScrollStep), v > 0 ? 1 : -1);
        // The same button stops the run, and both timers have to end with it.
        thePrompt().cmdScroll_Click();
        QVERIFY(!scrolling());
        QVERIFY(!thePrompt().Timer1().Enabled());
        QCOMPARE(thePrompt().cmdScroll().text(), QStringLiteral("Start Scroll"));
    }

    void startNeedsMoreThanOneHundredCharacters_data()
    {
        QTest::addColumn<int>("plainLength");
        QTest::addColumn<bool>("starts");
        QTest::newRow("100 characters") << 100 << false;
        QTest::newRow("101 characters") << 101 << true;
    }
    void startNeedsMoreThanOneHundredCharacters()
    {
        QFETCH(int, plainLength);
        QFETCH(bool, starts);
        ProgramFixture fx;
        showPromptWith(QString());
        // The script already carries its marker, so Start adds nothing; a paragraph break counts
        // as one character, the same as any letter.
        const QString marker = QStringLiteral("\n__END__");
        // The marker is 8 characters long. For 100 this builds 91 letters, a paragraph break and a
        // y; left(92) cuts the y off again, so the break is the last character before the marker:
        // 91 + 1 + 8 = 100.
        const QString body = QString(plainLength - marker.size() - 1, QLatin1Char('x')) + QLatin1Char('\n') + QLatin1Char('y');
        thePrompt().RichTextBox1().setPlainText(body.left(plainLength - marker.size()) + marker);
        // Makes sure the box counts the text as the test does. Otherwise the two rows would not
        // lie on either side of the limit.
        QCOMPARE(thePrompt().RichTextBox1().Text().size(), plainLength);
        thePrompt().cmdScroll_Click();
        QCOMPARE(scrolling(), starts);
        QCOMPARE(thePrompt().cmdScroll().text(), starts ? QStringLiteral("Stop Scroll") : QStringLiteral("Start Scroll"));
    }

    void reverseRunStopsOneTickAfterPassingTheTop()
    {
        ProgramFixture fx;
        showPromptWith(paragraphs(300));
        Module1::SetToolbarHidden(true);
        thePrompt().Slider().setValue(-53); // five pixels a tick
        thePrompt().RichTextBox1().setScrollPos(QPoint(0, 12));
        thePrompt().cmdScroll_Click();
        // Starting takes the accumulator over from the view's place.
        QCOMPARE(thePrompt().ScrollPoint.y, 12);
        thePrompt().Timer_Timer(); // 7
        thePrompt().Timer_Timer(); // 2
        thePrompt().Timer_Timer(); // -3: below the top, the view clamps at 0
        QVERIFY(scrolling());
        // The accumulator may go below 0 although the view cannot, and the tick that takes it
        // there does not yet stop the run.
        QCOMPARE(thePrompt().ScrollPoint.y, -3);
        QCOMPARE(thePrompt().RichTextBox1().scrollPos().y(), 0);
        thePrompt().Timer_Timer(); // the next tick stops
        QVERIFY(!scrolling());
        QVERIFY(!thePrompt().Timer1().Enabled());
        // After a stop at the top the slider is at the slowest forward speed, so the next start
        // does not run against the top again.
        QCOMPARE(thePrompt().Slider().value(), 1);
        QCOMPARE(int(AppState.ScrollStep), 1);
        QVERIFY(!AppState.ToolbarHidden);
        QVERIFY(thePrompt().cmdScroll().isVisible());
        // Reaching the top brings the toolbar back and makes no sound. The end of the script does
        // the opposite: one beep, and the toolbar stays hidden.
        QCOMPARE(fx.beeps, 0);
    }

    void forwardRunStopsAtTheTrueEnd_data()
    {
        QTest::addColumn<int>("slider");
        // Step 1 runs on the main timer alone; the two rows after it use both timers.
        QTest::newRow("step 1") << 10;
        QTest::newRow("step 2") << 52;
        QTest::newRow("step 5") << 53;
    }
    void forwardRunStopsAtTheTrueEnd()
    {
        QFETCH(int, slider);
        ProgramFixture fx;
        showPromptWith(paragraphs(2000));
        Module1::SetToolbarHidden(true);
        thePrompt().Slider().setValue(slider);
        thePrompt().cmdScroll_Click();
        QVERIFY(scrolling());
        // Both timers move the text; the main tick tests for the end.
        int ticks = 0;
        // The limit only keeps a run that never ends from hanging the test; the check after the
        // loop then fails.
        while (scrolling() && ticks < 5'000'000) {
            // The second tick adds the same step as the main one, so at speed 53 a round moves the
            // text 5 + 5 = 10 pixels.
            if (thePrompt().Timer1().Enabled())
                thePrompt().Timer1_Timer();
            thePrompt().Timer_Timer();
            ++ticks;
        }
        QVERIFY(!scrolling());
        QCOMPARE(fx.beeps, 1);
        const platform::ScrollBarInfo info = thePrompt().RichTextBox1().verticalScrollInfo();
        // The last position a scroll bar can take is nMax - nPage + 1: with nMax 999 and a page of
        // 100 that is 900.
        QCOMPARE(info.nPos, info.nMax - info.nPage + 1); // at the bottom, not before
        // Each of the 2000 paragraphs must be more than 10 pixels high on average. A range from a
        // partly laid out text would be smaller and end the run too early.
        QVERIFY(info.nMax > 2000 * 10);                  // the whole script was laid out
        QVERIFY(AppState.ToolbarHidden);                 // the toolbar stays as it was
        QCOMPARE(thePrompt().Slider().value(), slider);
    }

    void shortScriptStopsAtOnce()
    {
        ProgramFixture fx;
        // 150 letters, a space and the 7 characters of the marker are 158, enough to start. The
        // text has nowhere to scroll to, so the first tick finds the end and beeps.
        showPromptWith(QString(150, QLatin1Char('w')) + QStringLiteral(" __END__"));
        thePrompt().cmdScroll_Click();
        QVERIFY(scrolling());
        QCOMPARE(tickUntilStopped(10), 1);
        QCOMPARE(fx.beeps, 1);
    }

    void standingStillMakesNoEndTest_data()
    {
        QTest::addColumn<int>("from");
        // Whether the second timer is on at the starting speed, and so must still be on after the
        // slider goes to 0.
        QTest::addColumn<bool>("secondTimer");
        QTest::newRow("from 20") << 20 << false;
        QTest::newRow("from -20") << -20 << false;
        QTest::newRow("from 50") << 50 << false;
        QTest::newRow("from 51") << 51 << true;
        QTest::newRow("from 53") << 53 << true;
        QTest::newRow("from -52") << -52 << true;
    }
    void standingStillMakesNoEndTest()
    {
        QFETCH(int, from);
        QFETCH(bool, secondTimer);
        ProgramFixture fx;
        showPromptWith(paragraphs(300));
        frmPrompt& p = thePrompt();
        p.RichTextBox1().setScrollPos(QPoint(0, 400));
        p.Slider().setValue(from);
        // The focus is put on the script first, so that the check below sees the start move it.
        p.RichTextBox1().setFocus();
        p.cmdScroll_Click();
        // Starting gives the focus to the slider.
        QCOMPARE(p.form().focusWidget(), &p.Slider());
        p.Timer_Timer();
        // The mapping has no entry for 0, so the interval and the second timer keep what the
        // earlier speed gave them.
        p.Slider().setValue(0);
        const int standing = p.RichTextBox1().scrollPos().y();
        // All twenty ticks are made, so the run does not end itself while the speed is 0.
        QCOMPARE(tickUntilStopped(20), 20);
        // Speed 0 changes nothing of the mapping: the second timer stays as it was.
        QVERIFY(scrolling());
        QCOMPARE(p.Timer1().Enabled(), secondTimer);
        QCOMPARE(p.cmdScroll().text(), QStringLiteral("Stop Scroll"));
        QCOMPARE(fx.beeps, 0);
        if (!secondTimer)
            QCOMPARE(p.RichTextBox1().scrollPos().y(), standing); // the text stands still
    }

    void handScrollingIsOverriddenByTheNextTick()
    {
        ProgramFixture fx;
        showPromptWith(paragraphs(300));
        thePrompt().cmdScroll_Click();
        thePrompt().Timer_Timer();
        thePrompt().Timer_Timer();
        thePrompt().RichTextBox1().setScrollPos(QPoint(0, 500));
        thePrompt().Timer_Timer();
        // The view is set from the accumulator, which knows nothing of the move to 500: three
        // ticks of one pixel from 0 give 3.
        QCOMPARE(thePrompt().RichTextBox1().scrollPos().y(), 3);
        // Stopped, a hand scroll is where the next run starts.
        thePrompt().cmdScroll_Click();
        thePrompt().RichTextBox1().setScrollPos(QPoint(0, 500));
        thePrompt().cmdScroll_Click();
        thePrompt().Timer_Timer();
        // The new start reads the view's place, 500, and one tick adds 1.
        QCOMPARE(thePrompt().RichTextBox1().scrollPos().y(), 501);
    }

    // With the toolbar hidden, Top only goes back to the beginning and the run continues. With it
    // shown, Top also stops the run, and a reverse speed is then replaced by slider 1.
    void top_data()
    {
        QTest::addColumn<bool>("toolbarHidden");
        QTest::addColumn<int>("slider");
        QTest::addColumn<bool>("keepsScrolling");
        QTest::addColumn<int>("sliderAfter");
        QTest::newRow("shown, forward: stops") << false << 20 << false << 20;
        QTest::newRow("shown, reverse: stops at slider 1") << false << -20 << false << 1;
        QTest::newRow("hidden, forward: goes on from the top") << true << 20 << true << 20;
        QTest::newRow("hidden, reverse: goes on") << true << -20 << true << -20;
    }
    void top()
    {
        QFETCH(bool, toolbarHidden);
        QFETCH(int, slider);
        QFETCH(bool, keepsScrolling);
        QFETCH(int, sliderAfter);
        ProgramFixture fx;
        showPromptWith(paragraphs(300));
        Module1::SetToolbarHidden(toolbarHidden);
        thePrompt().Slider().setValue(slider);
        // Away from the top, so that the click has something to do.
        thePrompt().RichTextBox1().setScrollPos(QPoint(0, 800));
        thePrompt().cmdScroll_Click();
        thePrompt().cmdTop_Click();
        QCOMPARE(thePrompt().RichTextBox1().scrollPos().y(), 0);
        // View and accumulator must both be 0. If the accumulator kept its old value, the next
        // tick would throw the text back to about 800.
        QCOMPARE(thePrompt().ScrollPoint.y, 0);
        QCOMPARE(scrolling(), keepsScrolling);
        QCOMPARE(thePrompt().Slider().value(), sliderAfter);
        // After a stop the focus goes to the start button, so that the keyboard can start the next
        // run.
        if (!keepsScrolling)
            QTRY_VERIFY(thePrompt().cmdScroll().hasFocus());
    }

    // Here the direction decides and not the toolbar: a forward run is over at the end, while a
    // reverse run goes on upwards from there.
    void end_data()
    {
        QTest::addColumn<bool>("toolbarHidden");
        QTest::addColumn<int>("slider");
        QTest::addColumn<bool>("keepsScrolling");
        QTest::newRow("shown, forward: stops") << false << 20 << false;
        QTest::newRow("hidden, forward: stops") << true << 20 << false;
        QTest::newRow("shown, reverse: goes on backwards") << false << -20 << true;
        QTest::newRow("hidden, reverse: goes on backwards") << true << -20 << true;
    }
    void end()
    {
        QFETCH(bool, toolbarHidden);
        QFETCH(int, slider);
        QFETCH(bool, keepsScrolling);
        ProgramFixture fx;
        showPromptWith(paragraphs(300));
        Module1::SetToolbarHidden(toolbarHidden);
        thePrompt().Slider().setValue(slider);
        thePrompt().cmdScroll_Click();
        thePrompt().cmdEnd_Click();
        QCOMPARE(scrolling(), keepsScrolling);
        // Going to the end must leave no text selected, as a selection would show on the prompt.
        QCOMPARE(thePrompt().RichTextBox1().SelLength(), 0);
        const platform::ScrollBarInfo info = thePrompt().RichTextBox1().verticalScrollInfo();
        QVERIFY(info.nPos > 0);
        // The accumulator is set to the bottom along with the view, so that a reverse run
        // continues from there.
        QCOMPARE(thePrompt().ScrollPoint.y, info.nPos);
        QTRY_VERIFY(thePrompt().Slider().hasFocus());
        QVERIFY(thePrompt().RichTextBox1().Text().contains(QStringLiteral("__END__")));
        if (keepsScrolling) {
            thePrompt().Timer_Timer();
            // Slider -20 has a step of -1, so the first tick after End is one pixel above the
            // bottom.
            QCOMPARE(thePrompt().RichTextBox1().scrollPos().y(), info.nPos - 1);
        }
    }

    void closeStoresTheSpeedAndStops()
    {
        ProgramFixture fx;
        showPromptWith(paragraphs(300));
        thePrompt().Slider().setValue(-12);
        thePrompt().cmdScroll_Click();
        QVERIFY(scrolling());
        thePrompt().cmdClose_Click();
        QVERIFY(!scrolling());
        QCOMPARE(thePrompt().cmdScroll().text(), QStringLiteral("Start Scroll"));
        // The speed is stored with its sign, so the direction is kept as well.
        QCOMPARE(fx.storedPreference(QStringLiteral("ScrollSpeed")), QStringLiteral("-12"));
        QVERIFY(!thePrompt().isVisible());
        // Closing the prompt leads back to the main window.
        QVERIFY(frmMain::instance().form().isVisible());
    }

    void accumulatorSaturatesInsteadOfWrapping()
    {
        ProgramFixture fx;
        showPromptWith(paragraphs(50));
        thePrompt().Slider().setValue(53);
        // Two below the largest 32-bit value, with a step of 5: a plain addition would overflow.
        // The sum is held at the maximum, and a second tick must leave it there.
        thePrompt().ScrollPoint.y = std::numeric_limits<std::int32_t>::max() - 2;
        // The handler is called without a run; it moves the accumulator all the same.
        thePrompt().Timer1_Timer();
        QCOMPARE(thePrompt().ScrollPoint.y, std::numeric_limits<std::int32_t>::max());
        thePrompt().Timer1_Timer();
        QCOMPARE(thePrompt().ScrollPoint.y, std::numeric_limits<std::int32_t>::max());
    }

    // The engine itself, its tick called directly: each tick moves the accumulator by the step
    // and tells the new position; starting and stopping tell once each.
    void engineTicksAndTellsWhatChanged_data()
    {
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("step");
        QTest::newRow("slowest forward") << 1 << 1;
        QTest::newRow("fast forward") << 52 << 2;
        QTest::newRow("fastest reverse") << -53 << -5;
    }
    void engineTicksAndTellsWhatChanged()
    {
        QFETCH(int, speed);
        QFETCH(int, step);
        ProgramFixture fx;
        showPromptWith(paragraphs(300));
        prompt::ScrollEngine& engine = thePrompt().engine();
        // The spies are made after the window is shown, so signals sent while it was set up are
        // not counted.
        QSignalSpy speeds(&engine, &prompt::ScrollEngine::speedChanged);
        QSignalSpy running(&engine, &prompt::ScrollEngine::runningChanged);
        QSignalSpy positions(&engine, &prompt::ScrollEngine::positionChanged);
        thePrompt().Slider().setValue(speed);
        QCOMPARE(speeds.count(), 1);
        // takeFirst empties the spy again, so each later count of 1 means one new signal and not a
        // running total.
        QCOMPARE(speeds.takeFirst().at(0).toInt(), speed);
        QCOMPARE(engine.speed(), speed);
        thePrompt().RichTextBox1().setScrollPos(QPoint(0, 400));
        // A move by hand is told as well.
        QCOMPARE(positions.count(), 1);
        QCOMPARE(positions.takeFirst().at(0).toInt(), 400);

        engine.startStop();
        QVERIFY(engine.running());
        QCOMPARE(running.count(), 1);
        QCOMPARE(running.takeFirst().at(0).toBool(), true);
        // The hand scroll to 400 is where the run begins.
        QCOMPARE(engine.point.y, 400);
        for (int i = 1; i <= 3; ++i) {
            engine.tick();
            // At speed -53 the three ticks give 395, 390 and 385. Accumulator, view and signal
            // must agree after each one.
            QCOMPARE(engine.point.y, 400 + i * step);
            QCOMPARE(thePrompt().RichTextBox1().scrollPos().y(), 400 + i * step);
            QCOMPARE(positions.count(), 1);
            QCOMPARE(positions.takeFirst().at(0).toInt(), 400 + i * step);
        }
        // The window's handler is the engine's tick under the window's name.
        thePrompt().Timer_Timer();
        // The window's ScrollPoint and the engine's point show the same value, so this fourth tick
        // continues the count of the loop.
        QCOMPARE(thePrompt().ScrollPoint.y, 400 + 4 * step);

        engine.stop();
        QVERIFY(!engine.running());
        QCOMPARE(thePrompt().cmdScroll().text(), QStringLiteral("Start Scroll"));
        QCOMPARE(running.count(), 1);
        QCOMPARE(running.takeFirst().at(0).toBool(), false);
        // Stopping what is stopped tells nothing.
        engine.stop();
        QCOMPARE(running.count(), 0);
        QCOMPARE(fx.beeps, 0);
    }

    void engineStopsAtTheEndAndTellsOnce()
    {
        ProgramFixture fx;
        showPromptWith(paragraphs(40));
        prompt::ScrollEngine& engine = thePrompt().engine();
        thePrompt().Slider().setValue(53);
        engine.startStop();
        // Made after the start, so the only signal it can record is the one for the end of the
        // run.
        QSignalSpy running(&engine, &prompt::ScrollEngine::runningChanged);
        int ticks = 0;
        while (engine.running() && ticks < 1'000'000) {
            // Second tick before main tick, as in the test through the window's handlers. The end
            // may be reached by either, but the stop is told once and beeps once.
            engine.secondTick();
            engine.tick();
            ++ticks;
        }
        QVERIFY(!engine.running());
        QCOMPARE(running.count(), 1);
        QCOMPARE(running.at(0).at(0).toBool(), false);
        QCOMPARE(fx.beeps, 1);
        const platform::ScrollBarInfo info = thePrompt().RichTextBox1().verticalScrollInfo();
        // The run ends exactly at the last possible position, although steps of 5 need not land on
        // it.
        QCOMPARE(info.nPos, info.nMax - info.nPage + 1);
    }
};

QTEST_MAIN(tst_ScrollEngine)
#include "tst_scrollengine.moc"
