// Mirrored prompting: the window drawn as in a mirror, switched by Ctrl+M and the Prompt menu,
// and kept under "Mirror" in the preferences.
#include "ScriptFixture.h"
#include "platform/controls/MirrorCompare.h"
#include "prompt/PromptLayout.h"
#include "prompt/Rig.h"

#include <QImage>
#include <QMenu>

using Module1::AppState;
using testsupport::ProgramFixture;

namespace {

// Draws the whole window with its children into an image. The fixed pixel format makes images from
// different grabs comparable pixel by pixel.
QImage windowImage() { return frmPrompt::instance().form().grab().toImage().convertToFormat(QImage::Format_RGB32); }

} // namespace

// Tests the mirror in three stages: the layout as plain arithmetic, the drawn window compared with
// its own flip, and the switch itself with its shortcut, menu item and stored preference. The
// switch keeps four things in step, which the tests check together: AppState.MirrorOn, the script
// box, the menu's tick and the "Mirror" entry.
class tst_Rig : public QObject {
    Q_OBJECT
private slots:
    void theMirroredLayout_data()
    {
        QTest::addColumn<bool>("toolbarHidden");
        QTest::addColumn<bool>("cueOn");
        QTest::addColumn<int>("cueHeight");
        QTest::addColumn<QRect>("script");
        QTest::addColumn<QRect>("strip");
        QTest::addColumn<QRect>("marker");
        // 1024 x 768. Hidden toolbar: the whole screen is mirrored, the scroll bar goes off its left.
        QTest::newRow("hidden, cue at 5") << true << true << 5 << QRect(-20, 0, 1024, 768) << QRect(1003, 0, 21, 769)
                                          << QRect(1004, 240, 20, 33);
        // In an area W wide, a rectangle at x with width w goes to W - x - w. The script without a
        // cue is 1041 wide at 0, so 1024 - 0 - 1041 = -17; the strip goes to 1024 - 0 - 21 = 1003.
        QTest::newRow("hidden, no cue") << true << false << 5 << QRect(-17, 0, 1041, 768) << QRect(1003, 0, 21, 769)
                                        << QRect(1004, 240, 20, 33);
        // Shown toolbar: the 940 pixels left of it are mirrored.
        QTest::newRow("shown, cue at 0") << false << true << 0 << QRect(0, 0, 920, 768) << QRect(919, 0, 21, 769)
                                         << QRect(920, 0, 20, 33);
        // Here W is 940: the strip goes to 940 - 21 = 919 and the marker to 940 - 20 = 920. Only x
        // is mirrored, so the marker's top stays 3 * 48 = 144. The places are worked out even with
        // the cue off, as visibility is a separate member.
        QTest::newRow("shown, no cue") << false << false << 3 << QRect(0, 0, 940, 768) << QRect(919, 0, 21, 769)
                                       << QRect(920, 144, 20, 33);
    }
    void theMirroredLayout()
    {
        QFETCH(bool, toolbarHidden);
        QFETCH(bool, cueOn);
        QFETCH(int, cueHeight);
        QFETCH(QRect, script);
        QFETCH(QRect, strip);
        QFETCH(QRect, marker);
        // The layout depends on its arguments alone, so this test needs no window and no fixture.
        // The two calls differ only in the last value, the mirror.
        const prompt::PromptLayout mirrored = prompt::promptLayout({QSize(1024, 768), toolbarHidden, cueOn, cueHeight, true});
        const prompt::PromptLayout plain = prompt::promptLayout({QSize(1024, 768), toolbarHidden, cueOn, cueHeight, false});
        QCOMPARE(mirrored.script, script);
        QCOMPARE(mirrored.cueBackground, strip);
        QCOMPARE(mirrored.readerCue, marker);
        // The toolbar does not move.
        QCOMPARE(mirrored.buttons, plain.buttons);
        QCOMPARE(mirrored.slider, plain.slider);
        QCOMPARE(mirrored.lblReverse, plain.lblReverse);
        // Mirroring moves the cue but must not decide whether it shows.
        QCOMPARE(mirrored.cueVisible, plain.cueVisible);
    }

    void theMirroredWindowIsTheFlipOfTheUnmirrored_data()
    {
        QTest::addColumn<bool>("toolbarHidden");
        QTest::addColumn<bool>("cueOn");
        QTest::addColumn<int>("cueHeight");
        QTest::newRow("presenting: toolbar hidden, cue at 5") << true << true << 5;
        QTest::newRow("presenting: toolbar hidden, cue at 0") << true << true << 0;
        QTest::newRow("presenting: toolbar hidden, no cue") << true << false << 5;
        QTest::newRow("editing: toolbar shown, cue at 9") << false << true << 9;
        QTest::newRow("editing: toolbar shown, no cue") << false << false << 5;
    }
    void theMirroredWindowIsTheFlipOfTheUnmirrored()
    {
        QFETCH(bool, toolbarHidden);
        QFETCH(bool, cueOn);
        QFETCH(int, cueHeight);
        // A screen no larger than the offscreen platform's, so the grab holds the whole window.
        ProgramFixture fx{QSize(800, 600)};
        // The cue comes in through the stored preferences, so both entries are written before the
        // window is shown.
        fx.storePreference(QStringLiteral("ReaderPos"), cueOn ? QStringLiteral("True") : QStringLiteral("False"));
        fx.storePreference(QStringLiteral("ReaderCueHeight"), QString::number(cueHeight));
        showPromptWith(paragraphs(300));
        frmPrompt& p = frmPrompt::instance();
        Module1::SetToolbarHidden(toolbarHidden);
        // A place within the text, which the switch must keep. If it were lost, the two images
        // would show different lines and could not be compared.
        p.RichTextBox1().setScrollPos(QPoint(0, 777));
        const QImage plain = windowImage();

        Module1::SetMirrorText(true);
        QCOMPARE(p.RichTextBox1().scrollPos().y(), 777);
        const QImage mirrored = windowImage();
        QCOMPARE(mirrored.size(), plain.size());

        // The reading area: the whole screen with the toolbar hidden, left of the toolbar otherwise.
        const int sw = AppState.ScreenWidth;
        // The toolbar takes 84 pixels: on this 800 wide screen the reading area is 716 wide in the
        // editing rows.
        const int areaWidth = toolbarHidden ? sw : sw - 84;
        const QRect area(0, 0, areaWidth, AppState.ScreenHeight);
        // The area is cut out first and flipped afterwards, so it turns about its own middle and
        // not that of the window. Only left and right change places.
        QCOMPARE(imagesUnlike(mirrored.copy(area), plain.copy(area).mirrored(true, false)), 0);
        // Guards the check above: an empty picture, or a switch that did nothing to a symmetrical
        // one, would pass as its own flip.
        QVERIFY(imagesUnlike(mirrored.copy(area), plain.copy(area)) > 1000);
        // The toolbar's buttons read as they always do. (The slider's groove is left out: its
        // highlight follows the focus and the window's activity, not the mirror.)
        const QRect toolbar(areaWidth, 248, sw - areaWidth, AppState.ScreenHeight - 248);
        // With the toolbar hidden areaWidth equals sw, so the rectangle has no width and both
        // copies are empty. The comparison has something to look at only in the editing rows.
        QCOMPARE(mirrored.copy(toolbar), plain.copy(toolbar));
        if (cueOn) {
            // The cue stands at the right edge of the reading area, the exact mirror of its strip.
            const QRect leftStrip(0, 0, 20, AppState.ScreenHeight);
            // The marker and the visible part of the strip are 20 wide, so with an area of 716 the
            // mirrored strip starts at 696.
            const QRect rightStrip(areaWidth - 20, 0, 20, AppState.ScreenHeight);
            QCOMPARE(mirrored.copy(rightStrip), plain.copy(leftStrip).mirrored(true, false));
            // QRect::right() is left + width - 1, so a rectangle that touches the edge ends at
            // areaWidth - 1: for 800, 780 + 20 - 1 = 799.
            QCOMPARE(p.readerCue().geometry().right(), areaWidth - 1);
            QCOMPARE(p.cueBackground().geometry().right(), areaWidth - 1);
        }

        // Switched off, the window is as it was.
        Module1::SetMirrorText(false);
        const QImage after = windowImage();
        // Compared in two parts for the same reason as before: the slider's groove may look
        // different with the focus.
        QCOMPARE(after.copy(area), plain.copy(area));
        QCOMPARE(after.copy(toolbar), plain.copy(toolbar));
    }

    void ctrlMAndTheMenuItemSwitchTheSameState()
    {
        ProgramFixture fx;
        frmMain::instance().Show();
        showPromptWith(paragraphs(50));
        frmPrompt& p = frmPrompt::instance();
        QAction& item = frmMain::instance().mnuMirrorText();
        QVERIFY(item.isCheckable());
        QCOMPARE(item.text(), QStringLiteral("&Mirror Text"));
        QVERIFY(!item.isChecked());

        // One press switches once, whichever control has the focus.
        p.Slider().setFocus();
        QTest::keyClick(&p.Slider(), Qt::Key_M, Qt::ControlModifier);
        QVERIFY(AppState.MirrorOn);
        QVERIFY(p.RichTextBox1().Mirrored());
        QVERIFY(item.isChecked());
        // The preference is written at the switch, not when the program ends.
        QCOMPARE(fx.storedPreference(QStringLiteral("Mirror")), QStringLiteral("True"));
        // Held down, the key repeats: the mirror stays as the press left it.
        for (int i = 0; i < 3; ++i) {
            // The last argument marks the event as an automatic repeat, which keyClick cannot do.
            // Three repeats are an odd number: if each of them switched, the mirror would end up
            // off and the check below would notice. Two or four would cancel out.
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_M, Qt::ControlModifier, QString(), true);
            QApplication::sendEvent(&p.Slider(), &repeat);
        }
        QVERIFY(AppState.MirrorOn);

        p.RichTextBox1().setFocus();
        // The script box gets the same key as the slider and must not keep it for itself or let it
        // switch twice.
        QTest::keyClick(&p.RichTextBox1(), Qt::Key_M, Qt::ControlModifier);
        QVERIFY(!AppState.MirrorOn);
        QVERIFY(!p.RichTextBox1().Mirrored());
        QVERIFY(!item.isChecked());
        QCOMPARE(fx.storedPreference(QStringLiteral("Mirror")), QStringLiteral("False"));

        // Ctrl+Shift+M is not Ctrl+M.
        QTest::keyClick(&p.RichTextBox1(), Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
        // The mirror is off here, so a shortcut that ignored the Shift key would turn it on.
        QVERIFY(!AppState.MirrorOn);

        // trigger() does what choosing the item does: a checkable action changes its own tick as
        // well, and that tick must end up equal to MirrorOn.
        item.trigger();
        QVERIFY(AppState.MirrorOn);
        QVERIFY(p.RichTextBox1().Mirrored());
        QVERIFY(item.isChecked());
        QCOMPARE(fx.storedPreference(QStringLiteral("Mirror")), QStringLiteral("True"));
        item.trigger();
        QVERIFY(!AppState.MirrorOn);
        QCOMPARE(fx.storedPreference(QStringLiteral("Mirror")), QStringLiteral("False"));
    }

    void theMenuItemFollowsThePromptMenu()
    {
        ProgramFixture fx;
        frmMain::instance().Show();
        const auto* menu = frmMain::instance().form().findChild<QMenu*>(QStringLiteral("mnuPrompt"));
        // findChild gives null when no menu has this object name; QVERIFY then leaves the test
        // before the pointer is used.
        QVERIFY(menu);
        const QList<QAction*> items = menu->actions();
        QStringList captions;
        for (const QAction* a : items)
            captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
        // The whole menu is compared in order, separators included, so an item added, moved or
        // renamed needs its change here too.
        QCOMPARE(captions,
                 QStringList({QStringLiteral("Show &Prompt"), QStringLiteral("&Clear Prompt"), QStringLiteral("-"),
                              QStringLiteral("&Mirror Text"), QStringLiteral("Prompt &Screen"), QStringLiteral("&Clicker Keys"),
                              QStringLiteral("&Remote Control…"), QStringLiteral("Co&ntrols…"),
                              // The test's desktop has one screen, which the prompt fills.
                              QStringLiteral("&Operator View (needs a second screen)"), QStringLiteral("-"),
                              QStringLiteral("&Follow Voice"), QStringLiteral("Microphone")}));
    }

    void theStoredMirrorIsRead_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("expected");
        // A null string stands for no entry at all; the test then stores nothing.
        QTest::newRow("absent") << QString() << false;
        QTest::newRow("True") << "True" << true;
        QTest::newRow("true") << "true" << true;
        QTest::newRow("-1") << "-1" << true;
        QTest::newRow("False") << "False" << false;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("unreadable") << "mirror please" << false;
        QTest::newRow("empty") << "" << false;
    }
    void theStoredMirrorIsRead()
    {
        QFETCH(QString, stored);
        QFETCH(bool, expected);
        ProgramFixture fx;
        if (!stored.isNull())
            fx.storePreference(QStringLiteral("Mirror"), stored);
        // Showing the main window is enough to read the preference; the prompt window takes the
        // value over when it is shown further down.
        frmMain::instance().Show();
        QCOMPARE(AppState.MirrorOn, expected);
        QCOMPARE(frmMain::instance().mnuMirrorText().isChecked(), expected);
        showPromptWith(paragraphs(50));
        QCOMPARE(frmPrompt::instance().RichTextBox1().Mirrored(), expected);
        // Reading writes nothing.
        QCOMPARE(fx.storedPreference(QStringLiteral("Mirror")), stored.isNull() ? QStringLiteral("<absent>") : stored);
    }
};

QTEST_MAIN(tst_Rig)
#include "tst_rig.moc"
