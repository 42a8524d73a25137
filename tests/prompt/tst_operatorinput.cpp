/*
 * Drives the prompt window with simulated key presses, mouse clicks and drags, and checks what the
 * operator would notice: slider value, running or stopped, toolbar, script text, dialogs and
 * focus. Each test creates a ProgramFixture first, fills the prompt through showPromptWith and
 * then sets the starting state, because the prompt is one shared instance reached through
 * thePrompt(). The larger tests are tables: a function ending in _data lists the rows, and Qt Test
 * runs the function of the same name once for each row. Timers are mostly read or called by hand
 * rather than waited for, so that the outcome does not depend on the machine's speed.
 */
#include "ScriptFixture.h"

#include <QScrollBar>
#include <QTimer>

using Module1::AppState;
using testsupport::ProgramFixture;

namespace {

frmPrompt& thePrompt() { return frmPrompt::instance(); }
// A run counts as going on while the prompt's Timer is enabled. This says nothing about whether
// the text has moved: right after a start it is already true, before the first tick.
bool scrolling() { return thePrompt().Timer().Enabled(); }

// What one key press did, observed from outside.
struct Observed {
    // The slider's value is signed: below zero is reverse, above zero is forward.
    int slider;
    bool scrolling;
    bool toolbarHidden;
    bool promptVisible;
    // Characters in the script, or -1 when the prompt is no longer loaded.
    int scriptLength;
    int dialogCalls;
};

// The names are plain C strings because addRow formats them with %s. Ctrl+Shift is in the list to
// show that a Ctrl shortcut needs Ctrl and nothing else.
const QList<std::pair<const char*, Qt::KeyboardModifiers>> modifierSets = {
    {"plain", Qt::NoModifier},
    {"Shift", Qt::ShiftModifier},
    {"Ctrl", Qt::ControlModifier},
    {"Alt", Qt::AltModifier},
    {"Ctrl+Shift", Qt::ControlModifier | Qt::ShiftModifier},
};

// Keys go to the control that has the focus, as they do for the operator.
void pressKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    target->setFocus();
    QTest::keyClick(target, key, modifiers);
}

} // namespace

// The slots share no members, so a test can be run alone or in another order. Those without a
// _data partner run once.
class tst_OperatorInput : public QObject {
    Q_OBJECT
private slots:
    // Crosses eleven keys with the five modifier sets, 55 rows in all. The function keys and
    // Escape are expected to act whatever modifier is held, the four letters with Ctrl alone.
    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("expect");
        for (const auto& [name, mods] : modifierSets) {
            // An exact comparison, not a test for the Ctrl bit: for Ctrl+Shift it is false, so the
            // row "H Ctrl+Shift" expects "none".
            const bool ctrlAlone = mods == Qt::ControlModifier;
            QTest::addRow("F5 %s", name) << int(Qt::Key_F5) << mods << "reverse";
            QTest::addRow("F6 %s", name) << int(Qt::Key_F6) << mods << "forward";
            QTest::addRow("F9 %s", name) << int(Qt::Key_F9) << mods << "slider-10";
            QTest::addRow("F10 %s", name) << int(Qt::Key_F10) << mods << "slider+10";
            QTest::addRow("F11 %s", name) << int(Qt::Key_F11) << mods << "slider-1";
            QTest::addRow("F12 %s", name) << int(Qt::Key_F12) << mods << "slider+1";
            QTest::addRow("Escape %s", name) << int(Qt::Key_Escape) << mods << "close";
            QTest::addRow("H %s", name) << int(Qt::Key_H) << mods << (ctrlAlone ? "toggle" : "none");
            QTest::addRow("N %s", name) << int(Qt::Key_N) << mods << (ctrlAlone ? "empty" : "none");
            QTest::addRow("S %s", name) << int(Qt::Key_S) << mods << (ctrlAlone ? "save" : "none");
            QTest::addRow("O %s", name) << int(Qt::Key_O) << mods << (ctrlAlone ? "open" : "none");
        }
    }
    // Compares the whole observed state after one key press with the state before it, so a key
    // that does its own job but also disturbs something else fails too.
    void keys()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, expect);
        ProgramFixture fx;
        showPromptWith(paragraphs(300));
        int dialogCalls = 0;
        // Answers the program's file dialogs in place of an operator: it counts the request and
        // gives back no file name, so Ctrl+S and Ctrl+O can be checked by the count alone.
        platform::CommonDialog::setAnswererForTesting([&](auto, auto, auto) -> std::optional<QString> {
            ++dialogCalls;
            return std::nullopt;
        });
        frmPrompt& p = thePrompt();
        p.Slider().setValue(20);
        p.Slider().setFocus();
        // The starting state is written out rather than read, except for the script's length,
        // which depends on the text that was shown.
        const Observed before{20, false, false, true, int(p.RichTextBox1().Text().size()), 0};

        QTest::keyClick(&p.Slider(), Qt::Key(key), modifiers);

        // The text is read only while the prompt is loaded. For Escape the expected length stays
        // the earlier one, so the -1 of an unloaded prompt would fail: Escape has to hide the
        // window and keep its script.
        const Observed after{p.Slider().value(),
                             scrolling(),
                             AppState.ToolbarHidden,
                             p.isVisible(),
                             p.isLoaded() ? int(p.RichTextBox1().Text().size()) : -1,
                             dialogCalls};
        // Starts as a copy of the earlier state, and each word changes only what its key may
        // change. "reverse" takes the slider from 20 to -1 and starts a run, "forward" starts one
        // and leaves 20 alone, and "none" changes nothing.
        Observed want = before;
        if (expect == "reverse")
            want.slider = -1, want.scrolling = true;
        else if (expect == "forward")
            want.scrolling = true;
        else if (expect == "slider-10")
            want.slider = 10;
        else if (expect == "slider+10")
            want.slider = 30;
        else if (expect == "slider-1")
            want.slider = 19;
        else if (expect == "slider+1")
            want.slider = 21;
        else if (expect == "close")
            want.promptVisible = false;
        else if (expect == "toggle")
            want.toolbarHidden = true;
        else if (expect == "empty")
            want.scriptLength = 0;
        else if (expect == "save" || expect == "open")
            want.dialogCalls = 1;
        QCOMPARE(after.slider, want.slider);
        QCOMPARE(after.scrolling, want.scrolling);
        QCOMPARE(after.toolbarHidden, want.toolbarHidden);
        QCOMPARE(after.promptVisible, want.promptVisible);
        QCOMPARE(after.scriptLength, want.scriptLength);
        QCOMPARE(after.dialogCalls, want.dialogCalls);
    }

    // A start key keeps a slider value that already points its way and otherwise takes the slowest
    // one in its direction. F5 keeps -30, but turns 20 or 0 into -1.
    void startKeysFromStopped_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("sliderBefore");
        QTest::addColumn<int>("sliderAfter");
        QTest::newRow("F5 from 20 starts at -1") << int(Qt::Key_F5) << 20 << -1;
        QTest::newRow("F5 from -30 keeps -30") << int(Qt::Key_F5) << -30 << -30;
        QTest::newRow("F5 from 0 starts at -1") << int(Qt::Key_F5) << 0 << -1;
        QTest::newRow("F6 from 20 keeps 20") << int(Qt::Key_F6) << 20 << 20;
        QTest::newRow("F6 from -30 starts at 1") << int(Qt::Key_F6) << -30 << 1;
        QTest::newRow("F6 from 0 starts at 1") << int(Qt::Key_F6) << 0 << 1;
    }
    // After the start, a second press with the other start key has to stop the run without turning
    // it round: F6 during a reverse run ends it and the slider stays negative.
    void startKeysFromStopped()
    {
        QFETCH(int, key);
        QFETCH(int, sliderBefore);
        QFETCH(int, sliderAfter);
        ProgramFixture fx;
        showPromptWith(paragraphs(300));
        thePrompt().Slider().setValue(sliderBefore);
        pressKey(&thePrompt().Slider(), Qt::Key(key));
        QCOMPARE(thePrompt().Slider().value(), sliderAfter);
        QVERIFY(scrolling());
        // The step carries the direction only: it is 1 for a slider at 20 as well as at 1, and -1
        // for -30.
        QCOMPARE(int(AppState.ScrollStep), sliderAfter < 0 ? -1 : 1);
        // The same key stops the run again and leaves the slider alone.
        pressKey(&thePrompt().Slider(), Qt::Key(key == Qt::Key_F5 ? Qt::Key_F6 : Qt::Key_F5));
        QVERIFY(!scrolling());
        QCOMPARE(thePrompt().Slider().value(), sliderAfter);
    }

    // The text is replaced once the prompt is up, so the key meets a script with nothing to
    // scroll. F5 still takes the slider from 5 to -1, but no timer starts.
    void startKeysOnShortScriptMoveSliderOnly()
    {
        ProgramFixture fx;
        showPromptWith(QStringLiteral("Too short to scroll."));
        thePrompt().RichTextBox1().setPlainText(QStringLiteral("Short __END__"));
        thePrompt().Slider().setValue(5);
        pressKey(&thePrompt().Slider(), Qt::Key_F5);
        QCOMPARE(thePrompt().Slider().value(), -1);
        QVERIFY(!scrolling());
    }

    // Steps of 10 and 1 are cut off at the ends of the range, -53 and 53. F9 from -50 would give
    // -60 and stops at -53; F10 from 48 would give 58 and stops at 53.
    void speedKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("F9 from 5 crosses into reverse") << int(Qt::Key_F9) << 5 << -5;
        QTest::newRow("F12 from -3") << int(Qt::Key_F12) << -3 << -2;
        QTest::newRow("F9 from -50 stops at -53") << int(Qt::Key_F9) << -50 << -53;
        QTest::newRow("F10 from 48 stops at 53") << int(Qt::Key_F10) << 48 << 53;
        QTest::newRow("F12 at 53 stays") << int(Qt::Key_F12) << 53 << 53;
        QTest::newRow("F11 at -53 stays") << int(Qt::Key_F11) << -53 << -53;
    }
    void speedKeys()
    {
        QFETCH(int, key);
        QFETCH(int, before);
        QFETCH(int, after);
        ProgramFixture fx;
        showPromptWith(paragraphs(300));
        thePrompt().Slider().setValue(before);
        // Sent to the script box, not the slider, to show that the speed keys work while the text
        // has the focus.
        pressKey(&thePrompt().RichTextBox1(), Qt::Key(key));
        QCOMPARE(thePrompt().Slider().value(), after);
        QVERIFY(!scrolling());
    }

    // Emptying the script in mid-run must not stop the run. The old file name has to go as well,
    // which is why one is planted first.
    void ctrlNWhileScrollingKeepsTheTimers()
    {
        ProgramFixture fx;
        showPromptWith(paragraphs(300));
        thePrompt().CommonDialog1.FileName = QStringLiteral("/tmp/old.rtf");
        thePrompt().cmdScroll_Click();
        QVERIFY(scrolling());
        pressKey(&thePrompt().Slider(), Qt::Key_N, Qt::ControlModifier);
        QVERIFY(scrolling());
        QVERIFY(thePrompt().RichTextBox1().Text().isEmpty());
        QCOMPARE(thePrompt().CommonDialog1.FileName, QString());
    }

    void typedLettersReachTheScript()
    {
        ProgramFixture fx;
        showPromptWith(QString());
        thePrompt().RichTextBox1().setFocus();
        QTest::keyClicks(&thePrompt().RichTextBox1(), QStringLiteral("Hello"));
        QCOMPARE(thePrompt().RichTextBox1().Text(), QStringLiteral("Hello"));
        // The slider still moves on its own keys after the window saw them.
        thePrompt().Slider().setValue(10);
        // Down raises the value here, from 10 to 11, as moving the slider down means faster
        // forward.
        pressKey(&thePrompt().Slider(), Qt::Key_Down);
        QCOMPARE(thePrompt().Slider().value(), 11);
    }

    // Sixteen rows: toolbar shown or hidden, stopped or scrolling, and four kinds of click. With
    // the toolbar hidden and the script stopped, a left click gives "running ? false : hidden",
    // which is true, so a run starts; with the toolbar shown it stays stopped.
    void mouse_data()
    {
        QTest::addColumn<bool>("toolbarHidden");
        QTest::addColumn<bool>("scrollingBefore");
        QTest::addColumn<bool>("selection");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("scrollingAfter");
        QTest::addColumn<bool>("toolbarHiddenAfter");
        QTest::addColumn<bool>("dialogOpened");
        for (bool hidden : {false, true}) {
            for (bool running : {false, true}) {
                const QByteArray state = QByteArray(hidden ? "hidden" : "shown") + (running ? ", scrolling" : ", stopped");
                // Left: stops a run; starts one only with the toolbar hidden and nothing selected.
                QTest::newRow("left, " + state)
                    << hidden << running << false << Qt::LeftButton << (running ? false : hidden) << hidden << false;
                // A click (no drag) on selected text collapses the selection first, so it acts as any left click.
                QTest::newRow("left over selection, " + state)
                    << hidden << running << true << Qt::LeftButton << (running ? false : hidden) << hidden << false;
                // Right: toggles the toolbar, or opens the text dialog over a selection.
                QTest::newRow("right, " + state) << hidden << running << false << Qt::RightButton << running << !hidden << false;
                // The only click that opens a dialog. It also ends a run that is going on, and it
                // leaves the toolbar as it was.
                QTest::newRow("right over selection, " + state)
                    << hidden << running << true << Qt::RightButton << false << hidden << true;
            }
        }
    }
    // Brings the prompt into the row's state, makes one click and checks run, toolbar and dialogs.
    // The order matters: a drag to select also acts on a run, so the state is set up again after
    // it.
    void mouse()
    {
        QFETCH(bool, toolbarHidden);
        QFETCH(bool, scrollingBefore);
        QFETCH(bool, selection);
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, scrollingAfter);
        QFETCH(bool, toolbarHiddenAfter);
        QFETCH(bool, dialogOpened);
        ProgramFixture fx;
        showPromptWith(paragraphs(300));
        frmPrompt& p = thePrompt();
        Module1::SetToolbarHidden(toolbarHidden);
        // A modal dialog that opens is counted and closed with its close box, which applies nothing.
        int dialogs = 0;
        auto closeDialog = [&] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                ++dialogs;
                w->close();
            }
        };
        if (scrollingBefore)
            p.cmdScroll_Click();
        QWidget* viewport = p.RichTextBox1().viewport();
        const QPoint at(40, 20);
        if (selection) {
            // Select by dragging over the first words, as the operator would.
            QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(5, 20));
            // A move is caused by no button, so the first button argument is NoButton; the held
            // left button goes in the second, which is what makes the text box treat the move as a
            // drag.
            QMouseEvent move(QEvent::MouseMove, QPointF(120, 20), viewport->mapToGlobal(QPointF(120, 20)), Qt::NoButton,
                             Qt::LeftButton, {});
            QCoreApplication::sendEvent(viewport, &move);
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(120, 20));
            QVERIFY(p.RichTextBox1().SelLength() > 0);
            // Holds for the scrolling rows too: the press that began the drag has stopped the run
            // started above, so it is started once more below.
            QCOMPARE(scrolling(), false); // a drag that selects never starts a run
            if (scrollingBefore)
                p.cmdScroll_Click();
        }
        QCOMPARE(scrolling(), scrollingBefore);
        // Queued before the press, because a modal dialog runs its own event loop inside the press
        // and nothing after that line would run until it closed. If no dialog opens, the call
        // comes in processEvents below and finds nothing to close.
        QTimer::singleShot(0, closeDialog);
        // With a selection the click lands at x 60, inside the stretch dragged from 5 to 120.
        QTest::mousePress(viewport, button, {}, selection ? QPoint(60, 20) : at);
        QTest::mouseRelease(viewport, button, {}, selection ? QPoint(60, 20) : at);
        QCoreApplication::processEvents();
        QCOMPARE(scrolling(), scrollingAfter);
        QCOMPARE(AppState.ToolbarHidden, toolbarHiddenAfter);
        QCOMPARE(dialogs, dialogOpened ? 1 : 0);
        // The timer's handler is called by hand. The script gets the focus first, so that finding
        // it on the slider afterwards proves the handler moved it; the handler must also switch
        // its timer off.
        if (button == Qt::RightButton) {
            QVERIFY(p.TimerFocus().Enabled());
            p.RichTextBox1().setFocus();
            p.TimerFocus_Timer(); // 50 ms after the release
            QCOMPARE(p.form().focusWidget(), &p.Slider());
            QVERIFY(!p.TimerFocus().Enabled());
        }
    }

    // Zero would mean a run that stands still, so the click takes the slider to 1 first, as F6
    // does.
    void leftClickWithToolbarHiddenStartsFromSliderZero()
    {
        ProgramFixture fx;
        showPromptWith(paragraphs(300));
        Module1::SetToolbarHidden(true);
        thePrompt().Slider().setValue(0);
        QTest::mouseClick(thePrompt().RichTextBox1().viewport(), Qt::LeftButton, {}, QPoint(30, 30));
        QCOMPARE(thePrompt().Slider().value(), 1);
        QVERIFY(scrolling());
    }

    // Unlike the mouse table, this lets the real timer fire. The wait allows 2000 ms for a 50 ms
    // interval so that a busy machine does not fail it.
    void focusTimerFiresFiftyMillisecondsAfterRightRelease()
    {
        ProgramFixture fx;
        showPromptWith(paragraphs(30));
        thePrompt().RichTextBox1().setFocus();
        QTest::mouseClick(thePrompt().RichTextBox1().viewport(), Qt::RightButton, {}, QPoint(30, 30));
        QCOMPARE(thePrompt().TimerFocus().Interval(), 50);
        QTRY_VERIFY_WITH_TIMEOUT(thePrompt().Slider().hasFocus(), 2000);
        QTRY_VERIFY(!thePrompt().TimerFocus().Enabled());
    }

    // Asking the instance whether it is loaded must not load it either, or the last check would
    // fail.
    void focusKeeperSurvivesAClosedWindow()
    {
        ProgramFixture fx;
        showPromptWith(paragraphs(30));
        thePrompt().Unload();
        Module1::FocusSpeedSlider(); // nothing to focus: no failure, no window loaded
        QVERIFY(!thePrompt().isLoaded());
    }

    // RTF gives font sizes in half points, so fs21 is 10.5 and fs23 is 11.5. Both halves go to the
    // even number, 10 and 12, where plain rounding up would give 11 and 12. In the last row the
    // ten characters are "plain bold", which is only partly bold.
    void selectionRecording_data()
    {
        QTest::addColumn<QString>("rtf");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("bold");
        const QString header = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}");
        QTest::newRow("10.5 pt records 10") << header + "\\f0\\fs21 small words\\par}" << 0 << 5 << 10 << false;
        QTest::newRow("11.5 pt records 12") << header + "\\f0\\fs23 small words\\par}" << 0 << 5 << 12 << false;
        QTest::newRow("partly bold keeps the earlier bold")
            << header + "\\f0\\fs24 plain \\b bold\\b0\\par}" << 0 << 10 << 12 << true;
    }
    void selectionRecording()
    {
        QFETCH(QString, rtf);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(int, size);
        QFETCH(bool, bold);
        ProgramFixture fx;
        showPromptWith(QString());
        platform::RichTextBox& box = thePrompt().RichTextBox1();
        box.setTextRTF(rtf);
        box.setSelStart(start);
        // Set between placing the caret and extending the selection, so that it is the extension
        // that has to deal with it. The two rows without bold must turn it to false; the mixed row
        // must leave it true.
        AppState.SelBold = true; // as if recorded before this selection grew
        box.setSelLength(length);
        QCOMPARE(int(AppState.SelFontSize), size);
        QCOMPARE(AppState.SelBold, bold);
        QCOMPARE(AppState.SelFontName, QStringLiteral("Arial"));
    }

    void selectAllFocusesTheScript()
    {
        ProgramFixture fx;
        showPromptWith(QStringLiteral("one\ntwo"));
        QTest::mouseClick(&thePrompt().cmdAll(), Qt::LeftButton);
        QCOMPARE(thePrompt().RichTextBox1().SelStart(), 0);
        // Three letters, one paragraph break and three letters: the break counts as one character.
        QCOMPARE(thePrompt().RichTextBox1().SelLength(), 7);
        QTRY_VERIFY(thePrompt().RichTextBox1().hasFocus());
    }

    void setupButtonStopsTheRun()
    {
        ProgramFixture fx;
        showPromptWith(paragraphs(300));
        thePrompt().cmdScroll_Click();
        QTest::mouseClick(&thePrompt().cmdSetup(), Qt::LeftButton);
        QVERIFY(!scrolling());
        QCOMPARE(thePrompt().cmdScroll().text(), QStringLiteral("Start Scroll"));
        QVERIFY(frmSetup::instance().isLoaded());
        // The setup window is a shared instance too, so it is unloaded here and does not stay open
        // into the next test.
        frmSetup::instance().Unload();
    }
};

// Supplies main() with a QApplication, which widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_OperatorInput)
#include "tst_operatorinput.moc"
