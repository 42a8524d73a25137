/*
 * Checks how preferences stored as text become the program's live settings. A typical test builds
 * the fixture, stores one value under its key and calls LoadPreferences, then looks at the shared
 * AppState or at the slider and timer of the prompt form. The order matters: a value stored after
 * the load would not be seen by it. The write and read functions are also tried directly, without
 * a load, and once against a settings path that cannot hold a file.
 */
#include "TestSupport.h"
#include "state/Preferences.h"

using Module1::AppState;
using testsupport::ProgramFixture;

class tst_Preferences : public QObject {
    Q_OBJECT
private slots:
    void firstRunUsesDefaults()
    {
        ProgramFixture fx;
        Module1::LoadPreferences();
        QCOMPARE(AppState.ReaderCueOn, true);
        QCOMPARE(AppState.CueHeight, std::int16_t(5));
        QCOMPARE(AppState.PromptBackColor, QStringLiteral("4194304"));
        QCOMPARE(frmPrompt::instance().Slider().value(), 10);
        // Slider 10 maps to one pixel every 41 ms.
        QCOMPARE(AppState.ScrollStep, std::int16_t(1));
        QCOMPARE(frmPrompt::instance().Timer().Interval(), 41);
        // The load reaches the form to set its slider, and that alone must not bring the window
        // up.
        QVERIFY(!frmPrompt::instance().isVisible());
    }

    void readerPos_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("expected");
        QTest::newRow("False") << "False" << false;
        QTest::newRow("false") << "false" << false;
        QTest::newRow("FALSE") << "FALSE" << false;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("True") << "True" << true;
        QTest::newRow("true") << "true" << true;
        // Numbers count by being zero or not, so -1 and 7 both mean on; only text that is neither
        // number nor boolean word falls to the default.
        QTest::newRow("-1") << "-1" << true;
        QTest::newRow("7") << "7" << true;
        QTest::newRow("word that is no boolean: default on") << "maybe" << true;
        QTest::newRow("empty: default on") << "" << true;
    }
    void readerPos()
    {
        QFETCH(QString, stored);
        QFETCH(bool, expected);
        ProgramFixture fx;
        fx.storePreference(QStringLiteral("ReaderPos"), stored);
        Module1::LoadPreferences();
        QCOMPARE(AppState.ReaderCueOn, expected);
    }

    void cueHeight_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("expected");
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("12") << "12" << 12;
        QTest::newRow("15") << "15" << 15;
        QTest::newRow("below range clamps to 0") << "-3" << 0;
        QTest::newRow("above range clamps to 15") << "40" << 15;
        // The range has to be applied before the value is narrowed to 16 bits: 99999 narrowed
        // first would wrap to -31073 and clamp to 0, not 15.
        QTest::newRow("past 16 bits clamps to 15") << "99999" << 15;
        QTest::newRow("not a number: default") << "high" << 5;
        QTest::newRow("leading zeros") << "007" << 7;
    }
    void cueHeight()
    {
        QFETCH(QString, stored);
        QFETCH(int, expected);
        ProgramFixture fx;
        fx.storePreference(QStringLiteral("ReaderCueHeight"), stored);
        Module1::LoadPreferences();
        QCOMPARE(int(AppState.CueHeight), expected);
    }

    // The step keeps the slider's sign and grows with its distance from 0: 10 and 12 give a size
    // of 1, 53 gives 5.
    void scrollSpeed_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("slider");
        QTest::addColumn<int>("step");
        QTest::newRow("-12") << "-12" << -12 << -1;
        QTest::newRow("53") << "53" << 53 << 5;
        QTest::newRow("below range clamps to -53") << "-200" << -53 << -5;
        // One more than a signed 32-bit integer holds, yet it still counts as a number too high
        // and gives 53, not the default 10.
        QTest::newRow("above range clamps to 53") << "2147483648" << 53 << 5;
        QTest::newRow("not a number: default 10") << "fast" << 10 << 1;
        QTest::newRow("0 applies no speed") << "0" << 0 << 0;
    }
    void scrollSpeed()
    {
        QFETCH(QString, stored);
        QFETCH(int, slider);
        QFETCH(int, step);
        ProgramFixture fx;
        fx.storePreference(QStringLiteral("ScrollSpeed"), stored);
        Module1::LoadPreferences();
        QCOMPARE(frmPrompt::instance().Slider().value(), slider);
        QCOMPARE(int(AppState.ScrollStep), step);
        if (slider == 0) // no change event: the design interval stands
            QCOMPARE(frmPrompt::instance().Timer().Interval(), 10);
    }

    // The colour is not passed through a number on loading, which would drop the leading zeros, as
    // happens to a cue height of 007.
    void backColorStaysTextAsStored()
    {
        ProgramFixture fx;
        fx.storePreference(QStringLiteral("BackColor"), QStringLiteral("0004194304"));
        Module1::LoadPreferences();
        QCOMPARE(AppState.PromptBackColor, QStringLiteral("0004194304"));
    }

    void writeThenReadBack()
    {
        ProgramFixture fx;
        Module1::WritePreference(QStringLiteral("ScrollSpeed"), QStringLiteral("-12"));
        QCOMPARE(Module1::ReadPreference(QStringLiteral("ScrollSpeed"), QStringLiteral("10")), QStringLiteral("-12"));
        // A key never written gives back the default its caller passed.
        QCOMPARE(Module1::ReadPreference(QStringLiteral("Absent"), QStringLiteral("dflt")), QStringLiteral("dflt"));
    }

    void unreadableSettingsFileFallsBackToDefaults()
    {
        ProgramFixture fx;
        // A directory where the INI file should be: nothing can be read or written there.
        QVERIFY(QDir().mkpath(fx.settingsPath));
        // The 20 differs from the default 10, so the slider shows whether the failed write left
        // any trace for the load to pick up.
        Module1::WritePreference(QStringLiteral("ScrollSpeed"), QStringLiteral("20"));
        Module1::LoadPreferences();
        QCOMPARE(frmPrompt::instance().Slider().value(), 10);
        QCOMPARE(AppState.CueHeight, std::int16_t(5));
    }
};

QTEST_MAIN(tst_Preferences)
#include "tst_preferences.moc"
