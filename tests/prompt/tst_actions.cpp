/*
 * Runs the prompt's actions through the shared Actions table, by direct invoke, by posts from
 * another thread and by simulated keys and clicks, and checks what they leave behind. A test first
 * builds a ProgramFixture, usually shows a prompt of 300 paragraphs and sets speed and run state
 * with startAt, then acts. The outcome is read back from the slider, the scroll timer, the
 * AppState flags, window visibility and the Invoked signal. The prompt, the main form, AppState
 * and Actions are shared by all tests in the process, so the fixture has to exist before they are
 * touched.
 */
#include "ScriptFixture.h"
#include "prompt/Actions.h"
#include "prompt/KeyBindings.h"

#include <QDialog>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>

using Module1::AppState;
using prompt::ActionParameters;
using prompt::Actions;
using prompt::ActionSource;
using testsupport::ProgramFixture;

namespace {

frmPrompt& thePrompt() { return frmPrompt::instance(); }
// The run state is taken from the timer itself, not from the button's caption; effects() compares
// the caption separately.
bool scrolling() { return thePrompt().Timer().Enabled(); }

// What an action left behind, seen from outside the prompt.
struct PromptState {
    int slider;
    bool scrolling;
    bool toolbarHidden;
    bool mirrored;
    bool shown;
    // Vertical offset; a purely horizontal move would not count as a difference.
    int scrollPos;
    // The defaulted comparison takes in a newly added field by itself, but describe() needs it
    // added by hand before a failure message shows it.
    friend bool operator==(const PromptState&, const PromptState&) = default;
};

// Returns a copy, so a state taken before an action can be compared with one taken after it.
PromptState observe()
{
    frmPrompt& p = thePrompt();
    // The values are matched to the fields by position. Several neighbours are bools, so two of
    // them swapped would still compile.
    return {p.Slider().value(), scrolling(),   AppState.ToolbarHidden,
            AppState.MirrorOn,  p.isVisible(), p.RichTextBox1().scrollPos().y()};
}

// QTest::toString allocates the returned string and the test framework frees it, so callers must
// not keep the pointer. The arguments fill %1 to %6 in call order.
char* describe(const PromptState& s)
{
    return QTest::toString(QStringLiteral("slider %1, %2, toolbar %3, mirror %4, %5, at %6")
                               .arg(s.slider)
                               .arg(s.scrolling ? "scrolling" : "stopped")
                               .arg(s.toolbarHidden ? "hidden" : "shown")
                               .arg(s.mirrored ? "on" : "off")
                               .arg(s.shown ? "shown" : "hidden")
                               .arg(s.scrollPos));
}

// The two ways to ask for a speed: value() gives the setting itself, delta() a change added to the
// present one, so delta(-25) at 20 leads to -5.
ActionParameters value(int v) { return ActionParameters::speedValue(v); }
ActionParameters delta(int d) { return ActionParameters::speedDelta(d); }

// A run started from a known place: the slider at `speed`, the view part-way down.
void startAt(int speed, bool run)
{
    // The speed is in place before the run begins. The click below toggles, as
    // invokedNamesTheSource shows by stopping a run with the same button, so a caller passing run
    // = true must come with the prompt stopped.
    thePrompt().Slider().setValue(speed);
    // An offset of 400 leaves text above the view, so an unwanted jump to the top or a page up
    // would be noticed.
    thePrompt().RichTextBox1().setScrollPos(QPoint(0, 400));
    if (run)
        thePrompt().cmdScroll_Click();
}

} // namespace

namespace QTest {
// QCOMPARE looks for this specialization when two states differ. It has to be declared before the
// first comparison of PromptState; without it a failure would not print the two states.
template <> char* toString(const PromptState& s) { return describe(s); }
} // namespace QTest

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row.
class tst_Actions : public QObject {
    Q_OBJECT
private slots:
    // Each remote action on a shown prompt, from a stopped or running state: what changes.
    void effects_data()
    {
        // Columns come before rows, and the values streamed into a row must follow the column
        // order with exactly the column's type, because QFETCH reads them back by name and type.
        QTest::addColumn<QString>("action");
        QTest::addColumn<ActionParameters>("parameters");
        QTest::addColumn<int>("speedBefore");
        QTest::addColumn<bool>("runningBefore");
        QTest::addColumn<int>("speedAfter");
        QTest::addColumn<bool>("runningAfter");
        // At -20 the slider points the wrong way for a forward run, so the speed is replaced by 1,
        // the slowest forward step, and not by +20.
        QTest::addRow("forward from reverse speed starts at 1") << "forward" << ActionParameters{} << -20 << false << 1 << true;
        QTest::addRow("forward keeps a forward speed") << "forward" << ActionParameters{} << 20 << false << 20 << true;
        // A running prompt is stopped whatever its direction; the slider stays at -20 and is not
        // turned to a forward speed.
        QTest::addRow("forward while running stops") << "forward" << ActionParameters{} << -20 << true << -20 << false;
        // The mirror image of forward: 20 has the wrong sign for reverse, so the run starts at -1.
        QTest::addRow("reverse from forward starts at -1") << "reverse" << ActionParameters{} << 20 << false << -1 << true;
        QTest::addRow("reverse while running stops") << "reverse" << ActionParameters{} << 20 << true << 20 << false;
        QTest::addRow("stop while running") << "stop" << ActionParameters{} << 20 << true << 20 << false;
        QTest::addRow("stop while stopped does nothing") << "stop" << ActionParameters{} << 20 << false << 20 << false;
        // One step changes the speed by 1 and leaves the run going.
        QTest::addRow("faster") << "faster" << ActionParameters{} << 20 << true << 21 << true;
        // At the end of the range the request still succeeds and the value stays put.
        QTest::addRow("faster stops at 53") << "faster" << ActionParameters{} << 53 << false << 53 << false;
        QTest::addRow("slower crosses 0") << "slower" << ActionParameters{} << 1 << false << 0 << false;
        QTest::addRow("slower stops at -53") << "slower" << ActionParameters{} << -53 << false << -53 << false;
        // A speed may change sign in the middle of a run: 20 becomes -53 and the timer keeps
        // going.
        QTest::addRow("speed value") << "speed" << value(-53) << 20 << true << -53 << true;
        QTest::addRow("speed delta") << "speed" << delta(-25) << 20 << false << -5 << false;
        // The widest delta accepted: -53 + 106 = 53, from one end of the range exactly to the
        // other.
        QTest::addRow("speed delta stops at the end") << "speed" << delta(106) << -53 << false << 53 << false;
    }
    void effects()
    {
        QFETCH(QString, action);
        QFETCH(ActionParameters, parameters);
        QFETCH(int, speedBefore);
        QFETCH(bool, runningBefore);
        QFETCH(int, speedAfter);
        QFETCH(bool, runningAfter);
        ProgramFixture fx;
        showPromptWith(paragraphs(300));
        startAt(speedBefore, runningBefore);
        // Confirms the starting state, so that a run which failed to start is not mistaken for an
        // effect of the action.
        QCOMPARE(scrolling(), runningBefore);

        const auto result = Actions::instance().invoke(action, ActionSource::Remote, parameters);

        // Rows where nothing changes, such as stop while stopped or faster at 53, must also answer
        // ok: having nothing to do is not a refusal.
        QVERIFY2(result.ok, qPrintable(result.message));
        QCOMPARE(thePrompt().Slider().value(), speedAfter);
        QCOMPARE(scrolling(), runningAfter);
        // The caption has to follow the timer, since the same button both starts and stops a run.
        QCOMPARE(thePrompt().cmdScroll().text(), runningAfter ? frmPrompt::stopScrollCaption : frmPrompt::startScrollCaption);
        QVERIFY(thePrompt().isVisible());
    }

    // One continuous session: the steps build on each other's state, so their order matters.
    void toolbarMirrorTopEndAndClose()
    {
        ProgramFixture fx;
        showPromptWith(paragraphs(300));
        Actions& a = Actions::instance();
        QVERIFY(a.invoke(QStringLiteral("toolbar"), ActionSource::Remote, ActionParameters::toolbarHidden(true)).ok);
        QVERIFY(AppState.ToolbarHidden);
        // The flag alone would not show that the window followed it; the scroll button sits on the
        // toolbar and must have gone too.
        QVERIFY(!thePrompt().cmdScroll().isVisible());
        QVERIFY(a.invoke(QStringLiteral("toolbar"), ActionSource::Remote).ok); // no parameter: toggles
        QVERIFY(!AppState.ToolbarHidden);
        QVERIFY(a.invoke(QStringLiteral("mirror"), ActionSource::Remote, ActionParameters::mirrorOn(true)).ok);
        QVERIFY(AppState.MirrorOn);
        // The mirror setting is already in the stored preferences while the prompt is still open,
        // written as the text "True".
        QCOMPARE(fx.storedPreference(prefs::mirrorKey), QStringLiteral("True"));
        QVERIFY(
            a.invoke(QStringLiteral("mirror"), ActionSource::Remote, ActionParameters::mirrorOn(true)).ok); // already on: stays
        QVERIFY(AppState.MirrorOn);

        QVERIFY(a.invoke(QStringLiteral("end"), ActionSource::Remote).ok);
        const int atEnd = thePrompt().RichTextBox1().scrollPos().y();
        // Without this check the comparison with 0 after "top" would pass even if "end" had not
        // moved the view.
        QVERIFY(atEnd > 0);
        QVERIFY(a.invoke(QStringLiteral("top"), ActionSource::Remote).ok);
        QCOMPARE(thePrompt().RichTextBox1().scrollPos().y(), 0);

        // A speed set directly on the slider, to be found again in the preferences once the prompt
        // is closed.
        thePrompt().Slider().setValue(17);
        QVERIFY(a.invoke(QStringLiteral("close"), ActionSource::Remote).ok);
        QVERIFY(!thePrompt().isVisible());
        // Closing the prompt brings the main form back, and "show" below swaps the two the other
        // way.
        QVERIFY(frmMain::instance().form().isVisible());
        QCOMPARE(fx.storedPreference(prefs::scrollSpeedKey), QStringLiteral("17"));

        frmMain::instance().cmdPrompt().setEnabled(true); // as after opening a script
        QVERIFY(a.invoke(QStringLiteral("show"), ActionSource::Remote).ok);
        QVERIFY(thePrompt().isVisible());
        QVERIFY(!frmMain::instance().form().isVisible());
    }

    // Refused requests answer why and leave everything as it was.
    void refusals_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<ActionParameters>("parameters");
        QTest::addColumn<bool>("promptShown");
        // A fragment the answer has to contain, not its full wording.
        QTest::addColumn<QString>("message");
        QTest::addRow("unknown name") << "jump" << ActionParameters{} << true << "unknown action";
        QTest::addRow("names are exact") << "Forward" << ActionParameters{} << true << "unknown action";
        // The action exists for the keyboard, where Ctrl+S leads to it, but a remote request gets
        // the same answer as for a name nobody knows.
        QTest::addRow("files are not the remote's") << "save" << ActionParameters{} << true << "unknown action";
        QTest::addRow("nor is the script") << "clear" << ActionParameters{} << true << "unknown action";
        // One step past either end of -53 to 53. A value out of range is refused, not cut to 53,
        // unlike a valid delta or step that meets the end.
        QTest::addRow("speed above the range") << "speed" << value(54) << true << "between -53 and 53";
        QTest::addRow("speed below the range") << "speed" << value(-54) << true << "between -53 and 53";
        // The limit is the width of the speed range, 53 - (-53) = 106, so -107 could not be
        // carried out from any speed.
        QTest::addRow("speed delta too wide") << "speed" << delta(-107) << true << "between -106 and 106";
        // The lambda is called on the spot to build a request holding a value and a delta at once,
        // which neither helper gives.
        QTest::addRow("speed with both") << "speed" << [] {
            auto p = value(3);
            p.delta = 1;
            return p;
        }() << true << "either";
        QTest::addRow("speed with neither") << "speed" << ActionParameters{} << true << "either";
        // A parameter that belongs to another action is refused, not ignored. The two rows after
        // this one do the same for the boolean parameters.
        QTest::addRow("forward with a value") << "forward" << value(3) << true << "takes no value";
        QTest::addRow("toolbar with on") << "toolbar" << ActionParameters::mirrorOn(true) << true << "takes no on";
        QTest::addRow("mirror with hidden") << "mirror" << ActionParameters::toolbarHidden(true) << true << "takes no hidden";
        // These requests are well formed; it is the state of the prompt that rules them out.
        QTest::addRow("forward with the prompt hidden") << "forward" << ActionParameters{} << false << "not shown";
        QTest::addRow("close with the prompt hidden") << "close" << ActionParameters{} << false << "not shown";
    }
    void refusals()
    {
        QFETCH(QString, action);
        QFETCH(ActionParameters, parameters);
        QFETCH(bool, promptShown);
        QFETCH(QString, message);
        ProgramFixture fx;
        showPromptWith(paragraphs(300));
        // Stopped at 20 and part-way down, so a forward, speed or scroll action that slipped
        // through would change the observed state.
        startAt(20, false);
        if (!promptShown)
            thePrompt().cmdClose_Click();
        // The RTF is compared so that a change in formatting counts as well as one in wording. It
        // is taken after the optional close, as is the state below, so that the close belongs to
        // the starting point.
        const QString scriptBefore = thePrompt().RichTextBox1().TextRTF();
        const PromptState before = observe();
        // Attached after the setup, so that clicks made while preparing the prompt are not
        // counted.
        QSignalSpy invoked(&Actions::instance(), &Actions::Invoked);

        const auto result = Actions::instance().invoke(action, ActionSource::Remote, parameters);

        QVERIFY(!result.ok);
        QVERIFY2(result.message.contains(message), qPrintable(result.message));
        QCOMPARE(observe(), before);
        QCOMPARE(thePrompt().RichTextBox1().TextRTF(), scriptBefore);
        // Listeners to Invoked hear of actions carried out; a refused one must not reach them.
        QCOMPARE(invoked.count(), 0);
    }

    void showWithoutAScriptIsRefused()
    {
        ProgramFixture fx;
        // The main form is up but no script has been opened, so there is nothing to prompt with.
        frmMain::instance().Show();
        const auto result = Actions::instance().invoke(QStringLiteral("show"), ActionSource::Remote);
        QVERIFY(!result.ok);
        QVERIFY(!thePrompt().isVisible());
    }

    void nothingActsBehindAModalDialog()
    {
        ProgramFixture fx;
        showPromptWith(paragraphs(300));
        startAt(20, true);
        QDialog dialog;
        // Empty until the timer has fired, which tells "was never asked" apart from "was asked and
        // refused".
        std::optional<prompt::ActionResult> result;
        // The zero timer cannot fire before exec() starts its own event loop, so the request
        // arrives while the dialog is modal. Rejecting the dialog afterwards ends that loop and
        // lets the test go on.
        QTimer::singleShot(0, &dialog, [&] {
            result = Actions::instance().invoke(QStringLiteral("stop"), ActionSource::Remote);
            dialog.reject();
        });
        dialog.exec();
        QVERIFY(result && !result->ok);
        // The run started by startAt must have survived the refused stop.
        QVERIFY(scrolling());
    }

    // The operator's own input reports itself with where it came from; the follower relies on it.
    void invokedNamesTheSource()
    {
        ProgramFixture fx;
        showPromptWith(paragraphs(300));
        startAt(20, false);
        // Created after startAt, so that the count of 5 at the end covers just the inputs below.
        QSignalSpy invoked(&Actions::instance(), &Actions::Invoked);
        QVERIFY(invoked.isValid());
        // Gives an empty name when nothing was reported, so a missing signal fails the comparison
        // instead of reading past the end of the list.
        const auto last = [&] {
            if (invoked.isEmpty())
                return std::pair(QString(), ActionSource::Program);
            return std::pair(invoked.last().at(0).toString(), invoked.last().at(1).value<ActionSource>());
        };

        thePrompt().Slider().setFocus();
        // Starts a run at 20, which the toolbar click further down then ends.
        QTest::keyClick(&thePrompt().Slider(), Qt::Key_F6);
        QCOMPARE(last(), std::pair(QStringLiteral("forward"), ActionSource::Key));
        // F9 is a row of the key table with a parameter: it reports the action "speed" with a
        // delta of -10, not a name of its own.
        QTest::keyClick(&thePrompt().Slider(), Qt::Key_F9);
        QCOMPARE(last(), std::pair(QStringLiteral("speed"), ActionSource::Key));
        QCOMPARE(invoked.last().at(2).value<ActionParameters>(), delta(-10));
        // The button reports "scroll", the toggle, and not "stop", although stopping is what it
        // does here.
        thePrompt().cmdScroll().click();
        QCOMPARE(last(), std::pair(QStringLiteral("scroll"), ActionSource::Toolbar));
        QVERIFY(!scrolling());
        // In a scroll area the mouse events belong to the viewport, so the click is sent there and
        // not to the text box.
        QWidget* viewport = thePrompt().RichTextBox1().viewport();
        QTest::mouseClick(viewport, Qt::RightButton, {}, QPoint(30, 30));
        QCOMPARE(last(), std::pair(QStringLiteral("toolbar"), ActionSource::Mouse));
        QVERIFY(AppState.ToolbarHidden);
        frmMain::instance().mnuMirrorText().trigger();
        QCOMPARE(last(), std::pair(QStringLiteral("mirror"), ActionSource::Menu));
        QVERIFY(AppState.MirrorOn);
        // Five inputs, five reports: an action that changes several things still announces itself
        // once.
        QCOMPARE(invoked.count(), 5);
    }

    // Actions queued from other threads run one by one, in the order they were queued.
    void postedActionsRunInArrivalOrder()
    {
        ProgramFixture fx;
        showPromptWith(paragraphs(300));
        QSignalSpy invoked(&Actions::instance(), &Actions::Invoked);
        QList<int> answered;
        constexpr int count = 200;
        // QThread::create leaves ownership with the caller. The lambda refers to locals of this
        // test, so the thread must be finished before they go out of scope.
        std::unique_ptr<QThread> sender(QThread::create([&] {
            // i % 107 - 53 walks through the whole valid range and starts again: 0 gives -53, 106
            // gives 53, 107 gives -53. The callback copies i because it may run after the loop has
            // moved on.
            for (int i = 0; i < count; ++i)
                Actions::instance().post({QStringLiteral("speed"), value(i % 107 - 53), ActionSource::Remote},
                                         [&answered, i](const prompt::ActionResult& r) {
                                             if (r.ok)
                                                 answered << i;
                                         });
        }));
        sender->start();
        // The test thread handles no events while it waits here, so post() must return without
        // waiting for its answer; otherwise the ten seconds would run out.
        QVERIFY(sender->wait(10000));
        // Processes events while it waits, which lets the queued actions run and answer.
        QTRY_COMPARE(answered.size(), count);
        // Both orders are checked: that of the answers and that of the Invoked signals.
        for (int i = 0; i < count; ++i) {
            QCOMPARE(answered.at(i), i);
            QCOMPARE(invoked.at(i).at(2).value<ActionParameters>(), value(i % 107 - 53));
        }
        // The last request wins: 199 % 107 = 92, and 92 - 53 = 39.
        QCOMPARE(thePrompt().Slider().value(), (count - 1) % 107 - 53);
    }

    // Presenter clickers: the keys they send, with clicker keys on and off.
    void clickerKeys_data()
    {
        QTest::addColumn<bool>("clicker");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("speedBefore");
        QTest::addColumn<bool>("runningBefore");
        QTest::addColumn<int>("speedAfter");
        QTest::addColumn<bool>("runningAfter");
        QTest::addColumn<bool>("shownAfter");
        // Typed to match the column; a plain Qt::NoModifier is of the single-flag type and would
        // not fit.
        const auto none = Qt::KeyboardModifiers();
        // 0 is not a forward speed, so the start sets 1.
        QTest::addRow("PageDown starts forward") << true << int(Qt::Key_PageDown) << none << 0 << false << 1 << true << true;
        QTest::addRow("PageDown keeps a forward speed to start")
            << true << int(Qt::Key_PageDown) << none << 12 << false << 12 << true << true;
        // The same key means "start" when stopped and "faster" when running forward.
        QTest::addRow("PageDown speeds up a forward run")
            << true << int(Qt::Key_PageDown) << none << 12 << true << 13 << true << true;
        // In a reverse run the key is used up without effect, neither stopping nor turning it.
        QTest::addRow("PageDown leaves a reverse run")
            << true << int(Qt::Key_PageDown) << none << -12 << true << -12 << true << true;
        QTest::addRow("PageUp slows a forward run") << true << int(Qt::Key_PageUp) << none << 12 << true << 11 << true << true;
        // The lower end for PageUp is 1, not 0 or -53, so repeated presses cannot bring a forward
        // run to a standstill or into reverse.
        QTest::addRow("PageUp stops slowing at 1") << true << int(Qt::Key_PageUp) << none << 1 << true << 1 << true << true;
        QTest::addRow("F5 starts forward") << true << int(Qt::Key_F5) << none << 12 << false << 12 << true << true;
        // Shift makes no difference to F5 here; -4 gives way to 1 because the run is to go
        // forward.
        QTest::addRow("Shift+F5 starts forward")
            << true << int(Qt::Key_F5) << Qt::KeyboardModifiers(Qt::ShiftModifier) << -4 << false << 1 << true << true;
        QTest::addRow("F5 stops") << true << int(Qt::Key_F5) << none << 12 << true << 12 << false << true;
        // With clicker keys on, Escape starts and stops like F5; the prompt stays open, unlike in
        // the "off" row below.
        QTest::addRow("Escape stops and stays") << true << int(Qt::Key_Escape) << none << 12 << true << 12 << false << true;
        QTest::addRow("Escape starts forward") << true << int(Qt::Key_Escape) << none << 12 << false << 12 << true << true;
        // B and the period can stop a run but not start one, as the row for B while stopped shows.
        QTest::addRow("B stops") << true << int(Qt::Key_B) << none << 12 << true << 12 << false << true;
        QTest::addRow("period stops") << true << int(Qt::Key_Period) << none << 12 << true << 12 << false << true;
        QTest::addRow("B stopped does nothing") << true << int(Qt::Key_B) << none << 12 << false << 12 << false << true;
        // A key without a clicker row keeps its ordinary meaning.
        QTest::addRow("F6 as ever") << true << int(Qt::Key_F6) << none << -3 << false << 1 << true << true;
        // The same F5 means reverse once clicker keys are off: 12 has the wrong sign, so the run
        // starts at -1.
        QTest::addRow("off: F5 starts reverse") << false << int(Qt::Key_F5) << none << 12 << false << -1 << true << true;
        // Closing also ends the run, while the slider keeps its 12.
        QTest::addRow("off: Escape closes") << false << int(Qt::Key_Escape) << none << 12 << true << 12 << false << false;
        QTest::addRow("off: B does nothing") << false << int(Qt::Key_B) << none << 12 << true << 12 << true << true;
        // No binding takes the key, so it reaches the focused slider, whose page step of 5 turns
        // 12 into 7 while the run goes on.
        QTest::addRow("off: PageUp is the slider's own page step")
            << false << int(Qt::Key_PageUp) << none << 12 << true << 7 << true << true;
    }
    void clickerKeys()
    {
        QFETCH(bool, clicker);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, speedBefore);
        QFETCH(bool, runningBefore);
        QFETCH(int, speedAfter);
        QFETCH(bool, runningAfter);
        QFETCH(bool, shownAfter);
        ProgramFixture fx;
        showPromptWith(paragraphs(300));
        // Set with the prompt already open: the switch has to take effect without showing the
        // prompt again.
        AppState.ClickerKeysOn = clicker;
        startAt(speedBefore, runningBefore);
        const QString text = thePrompt().RichTextBox1().Text();
        // The "off: PageUp" row depends on the slider being the control that gets whatever the key
        // tables leave over.
        thePrompt().Slider().setFocus();

        QTest::keyClick(&thePrompt().Slider(), Qt::Key(key), modifiers);

        QCOMPARE(thePrompt().Slider().value(), speedAfter);
        QCOMPARE(scrolling(), runningAfter);
        QCOMPARE(thePrompt().isVisible(), shownAfter);
        // No key in the table may alter the script, whether or not it is bound.
        QCOMPARE(thePrompt().RichTextBox1().Text(), text);
    }

    // With the script focused, a clicker's keys neither page the text nor type into it.
    void clickerKeysAreUsedUpAtTheScript()
    {
        ProgramFixture fx;
        showPromptWith(paragraphs(300));
        AppState.ClickerKeysOn = true;
        startAt(12, false);
        platform::RichTextBox& script = thePrompt().RichTextBox1();
        script.setFocus();
        // With the caret in the text, a B that got through would be typed at the very start.
        script.setSelStart(0);
        const QString text = script.Text();
        // B has nothing to stop here, yet it must still be used up.
        QTest::keyClick(&script, Qt::Key_B);
        // Slows from 12 to 11 even with the prompt stopped; the view staying at 400 shows that the
        // key did not page the text as well.
        QTest::keyClick(&script, Qt::Key_PageUp);
        QCOMPARE(script.Text(), text);
        QCOMPARE(thePrompt().Slider().value(), 11);
        QCOMPARE(script.scrollPos().y(), 400);
    }

    // Every key row names an action of the table, with parameters that action accepts.
    void keyTablesNameRealActions()
    {
        ProgramFixture fx;
        for (const auto table : {prompt::promptKeys(), prompt::clickerKeys()})
            for (const prompt::KeyBinding& row : table) {
                // An unknown name gives null, and the check that follows leaves the test before
                // the pointer is used.
                const prompt::ActionInfo* action = prompt::findAction(QString::fromLatin1(row.action));
                QVERIFY2(action, row.action);
                // A value or delta on a row is allowed only if its action is declared with the
                // Speed parameter; a "stop" row with a delta would fail.
                const bool speedParameters = row.parameters.value || row.parameters.delta;
                QVERIFY2(!speedParameters || action->parameter == prompt::ActionParameter::Speed, row.action);
            }
    }
};

// Supplies main() with the application object that widgets need. The .moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_Actions)
#include "tst_actions.moc"
