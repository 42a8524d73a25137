/*
 * Checks that the state read from a prompt matches its widgets and engine, that the state turns
 * into JSON with a fixed set of keys, and that a prompt without a window can still be asked. The
 * tests that need a prompt build a ProgramFixture first, then set up the single shared frmPrompt
 * and read it through promptState. The JSON test needs neither, as it fills a PromptState by hand.
 */
#include "ScriptFixture.h"
#include "prompt/PromptSnapshot.h"
#include "prompt/PromptState.h"

#include <QJsonArray>
#include <QTextDocument>

using Module1::AppState;
using testsupport::ProgramFixture;

namespace {

// Getting the instance does not load its window; withoutAWindowNothingIsShown relies on that.
frmPrompt& thePrompt() { return frmPrompt::instance(); }

} // namespace

class tst_PromptState : public QObject {
    Q_OBJECT
private slots:
    // The state reads the engine, the script and the run's settings as they are, each time.
    void readsWhatTheEngineAndTheScriptHold_data()
    {
        QTest::addColumn<int>("speed");
        QTest::addColumn<bool>("run");
        QTest::addColumn<bool>("mirrored");
        QTest::newRow("standing, plain") << 0 << false << false;
        QTest::newRow("running forward, mirrored") << 20 << true << true;
        // The sign of the speed gives the direction, while running is a separate flag, so a
        // negative speed must come back unchanged with scrolling true.
        QTest::newRow("running backward") << -7 << true << false;
    }
    void readsWhatTheEngineAndTheScriptHold()
    {
        QFETCH(int, speed);
        QFETCH(bool, run);
        QFETCH(bool, mirrored);
        ProgramFixture fx;
        showPromptWith(paragraphs(120));
        frmPrompt& p = thePrompt();
        AppState.MirrorOn = mirrored;
        p.Slider().setValue(speed);
        // An offset of 300 in 120 paragraphs lies off both ends, so position must fall strictly
        // between 0 and 1 and the paragraph index above 0.
        p.RichTextBox1().setScrollPos(QPoint(0, 300));
        if (run)
            p.cmdScroll_Click();

        const prompt::PromptState s = prompt::promptState(&p);
        QVERIFY(s.shown);
        QCOMPARE(s.scrolling, run);
        QCOMPARE(s.speed, speed);
        QCOMPARE(s.mirrored, mirrored);
        // The script's paragraphs and the end marker's.
        QCOMPARE(s.paragraphs, p.RichTextBox1().document()->blockCount());
        QVERIFY(s.paragraphs >= 120);
        QVERIFY(s.position > 0 && s.position < 1);
        QVERIFY(s.paragraph > 0);
        // Tests that no marker is given, which differs from marker 0, the first in the list.
        QVERIFY(!s.marker);
        QVERIFY(s.markers.empty());
        // The button toggles: the click that started the run above now ends it.
        if (run)
            p.cmdScroll_Click();
        AppState.MirrorOn = false;
    }

    // At the remote's edge the state becomes one JSON object with every field, none as null.
    void toJsonNamesEveryFieldAndNoneAsNull()
    {
        prompt::PromptState s;
        s.shown = true;
        s.speed = -3;
        s.position = 0.25;
        s.paragraph = 4;
        s.paragraphs = 9;
        s.elapsed = 1.5;
        s.wordsPerMinute = 150;
        s.marker = 1;
        // The third value goes out as "seconds" and the fourth as "target"; each marker lacks a
        // different one, so both null cases are covered.
        s.markers = {{QStringLiteral("News"), 0, 30.0, std::nullopt}, {QStringLiteral("Weather"), 5, std::nullopt, 90.0}};
        const QJsonObject json = s.toJson();
        QStringList keys = json.keys();
        keys.sort();
        // The whole list is compared, so a key added to toJson or renamed there fails here until
        // this list follows.
        QCOMPARE(keys, (QStringList{"elapsed", "left", "marker", "markers", "mirrored", "paragraph", "paragraphs", "position",
                                    "scrolling", "shown", "speed", "toolbarHidden", "wpm"}));
        QCOMPARE(json.value("speed").toInt(), -3);
        QCOMPARE(json.value("position").toDouble(), 0.25);
        // isNull is false for a missing key, so this also proves that "left" is present.
        QVERIFY(json.value("left").isNull());
        QCOMPARE(json.value("wpm").toDouble(), 150.0);
        // The fallback of -1 keeps a null or missing marker from passing as a valid index.
        QCOMPARE(json.value("marker").toInt(-1), 1);
        const QJsonArray markers = json.value("markers").toArray();
        QCOMPARE(markers.size(), 2);
        QCOMPARE(markers.at(0).toObject().value("name").toString(), QStringLiteral("News"));
        QVERIFY(markers.at(0).toObject().value("target").isNull());
        QVERIFY(markers.at(1).toObject().value("seconds").isNull());
        QCOMPARE(markers.at(1).toObject().value("target").toDouble(), 90.0);
        QVERIFY(prompt::PromptState{}.toJson().value("marker").isNull());
    }

    // What the remote sends is that JSON of the state read now.
    void theSnapshotIsTheStateAsJson()
    {
        ProgramFixture fx;
        showPromptWith(paragraphs(60));
        thePrompt().Slider().setValue(12);
        // The two sides are separate reads, so they match only while the prompt stands still; no
        // run is started here.
        QCOMPARE(prompt::promptSnapshot(&thePrompt()), prompt::promptState(&thePrompt()).toJson());
    }

    // Asked of a prompt whose window is not loaded, or of none, the state tells nothing shown and
    // the stored speed, and asking loads no window.
    void withoutAWindowNothingIsShown_data()
    {
        QTest::addColumn<bool>("aPrompt");
        QTest::newRow("the window not loaded") << true;
        QTest::newRow("no prompt") << false;
    }
    void withoutAWindowNothingIsShown()
    {
        QFETCH(bool, aPrompt);
        ProgramFixture fx;
        fx.storePreference(QStringLiteral("ScrollSpeed"), QStringLiteral("17"));
        // Without this starting condition, the same check at the end would not show that asking
        // loaded nothing.
        QVERIFY(!thePrompt().isLoaded());
        prompt::PromptView* prompt = aPrompt ? &thePrompt() : nullptr;
        const prompt::PromptState s = prompt::promptState(prompt);
        QVERIFY(!s.shown);
        QVERIFY(!s.scrolling);
        QCOMPARE(s.speed, 17);
        QVERIFY(!s.left);
        QVERIFY(!prompt::promptScrolling(prompt));
        QVERIFY(!thePrompt().isLoaded());
    }
};

// The .moc include below is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(tst_PromptState)
#include "tst_promptstate.moc"
