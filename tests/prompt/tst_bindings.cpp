/*
 * Checks how inputs and their targets are written as text, and how the shared Bindings table turns
 * a key or MIDI input into an action. The table lays the operator's changes over the default key
 * tables and keeps just those changes in the settings, in the section "Bindings". The first tests
 * exercise the text forms alone; the later ones build a ProgramFixture, change the table through
 * bind and unbind or by writing the settings file and calling load, and look inputs up. The last
 * tests send real key presses to the prompt's slider.
 */
#include "ScriptFixture.h"
#include "platform/Keys.h"
#include "platform/Settings.h"
#include "prompt/Bindings.h"
#include "prompt/KeyBindings.h"

#include <QSettings>
#include <QSignalSpy>

using prompt::Bindings;
using prompt::BindingTarget;
using prompt::ControlInput;
using testsupport::ProgramFixture;

namespace {

frmPrompt& thePrompt() { return frmPrompt::instance(); }
bool scrolling() { return thePrompt().Timer().Enabled(); }

// Builds a target from the text form used in the settings. The input matters because "speed pedal"
// is valid on a control change and not on a key, so a caller wanting a pedal has to pass its
// control. The default, key 114 (F3), serves for the others. Text that does not parse ends the
// whole run, as it is a mistake in the test itself.
BindingTarget target(const QString& text, ControlInput input = ControlInput::key(114))
{
    const auto parsed = prompt::parseTargetText(text, input);
    if (!parsed)
        qFatal("no target: %s", qPrintable(text));
    return *parsed;
}

// Opens the file afresh instead of asking Bindings, so it shows what was really written. A missing
// entry comes back as an empty string, which is how the tests recognise a removed one.
QString stored(const QString& path, const QString& name)
{
    QSettings file(path, QSettings::IniFormat);
    return file.value(QStringLiteral("Bindings/") + name).toString();
}

} // namespace

class tst_Bindings : public QObject {
    Q_OBJECT
private slots:
    void inputNames_data()
    {
        QTest::addColumn<QString>("name");
        // Kind, code and modifiers travel as plain ints and are turned back into a ControlInput in
        // the test.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("modifiers");
        const int key = int(prompt::InputKind::Key);
        // Function keys count up from 112 for F1, so F6 is 117.
        QTest::addRow("F6") << "Key/F6" << key << 117 << 0;
        // A letter's code is that of its capital.
        QTest::addRow("Ctrl+M") << "Key/Ctrl+M" << key << int('M') << platform::vbCtrlMask;
        QTest::addRow("PageDown") << "Key/PageDown" << key << 34 << 0;
        // 7 is the three modifier bits together. The name lists them in one fixed order: Ctrl,
        // Shift, Alt.
        QTest::addRow("all modifiers") << "Key/Ctrl+Shift+Alt+F1" << key << 112 << 7;
        QTest::addRow("period") << "Key/Period" << key << 190 << 0;
        QTest::addRow("digit") << "Key/7" << key << int('7') << 0;
        // The keypad's 7 has a code of its own, 103 against 55 for the digit above the letters, so
        // the two can be bound separately.
        QTest::addRow("keypad digit") << "Key/Num7" << key << 103 << 0;
        // A code that has no name is written as its number after "#", so that any key can be
        // stored.
        QTest::addRow("a key by number") << "Key/#250" << key << 250 << 0;
        QTest::addRow("control change") << "MIDI/CC/7" << int(prompt::InputKind::MidiControl) << 7 << 0;
        QTest::addRow("note") << "MIDI/Note/60" << int(prompt::InputKind::MidiNote) << 60 << 0;
    }
    void inputNames()
    {
        QFETCH(QString, name);
        QFETCH(int, kind);
        QFETCH(int, code);
        QFETCH(int, modifiers);
        const ControlInput input{prompt::InputKind(kind), code, modifiers};
        // Writing and reading are checked against the same row: if they disagreed, a stored
        // binding would come back as another input or not at all.
        QCOMPARE(prompt::inputName(input), name);
        const auto parsed = prompt::parseInputName(name);
        QVERIFY(parsed);
        QVERIFY(*parsed == input);
    }

    void damagedInputNames_data()
    {
        QTest::addColumn<QString>("name");
        // Near misses that a lenient reader might accept. Just the exact spelling that inputName
        // writes counts, so F06, MIDI/CC/07, lower-case letters and modifiers out of order are
        // refused and one input cannot own two entries. The numbers mark the limits: key codes run
        // from 1 to 255, so #0 and #256 fail, and MIDI numbers end at 127. The text is passed
        // through "%s" so that it is not read as a format.
        for (const char* name : {"",
                                 "Key/",
                                 "Key/F25",
                                 "Key/F0",
                                 "Key/F06",
                                 "Key/Shift+Ctrl+M",
                                 "Key/Ctrl+Ctrl+M",
                                 "Key/Meta+M",
                                 "Key/a",
                                 "Key/Ctrl+",
                                 "Key/#0",
                                 "Key/#256",
                                 "MIDI/CC/128",
                                 "MIDI/CC/07",
                                 "MIDI/CC/-1",
                                 "MIDI/Note/",
                                 "MIDI/Pitch/3",
                                 "Osc/F6",
                                 "Key/F6/x",
                                 "key/F6"})
            QTest::addRow("%s", name) << QString::fromLatin1(name);
    }
    void damagedInputNames()
    {
        QFETCH(QString, name);
        // An unreadable name gives no input at all, not the closest match.
        QVERIFY(!prompt::parseInputName(name));
    }

    void targets_data()
    {
        QTest::addColumn<QString>("text");
        // The kind of input is part of the question: the same text "speed pedal" is valid for one
        // kind and not for the other.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("valid");
        const int key = int(prompt::InputKind::Key);
        const int cc = int(prompt::InputKind::MidiControl);
        QTest::addRow("plain action") << "forward" << key << true;
        QTest::addRow("speed delta") << "speed delta=5" << key << true;
        // The lowest speed allowed; the value and delta limits are the ones a remote request
        // meets, -53 to 53 and -106 to 106.
        QTest::addRow("speed value") << "speed value=-53" << key << true;
        QTest::addRow("mirror on") << "mirror on=true" << key << true;
        QTest::addRow("toolbar hidden") << "toolbar hidden=false" << key << true;
        // "none" is a target of its own: it records that an input is to do nothing.
        QTest::addRow("none") << "none" << key << true;
        QTest::addRow("marker by index") << "marker index=2" << key << true;
        // The spaces after name= belong to the name and do not start another parameter.
        QTest::addRow("marker by a name with spaces") << "marker name=A12 Council meeting" << key << true;
        QTest::addRow("set a marker with a name") << "setMarker name=Weather" << key << true;
        QTest::addRow("next marker") << "nextMarker" << key << true;
        QTest::addRow("marker by both") << "marker index=1 name=A" << key << false;
        QTest::addRow("marker without either") << "marker" << key << false;
        QTest::addRow("marker with an empty name") << "marker name=" << key << false;
        QTest::addRow("name to an action without one") << "forward name=A" << key << false;
        // A pedal has a position that can be followed, which is why it needs a control change,
        // belongs to "speed" and takes no fixed value beside it.
        QTest::addRow("pedal on a control change") << "speed pedal" << cc << true;
        QTest::addRow("pedal on a key") << "speed pedal" << key << false;
        QTest::addRow("pedal with a value") << "speed pedal value=3" << cc << false;
        QTest::addRow("pedal of another action") << "forward pedal" << cc << false;
        QTest::addRow("unknown action") << "explode" << key << false;
        QTest::addRow("speed without value") << "speed" << key << false;
        QTest::addRow("speed with both") << "speed value=1 delta=1" << key << false;
        QTest::addRow("value out of range") << "speed value=54" << key << false;
        QTest::addRow("delta out of range") << "speed delta=107" << key << false;
        QTest::addRow("no number") << "speed delta=five" << key << false;
        // The number is fine, but written back it would be 5, and the stored text has to survive
        // the round trip unchanged.
        QTest::addRow("number with a plus") << "speed delta=+5" << key << false;
        QTest::addRow("given twice") << "speed delta=1 delta=2" << key << false;
        QTest::addRow("parameter the action lacks") << "forward on=true" << key << false;
        // Booleans are the words true and false; 1 is not taken for true.
        QTest::addRow("boolean spelt otherwise") << "mirror on=1" << key << false;
        QTest::addRow("none with parameters") << "none delta=1" << key << false;
        QTest::addRow("empty") << "" << key << false;
        // A parameter name without "=" is not read as a pedal-like flag.
        QTest::addRow("word without value") << "speed delta" << key << false;
    }
    void targets()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(bool, valid);
        // Code 7 is a possible key as well as a possible controller number, so one input serves
        // the rows of both kinds.
        const ControlInput input{prompt::InputKind(kind), 7, 0};
        const auto parsed = prompt::parseTargetText(text, input);
        QCOMPARE(parsed.has_value(), valid);
        // Reading and writing again must give the same text, letter for letter. For invalid rows
        // there is nothing to write, and reading the empty result would be an error.
        if (valid)
            QCOMPARE(prompt::targetText(*parsed), text);
    }

    // With nothing changed, every key does what the prompt's key tables say, clicker keys first.
    void defaultsAreTheKeyTables()
    {
        // The expected answer is worked out here from the key tables alone and compared with
        // forKey for 255 key codes, 8 modifier masks and clicker keys off and on, 4080 lookups in
        // all.
        ProgramFixture fx;
        const Bindings& bindings = Bindings::instance();
        for (const bool clicker : {false, true}) {
            for (int code = 1; code < 256; ++code) {
                for (int mask = 0; mask < 8; ++mask) {
                    const prompt::KeyBinding* expected = nullptr;
                    // Set for clicker rows and left false for the prompt's own: a default key of
                    // the prompt may still go on to the focused control, a clicker key may not.
                    bool usedUp = false;
                    // A row for the exact modifiers first, then the key's row for any.
                    const auto exactly = [&](const prompt::KeyBinding& row) {
                        return row.keyCode == code &&
                               ((row.modifiers == prompt::KeyModifiers::CtrlAlone && mask == platform::vbCtrlMask) ||
                                (row.modifiers == prompt::KeyModifiers::ShiftAlone && mask == platform::vbShiftMask));
                    };
                    const auto forAny = [&](const prompt::KeyBinding& row) {
                        return row.keyCode == code && row.modifiers == prompt::KeyModifiers::Any;
                    };
                    // The pass is the outer loop, so an exact row in the prompt's table beats an
                    // any-modifier row in the clicker table. Within one pass the clicker rows are
                    // tried first, and a match once found is not replaced.
                    for (int pass = 0; pass < 2; ++pass) {
                        const auto matches = [&](const prompt::KeyBinding& row) {
                            return pass == 0 ? exactly(row) : forAny(row);
                        };
                        if (clicker)
                            for (const prompt::KeyBinding& row : prompt::clickerKeys())
                                if (!expected && matches(row))
                                    expected = &row, usedUp = true;
                        for (const prompt::KeyBinding& row : prompt::promptKeys())
                            if (!expected && matches(row))
                                expected = &row;
                    }
                    const auto found = bindings.forKey(code, mask, clicker);
                    // Also covers the many keys without a row: the lookup must then be empty, and
                    // the loop moves on before either side is dereferenced.
                    QCOMPARE(found.has_value(), expected != nullptr);
                    if (!expected)
                        continue;
                    QCOMPARE(found->target.action, QString::fromLatin1(expected->action));
                    QVERIFY(found->target.parameters == expected->parameters);
                    QCOMPARE(found->usedUp, usedUp);
                }
            }
        }
    }

    // One entry per changed input, under section "Bindings"; back to the defaults empties it.
    void changesAreStoredOnePerInput()
    {
        ProgramFixture fx;
        Bindings& bindings = Bindings::instance();
        // Counts one notification per call to bind or unbind, as checked after the four changes.
        QSignalSpy changed(&bindings, &Bindings::changed);
        bindings.bind(ControlInput::key(112), target(QStringLiteral("forward")));
        // F6 has a default, so taking it away must be written down as "none"; without an entry the
        // default would be back after the next load.
        bindings.unbind(ControlInput::key(117));
        bindings.bind(ControlInput::key('M', platform::vbCtrlMask), target(QStringLiteral("speed delta=5")));
        // The control is given twice: once as the input being bound and once so that the pedal
        // text is accepted for it.
        bindings.bind(ControlInput::control(7), target(QStringLiteral("speed pedal"), ControlInput::control(7)));
        QCOMPARE(changed.count(), 4);
        QCOMPARE(stored(fx.settingsPath, QStringLiteral("Key/F1")), QStringLiteral("forward"));
        QCOMPARE(stored(fx.settingsPath, QStringLiteral("Key/F6")), QStringLiteral("none"));
        QCOMPARE(stored(fx.settingsPath, QStringLiteral("Key/Ctrl+M")), QStringLiteral("speed delta=5"));
        QCOMPARE(stored(fx.settingsPath, QStringLiteral("MIDI/CC/7")), QStringLiteral("speed pedal"));
        // Four changes, four entries: the defaults themselves are not written to the settings.
        QCOMPARE(platform::settings::keys(QStringLiteral("Lecta2.0"), QStringLiteral("Bindings")).size(), 4);

        // A binding put back to what the default does leaves no entry behind.
        bindings.bind(ControlInput::key(117), target(QStringLiteral("forward")));
        // "forward" is what F6 does by default, so the earlier "none" is removed and not
        // overwritten with "forward".
        QVERIFY(stored(fx.settingsPath, QStringLiteral("Key/F6")).isEmpty());
        // An added input taken away again leaves none either.
        bindings.unbind(ControlInput::key(112));
        // F1 has no default, so unlike F6 there is nothing to suppress and no "none" is needed.
        QVERIFY(stored(fx.settingsPath, QStringLiteral("Key/F1")).isEmpty());

        // Two changes are still in place at this point, Ctrl+M and the control change, and both
        // have to go from the table and from the settings.
        bindings.restoreDefaults();
        QVERIFY(platform::settings::keys(QStringLiteral("Lecta2.0"), QStringLiteral("Bindings")).isEmpty());
        QVERIFY(bindings.changes().empty());
        // Equal sizes come first, since the loop below uses one index for both lists. It also
        // requires the rows to be in the default order.
        QCOMPARE(bindings.rows().size(), Bindings::defaultRows().size());
        for (std::size_t i = 0; i < bindings.rows().size(); ++i) {
            QVERIFY(bindings.rows()[i].binding.input == Bindings::defaultRows()[i].binding.input);
            QVERIFY(bindings.rows()[i].binding.target == Bindings::defaultRows()[i].binding.target);
            QVERIFY(!bindings.rows()[i].changed);
        }
    }

    // Read at start-up: a damaged entry is skipped, the others kept; the settings of other
    // sections are left alone.
    void damagedEntriesAreSkipped()
    {
        ProgramFixture fx;
        {
            // The inner block ends the life of this QSettings object, which writes its values to
            // the file before load() reads it.
            QSettings file(fx.settingsPath, QSettings::IniFormat);
            file.setValue(QStringLiteral("Bindings/Key/F3"), QStringLiteral("forward"));
            file.setValue(QStringLiteral("Bindings/Key/F6"), QStringLiteral("none"));
            file.setValue(QStringLiteral("Bindings/Key/F2"), QStringLiteral("explode"));
            // Hyper is not a modifier the names know, so here it is the input that is damaged and
            // not the target.
            file.setValue(QStringLiteral("Bindings/Key/Hyper+F1"), QStringLiteral("forward"));
            file.setValue(QStringLiteral("Bindings/Key/F1"), QStringLiteral("speed value=99"));
            file.setValue(QStringLiteral("Bindings/MIDI/Note/60"), QStringLiteral("stop"));
            // The text is a good target in itself, but a pedal needs a control change and this
            // entry belongs to a note.
            file.setValue(QStringLiteral("Bindings/MIDI/Note/61"), QStringLiteral("speed pedal"));
            file.setValue(QStringLiteral("Prefs/ScrollSpeed"), QStringLiteral("10"));
        }
        Bindings& bindings = Bindings::instance();
        // The shared table may have been filled before the file was written, so it is told to read
        // again.
        bindings.load();
        // Of the seven entries in the section three are kept: F3, F6 with its "none", and note 60.
        // The Prefs entry lies outside the section and is not counted.
        QCOMPARE(bindings.changes().size(), std::size_t(3));
        QCOMPARE(bindings.forKey(114, 0, false)->target.action, QStringLiteral("forward"));
        // "none" counts as a change, but a lookup treats the key as unbound.
        QVERIFY(!bindings.forKey(117, 0, false));
        // F2's damaged entry leaves it its default.
        QCOMPARE(bindings.forKey(113, 0, false)->target.action, QStringLiteral("setMarker"));
        // F1 has no default to fall back on, so its out-of-range speed leaves it without an
        // action.
        QVERIFY(!bindings.forKey(112, 0, false));
        QCOMPARE(bindings.forMidi(ControlInput::note(60))->action, QStringLiteral("stop"));
        QVERIFY(!bindings.forMidi(ControlInput::note(61)));
    }

    // A key of the operator's wins over the default for any modifiers; a "none" takes the default
    // away whether clicker keys are on or not, and lets the key through to the focused control.
    void changesWinOverDefaults()
    {
        ProgramFixture fx;
        Bindings& bindings = Bindings::instance();
        // 116 is F5, a key with two different defaults, one for clicker keys on and one for off; a
        // single entry replaces both.
        bindings.bind(ControlInput::key(116), target(QStringLiteral("stop")));
        QCOMPARE(bindings.forKey(116, 0, true)->target.action, QStringLiteral("stop"));
        QCOMPARE(bindings.forKey(116, 0, false)->target.action, QStringLiteral("stop"));
        // An entry without modifiers also answers for Shift+F5 as long as nothing more exact
        // exists.
        QCOMPARE(bindings.forKey(116, platform::vbShiftMask, false)->target.action, QStringLiteral("stop"));
        // A key bound by the operator is kept from the focused control even with clicker keys off.
        QVERIFY(bindings.forKey(116, 0, false)->usedUp);
        // An exact modifier row wins over the row for any modifiers.
        bindings.bind(ControlInput::key(116, platform::vbShiftMask), target(QStringLiteral("top")));
        QCOMPARE(bindings.forKey(116, platform::vbShiftMask, false)->target.action, QStringLiteral("top"));
        // The Shift entry was added beside the plain one and did not replace it.
        QCOMPARE(bindings.forKey(116, 0, false)->target.action, QStringLiteral("stop"));
        // Ctrl+S keeps saving although S alone is bound now.
        bindings.bind(ControlInput::key('S'), target(QStringLiteral("forward")));
        // How exact a row is counts before whose it is: the default row for Ctrl+S goes ahead of
        // the operator's S for any modifiers.
        QCOMPARE(bindings.forKey('S', platform::vbCtrlMask, false)->target.action, QStringLiteral("save"));
        // 27 is Escape, which closes the prompt or works as a clicker key depending on the mode;
        // one unbind silences it in both.
        bindings.unbind(ControlInput::key(27));
        QVERIFY(!bindings.forKey(27, 0, true));
        QVERIFY(!bindings.forKey(27, 0, false));
    }

    // The real key path: a key moved to F3 acts, F6 no longer does, and after a restart (the
    // table read again from the store) the same.
    void reboundKeyActsAndTheOldOneNoLonger()
    {
        ProgramFixture fx;
        Bindings& bindings = Bindings::instance();
        bindings.bind(ControlInput::key(114), target(QStringLiteral("forward")));
        bindings.unbind(ControlInput::key(117));
        // The same presses are made twice, first with the table as just changed and then with the
        // table read back from the settings.
        for (const bool restarted : {false, true}) {
            if (restarted) {
                ProgramFixture::reset();
                // If the changes had been lost in the reset, the key checks below would fail for a
                // less obvious reason.
                QVERIFY(!bindings.changes().empty());
            }
            showPromptWith(paragraphs(300));
            // A forward speed, so "forward" keeps it and the slider should still read 10 after the
            // dead F6.
            thePrompt().Slider().setValue(10);
            thePrompt().Slider().setFocus();
            QTest::keyClick(&thePrompt().Slider(), Qt::Key_F6);
            QVERIFY(!scrolling());
            QCOMPARE(thePrompt().Slider().value(), 10);
            QTest::keyClick(&thePrompt().Slider(), Qt::Key_F3);
            QVERIFY(scrolling());
            // The second press stops the run, which leaves the prompt stopped for the next pass
            // and for the checks after the loop.
            QTest::keyClick(&thePrompt().Slider(), Qt::Key_F3);
            QVERIFY(!scrolling());
        }
        // The prompt is still open here, so the restored defaults have to take effect at once,
        // without a restart or a new window.
        bindings.restoreDefaults();
        QTest::keyClick(&thePrompt().Slider(), Qt::Key_F3);
        QVERIFY(!scrolling());
        QTest::keyClick(&thePrompt().Slider(), Qt::Key_F6);
        QVERIFY(scrolling());
    }

    // A key the operator bound is used up: PageDown bound to "top" no longer pages the slider.
    void boundKeyGoesNoFurther()
    {
        ProgramFixture fx;
        // 34 is PageDown, a key the slider would otherwise use itself.
        Bindings::instance().bind(ControlInput::key(34), target(QStringLiteral("speed value=3")));
        showPromptWith(paragraphs(300));
        thePrompt().Slider().setValue(10);
        thePrompt().Slider().setFocus();
        QTest::keyClick(&thePrompt().Slider(), Qt::Key_PageDown);
        // The action sets 3. Had the key gone on to the slider afterwards, a page step would have
        // moved it off that value.
        QCOMPARE(thePrompt().Slider().value(), 3);
    }
};

// Defines a main() of its own, so these tests build as a program separate from the action tests.
QTEST_MAIN(tst_Bindings)
#include "tst_bindings.moc"
