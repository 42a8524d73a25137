/*
 * Checks the prompt window from the outside: where its controls are placed, how the display
 * settings and the toolbar switch change that, and which signals the window sends. A test builds a
 * ProgramFixture first, mostly with a chosen screen size, and then works on the one frmPrompt
 * instance. Settings travel through the shared AppState: a test writes a field, then calls
 * ApplyDisplaySettings to carry it to the controls, and reads geometry, colour or visibility back.
 * SetToolbarHidden, Form_Activate and the click handlers are the other ways in, and their order
 * matters because some results depend on what was applied before.
 */
#include "TestSupport.h"
#include "platform/Color.h"
#include "prompt/Display.h"
#include "state/Preferences.h"

#include <QSignalSpy>

using Module1::AppState;
using testsupport::ProgramFixture;

class tst_PromptWindow : public QObject {
    Q_OBJECT
private slots:
    void loadLaysOutToolbar()
    {
        ProgramFixture fx(QSize(1280, 800));
        frmPrompt& p = frmPrompt::instance();
        p.Load();
        QCOMPARE(p.form().geometry(), QRect(0, 0, 1280, 800));
        QCOMPARE(p.form().windowTitle(), QStringLiteral("Lectavo 2.0 Main Prompt"));
        QCOMPARE(p.RichTextBox1().height(), 800);
        // The strip behind the cue is one pixel wider and higher than the 20 x 800 it has to
        // cover.
        QCOMPARE(p.cueBackground().geometry(), QRect(0, 0, 21, 801));
        const std::pair<QPushButton*, std::pair<const char*, int>> buttons[] = {
            {&p.cmdScroll(), {"Start Scroll", 272}},
            {&p.cmdHide(), {"Hide", 304}},
            {&p.cmdTop(), {"Top", 344}},
            {&p.cmdEnd(), {"End", 376}},
            {&p.cmdAll(), {"Select All", 416}},
            {&p.cmdSetup(), {"Setup", 448}},
            {&p.cmdOpen(), {"Open New", 488}},
            {&p.cmdSave(), {"Save File", 520}},
            {&p.cmdClose(), {"Close", 560}},
        };
        for (const auto& [button, expected] : buttons) {
            QCOMPARE(button->text(), QString::fromLatin1(expected.first));
            // One column for all the buttons: left edge 1280 - 79 = 1201, width 73, which leaves 6
            // pixels free at the right of the screen.
            QCOMPARE(button->geometry(), QRect(1280 - 79, expected.second, 73, 25));
        }
        // Each label overlaps an end of the slider by one pixel: the upper ends at 8 + 17 = 25
        // with the slider starting at 24, and the slider ends at 24 + 225 = 249 with the lower
        // starting at 248.
        QCOMPARE(p.sliderGeometry(), QRect(1280 - 64, 24, 41, 225));
        QCOMPARE(p.lblReverse().geometry(), QRect(1280 - 64, 8, 41, 17));
        QCOMPARE(p.lblForward().geometry(), QRect(1280 - 64, 248, 41, 17));
        QCOMPARE(p.Slider().minimum(), -53);
        QCOMPARE(p.Slider().maximum(), 53);
        // Loading must start nothing by itself, so all three timers are still off.
        QVERIFY(!p.Timer().Enabled());
        QVERIFY(!p.Timer1().Enabled());
        QVERIFY(!p.TimerFocus().Enabled());
    }

    void scriptGeometry_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("cueOn");
        QTest::addColumn<bool>("toolbarHidden");
        QTest::addColumn<int>("left");
        // Kept as a difference so that the same four expectations serve both screens: -84 means
        // 940 on 1024 and 1836 on 1920.
        QTest::addColumn<int>("widthBeyondScreen"); // width - screen width
        for (QSize screen : {QSize(1024, 768), QSize(1920, 1080)}) {
            const QByteArray s = QByteArray::number(screen.width());
            QTest::newRow(s + " cue off, toolbar shown") << screen << false << false << 0 << -84;
            QTest::newRow(s + " cue off, toolbar hidden") << screen << false << true << 0 << 17;
            // The cue takes its 20 pixels from the script's left side, so the right edge stays
            // put: 20 + 1024 - 104 = 940, the same as with the cue off.
            QTest::newRow(s + " cue on, toolbar shown") << screen << true << false << 20 << -104;
            QTest::newRow(s + " cue on, toolbar hidden") << screen << true << true << 20 << 0;
        }
    }
    void scriptGeometry()
    {
        QFETCH(QSize, screen);
        QFETCH(bool, cueOn);
        QFETCH(bool, toolbarHidden);
        QFETCH(int, left);
        QFETCH(int, widthBeyondScreen);
        ProgramFixture fx(screen);
        frmPrompt& p = frmPrompt::instance();
        AppState.ReaderCueOn = cueOn;
        Module1::ApplyDisplaySettings(true);
        Module1::SetToolbarHidden(toolbarHidden);
        QCOMPARE(p.RichTextBox1().geometry(), QRect(left, 0, screen.width() + widthBeyondScreen, screen.height()));
        // isVisibleTo asks whether the control would show if the form did, so the check does not
        // need the window on the screen.
        QCOMPARE(p.readerCue().isVisibleTo(&p.form()), cueOn);
        QCOMPARE(p.cueBackground().isVisibleTo(&p.form()), cueOn);
        QCOMPARE(p.cmdScroll().isVisibleTo(&p.form()), !toolbarHidden);
        QCOMPARE(p.lblForward().isVisibleTo(&p.form()), !toolbarHidden);
        // The slider is not hidden but pushed past the right edge, from 64 pixels inside to 44
        // outside. It can then still hold the keyboard focus.
        QCOMPARE(p.sliderGeometry().x(), toolbarHidden ? screen.width() + 44 : screen.width() - 64);
        QCOMPARE(AppState.ToolbarHidden, toolbarHidden);
    }

    void switchingCueWhileHiddenKeepsWidth()
    {
        ProgramFixture fx;
        frmPrompt& p = frmPrompt::instance();
        AppState.ReaderCueOn = true;
        Module1::ApplyDisplaySettings(true);
        Module1::SetToolbarHidden(true);
        // With the cue on and the toolbar hidden this is the plain screen width. Switching the cue
        // off afterwards only moves the script from 20 to 0; the extra 17 pixels in the table
        // above come when the toolbar is hidden with the cue already off.
        const int width = p.RichTextBox1().width();
        AppState.ReaderCueOn = false;
        Module1::ApplyDisplaySettings(false);
        QCOMPARE(p.RichTextBox1().x(), 0);
        QCOMPARE(p.RichTextBox1().width(), width);
    }

    void markerTop_data()
    {
        QTest::addColumn<int>("screenHeight");
        QTest::addColumn<int>("cueHeight");
        QTest::addColumn<int>("top");
        QTest::newRow("768, 0: top of the screen") << 768 << 0 << 0;
        QTest::newRow("768, 5: 48 pixels a step") << 768 << 5 << 240;
        QTest::newRow("768, 15") << 768 << 15 << 720;
        // A step is a sixteenth of the screen height, here 67.5, so 5 steps are 337.5.
        // Whole-number division would give 337, and 196 in the next row, so these two rows hold
        // the rounding.
        QTest::newRow("1080, 5: 337.5 rounds to 338") << 1080 << 5 << 338;
        QTest::newRow("1050, 3: 196.875 rounds to 197") << 1050 << 3 << 197;
    }
    void markerTop()
    {
        QFETCH(int, screenHeight);
        QFETCH(int, cueHeight);
        QFETCH(int, top);
        ProgramFixture fx(QSize(1280, screenHeight));
        AppState.ReaderCueOn = true;
        AppState.CueHeight = static_cast<std::int16_t>(cueHeight);
        // False leaves the colours alone; the marker has to move all the same.
        Module1::ApplyDisplaySettings(false);
        QCOMPARE(frmPrompt::instance().readerCue().geometry(), QRect(0, top, 20, 33));
    }

    void colourAppliedOnlyWhenAsked()
    {
        ProgramFixture fx;
        frmPrompt& p = frmPrompt::instance();
        // The colour is a decimal number in text form with red in the lowest byte, so 255 is pure
        // red.
        AppState.PromptBackColor = QStringLiteral("255");
        const std::int32_t scriptBefore = p.RichTextBox1().BackColor();
        const QColor stripBefore = p.cueBackground().fillColor();
        // Were the window red from the start, the checks below would pass without anything being
        // applied.
        QVERIFY(scriptBefore != 255);
        QVERIFY(stripBefore != QColor(255, 0, 0));
        for (bool cueOn : {true, false}) {
            AppState.ReaderCueOn = cueOn;
            Module1::ApplyDisplaySettings(false);
            QCOMPARE(p.RichTextBox1().BackColor(), scriptBefore);
            QCOMPARE(p.cueBackground().fillColor(), stripBefore);
        }
        Module1::ApplyDisplaySettings(true);
        QCOMPARE(p.RichTextBox1().BackColor(), 255);
        QCOMPARE(p.cueBackground().fillColor(), QColor(255, 0, 0));
        // Text that is no decimal number shows the default dark blue.
        AppState.PromptBackColor = QStringLiteral("blue");
        Module1::ApplyDisplaySettings(true);
        // 4194304 is 64 * 65536: 64 in the blue byte, nothing in green and red.
        QCOMPARE(p.RichTextBox1().BackColor(), 4194304);
    }

    void hiddenToolbarSurvivesCloseAndShow()
    {
        ProgramFixture fx;
        frmPrompt& p = frmPrompt::instance();
        Module1::LoadPreferences();
        frmMain::instance().ShowPrompt();
        Module1::SetToolbarHidden(true);
        p.cmdClose_Click();
        QVERIFY(!p.isVisible());
        frmMain::instance().ShowPrompt();
        p.Form_Activate(); // the window manager may not activate it offscreen
        QVERIFY(p.isVisible());
        QVERIFY(AppState.ToolbarHidden);
        QVERIFY(!p.cmdScroll().isVisible());
        QVERIFY(!p.lblReverse().isVisible());
        // Showing the window again puts the slider back at its place on the screen, while the
        // buttons and labels stay hidden.
        QCOMPARE(p.sliderGeometry().x(), AppState.ScreenWidth - 64);
        // The next toggle puts everything in line again.
        Module1::SetToolbarHidden(false);
        QVERIFY(p.cmdScroll().isVisible());
        QCOMPARE(p.sliderGeometry().x(), AppState.ScreenWidth - 64);
    }

    void activationFollowsScreenSize()
    {
        ProgramFixture fx(QSize(1024, 768));
        frmPrompt& p = frmPrompt::instance();
        p.Load();
        // Load has laid the window out for 1024 x 768 by now, so the new size can only arrive
        // through the activation handler called next.
        platform::setScreenSizeForTesting(QSize(1600, 900));
        p.Form_Activate();
        QCOMPARE(p.RichTextBox1().height(), 900);
        QCOMPARE(p.cueBackground().height(), 901);
        QCOMPARE(p.cmdClose().x(), 1600 - 79);
        QCOMPARE(p.sliderGeometry().x(), 1600 - 64);
    }

    void hideButtonHidesToolbarAndFocusesSlider()
    {
        ProgramFixture fx;
        frmPrompt& p = frmPrompt::instance();
        Module1::LoadPreferences();
        frmMain::instance().ShowPrompt();
        // A real mouse click, so the button's connection to its handler is tested too.
        QTest::mouseClick(&p.cmdHide(), Qt::LeftButton);
        QVERIFY(AppState.ToolbarHidden);
        QVERIFY(!p.cmdHide().isVisible());
        QVERIFY(p.Slider().isEnabled());
        QVERIFY(p.Slider().isVisible());
        // Focus may be given through the event loop, hence the waiting form of the check.
        QTRY_VERIFY(p.Slider().hasFocus());
    }

    // Those who watch the window hear of it from the window itself: its widgets made, Show done,
    // Hide about to take it off, and the window coming on and going off the screen.
    void theWindowTellsItsWatchers()
    {
        ProgramFixture fx;
        frmPrompt& p = frmPrompt::instance();
        // The spies must be in place before LoadPreferences, which already loads the window.
        QSignalSpy loaded(&p, &prompt::PromptView::Loaded);
        QSignalSpy shown(&p, &prompt::PromptView::Shown);
        QSignalSpy hiding(&p, &prompt::PromptView::Hiding);
        QSignalSpy visibility(&p, &prompt::PromptView::VisibilityChanged);
        QObject watcher;
        bool onScreenWhenShown = false;
        bool onScreenWhenHiding = false;
        // A spy only records that a signal came; these lambdas note whether the window was on the
        // screen at that moment. The watcher is destroyed before the fixture, which ends both
        // connections before the fixture clears up.
        connect(&p, &prompt::PromptView::Shown, &watcher, [&] { onScreenWhenShown = p.isVisible(); });
        connect(&p, &prompt::PromptView::Hiding, &watcher, [&] { onScreenWhenHiding = p.isVisible(); });

        Module1::LoadPreferences(); // the stored speed into the slider loads the window
        QCOMPARE(loaded.count(), 1);
        QVERIFY(visibility.isEmpty());
        frmMain::instance().ShowPrompt();
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(shown.count(), 1);
        QVERIFY(onScreenWhenShown);
        QCOMPARE(visibility.count(), 1);
        QCOMPARE(visibility.at(0).at(0).toBool(), true);

        p.cmdClose_Click();
        QCOMPARE(hiding.count(), 1);
        // Hiding comes while the window is still visible, so a watcher can act before it goes;
        // VisibilityChanged(false) is the second entry of its spy.
        QVERIFY(onScreenWhenHiding);
        QCOMPARE(visibility.count(), 2);
        QCOMPARE(visibility.at(1).at(0).toBool(), false);

        // Made anew after an unload: told again.
        p.Unload();
        // Carries out pending deleteLater calls now. Without it they would wait for an event loop
        // this test does not run, and the old objects would outlast the new Load.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        p.Load();
        QCOMPARE(loaded.count(), 2);
        // Load makes the widgets but does not show them, so only Loaded counts up.
        QCOMPARE(shown.count(), 1);
    }
};

QTEST_MAIN(tst_PromptWindow)
#include "tst_promptwindow.moc"
