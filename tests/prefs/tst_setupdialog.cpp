/*
 * Drives the Setup dialog with simulated clicks and keys, then compares the dialog, the prompt
 * window, AppState and the stored preferences. A clicked swatch becomes the pending colour and is
 * previewed in the prompt; saving commits it to AppState and storage, the Close button restores
 * the committed colour, and closing the window leaves the preview standing but drops the pending
 * choice. The forms are shared instances that outlive a test, so SetupFixture resets the dialog on
 * both sides of each one. Tests seed stored preferences first, then call start(), then show the
 * dialog.
 */
#include "TestSupport.h"
#include "platform/Color.h"
#include "platform/Frame.h"
#include "platform/Label.h"
#include "platform/Shape.h"
#include "platform/Slider.h"
#include "prefs/frmSetup.h"
#include "prompt/Display.h"
#include "state/Preferences.h"
#include "widgets/Palette.h"

#include <QCheckBox>
#include <QPointer>
#include <QPushButton>

using Module1::AppState;

namespace {

// A run as the operator sees it: preferences read at start-up, the main window shown, the prompt
// window loaded with the cue and colour applied, and the Setup dialog never opened yet.
class SetupFixture : public testsupport::ProgramFixture {
public:
    // Clears the pending colour as well as the dialog, because that value survives unloading. Left
    // over from an earlier test, it would make the next opening behave like a later one and cause
    // Save to write BackColor.
    SetupFixture()
    {
        closeSetup();
        frmSetup::instance().PendingBackColor.clear();
    }
    // The Qt Test macros return from the test function when a check fails. Closing the dialog in
    // the destructor therefore cleans up after failed tests as well as finished ones.
    ~SetupFixture() { closeSetup(); }

    // Stored preferences must be in place before this call to count as start-up settings. Tests
    // that need a value storage would not give them change AppState after it.
    void start()
    {
        frmMain::instance().Show();
        Module1::ApplyDisplaySettings(true);
    }

    static void closeSetup()
    {
        frmSetup::instance().Unload();
        // Deferred deletes normally wait for the event loop. Handling them here destroys any
        // widget released through deleteLater before the next test begins.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Returns every outlined index, not just the first, so a comparison also fails when an old
    // outline stays on beside the new one or when none is shown.
    static QList<int> outlined()
    {
        QList<int> shown;
        // isHidden reads the swatch outline's own state. isVisible would also depend on whether
        // its parents are on screen.
        for (int i = 0; i < palette::swatchCount; ++i)
            if (!frmSetup::instance().Shape1(i).isHidden())
                shown << i;
        return shown;
    }

    static int cueTop() { return frmPrompt::instance().readerCue().y(); }
    static bool cueShown() { return !frmPrompt::instance().readerCue().isHidden(); }
    // The number packs red into the lowest byte: 255 is pure red, and 4194304, or 0x400000, has 64
    // in the third byte and nothing in the other two.
    static std::int32_t scriptBack() { return frmPrompt::instance().RichTextBox1().BackColor(); }
    static QColor stripFill() { return frmPrompt::instance().cueBackground().fillColor(); }
};

// Adds up the differences of the three channels and ignores alpha. The result runs from 0 for
// equal colours to 765 for black against white.
int colourDistance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

} // namespace

class tst_SetupDialog : public QObject {
    Q_OBJECT
private slots:
    void openingShowsTheCurrentSettings_data()
    {
        QTest::addColumn<QString>("readerPos");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("backColor");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<int>("slider");
        QTest::addColumn<QList<int>>("outlined");
        // A null string means that the preference is not stored at all. The test checks isNull(),
        // which is false for an empty but non-null string, so the two cases stay apart.
        const QString absent;
        QTest::newRow("first run: swatch 46, height 5, enabled") << absent << absent << absent << true << 5 << QList<int>{46};
        QTest::newRow("red background") << absent << absent << "255" << true << 5 << QList<int>{17};
        QTest::newRow("white background") << absent << absent << "16777215" << true << 5 << QList<int>{0};
        QTest::newRow("black background") << absent << absent << "0" << true << 5 << QList<int>{40};
        // The swatch is found by numeric value, yet the text itself is kept: the test also expects
        // AppState to hold the string with its zeros.
        QTest::newRow("leading zeros still mark their swatch") << absent << absent << "0004194304" << true << 5 << QList<int>{46};
        QTest::newRow("colour in no swatch") << absent << absent << "123456" << true << 5 << QList<int>{};
        QTest::newRow("text that is no number") << absent << absent << "navy" << true << 5 << QList<int>{};
        // A negative value, with the top bit of its 32 bits set, equals no palette entry, so
        // nothing is outlined.
        QTest::newRow("system colour") << absent << absent << "-2147483643" << true << 5 << QList<int>{};
        QTest::newRow("cue off at the top") << "False"
                                            << "0" << absent << false << 0 << QList<int>{46};
        QTest::newRow("cue at the bottom") << "True"
                                           << "15" << absent << true << 15 << QList<int>{46};
    }
    void openingShowsTheCurrentSettings()
    {
        QFETCH(QString, readerPos);
        QFETCH(QString, height);
        QFETCH(QString, backColor);
        QFETCH(bool, checked);
        QFETCH(int, slider);
        QFETCH(QList<int>, outlined);
        SetupFixture fx;
        if (!readerPos.isNull())
            fx.storePreference(QStringLiteral("ReaderPos"), readerPos);
        if (!height.isNull())
            fx.storePreference(QStringLiteral("ReaderCueHeight"), height);
        if (!backColor.isNull())
            fx.storePreference(QStringLiteral("BackColor"), backColor);
        // Comes after the preferences are stored, so the prompt is already set up from them when
        // the dialog opens.
        fx.start();

        frmSetup& s = frmSetup::instance();
        s.Show();
        QVERIFY(s.form().isVisible());
        QCOMPARE(s.chkPosition().isChecked(), checked);
        QCOMPARE(s.SliderReaderCue().value(), slider);
        QCOMPARE(SetupFixture::outlined(), outlined);
        // Opening re-applies the cue as it stands and changes nothing.
        QCOMPARE(SetupFixture::cueShown(), checked);
        // Each slider step is 48 pixels, so 15 puts the cue at 720. A hidden cue's position is not
        // checked.
        if (checked)
            QCOMPARE(SetupFixture::cueTop(), 48 * slider);
        if (!backColor.isNull())
            QCOMPARE(AppState.PromptBackColor, backColor);
        // Opening must not write anything: a preference that was missing is still reported as
        // <absent>, and a stored one keeps its text.
        QCOMPARE(fx.storedPreference(QStringLiteral("ReaderPos")), readerPos.isNull() ? QStringLiteral("<absent>") : readerPos);
    }

    void aHeightBeyondTheSliderIsClamped_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("shown");
        QTest::newRow("above the top") << -4 << 0;
        QTest::newRow("below the bottom") << 20 << 15;
        QTest::newRow("far below") << 32767 << 15;
    }
    void aHeightBeyondTheSliderIsClamped()
    {
        QFETCH(int, height);
        QFETCH(int, shown);
        SetupFixture fx;
        fx.start();
        // Set directly in AppState after start-up, so the dialog itself meets the out-of-range
        // height. The largest row, 32767, is also the largest value the 16-bit field can hold.
        AppState.CueHeight = static_cast<std::int16_t>(height);
        frmSetup& s = frmSetup::instance();
        s.Show();
        // Showing the dialog is enough to correct the height everywhere, before anything is saved.
        // From 20, the slider and AppState both become 15 and the cue moves to 720; from -4 they
        // become 0.
        QCOMPARE(s.SliderReaderCue().value(), shown);
        QCOMPARE(int(AppState.CueHeight), shown);
        QCOMPARE(SetupFixture::cueTop(), 48 * shown);
        QTest::mouseClick(&s.cmdSave(), Qt::LeftButton);
        QCOMPARE(fx.storedPreference(QStringLiteral("ReaderCueHeight")), QString::number(shown));
        QCOMPARE(int(AppState.CueHeight), shown);
        QCOMPARE(SetupFixture::cueTop(), 48 * shown);
    }

    void aSwatchPreviewsAndCloseTakesItBack()
    {
        SetupFixture fx;
        fx.start();
        frmSetup& s = frmSetup::instance();
        s.Show();
        QTest::mouseClick(&s.lblColor(17), Qt::LeftButton);
        QCOMPARE(SetupFixture::outlined(), QList<int>{17});
        QCOMPARE(SetupFixture::scriptBack(), 255);
        QCOMPARE(SetupFixture::stripFill(), QColor(255, 0, 0));
        // AppState keeps the committed colour while the preview is on screen, and that is what
        // Close has to go back to. Only PendingBackColor follows the click.
        QCOMPARE(AppState.PromptBackColor, QStringLiteral("4194304"));
        QCOMPARE(s.PendingBackColor, QStringLiteral("255"));

        // A second preview replaces the first, but Close below must return to the committed
        // colour, not to the red previewed before.
        QTest::mouseClick(&s.lblColor(5), Qt::LeftButton);
        QCOMPARE(SetupFixture::outlined(), QList<int>{5});
        QCOMPARE(SetupFixture::scriptBack(), 16777152);

        QTest::mouseClick(&s.cmdClose(), Qt::LeftButton);
        QVERIFY(!s.isLoaded());
        QCOMPARE(SetupFixture::scriptBack(), 4194304);
        QCOMPARE(SetupFixture::stripFill(), platform::colorFromValue(4194304));
        QCOMPARE(fx.storedPreference(QStringLiteral("BackColor")), QStringLiteral("<absent>"));
        // Close puts the pending colour back as well. If 16777152 stayed pending, the next Save
        // would store a colour the user had given up.
        QCOMPARE(s.PendingBackColor, QStringLiteral("4194304"));
    }

    void saveAndCloseKeepsTheChosenColour()
    {
        SetupFixture fx;
        fx.start();
        frmSetup& s = frmSetup::instance();
        s.Show();
        QTest::mouseClick(&s.lblColor(17), Qt::LeftButton);
        // Save commits the pending colour to both storage and AppState before the dialog unloads.
        // AppState matters for the rest of the run, since later calls to ApplyDisplaySettings must
        // not bring the old colour back.
        QTest::mouseClick(&s.cmdSave(), Qt::LeftButton);
        QVERIFY(!s.isLoaded());
        QCOMPARE(fx.storedPreference(QStringLiteral("BackColor")), QStringLiteral("255"));
        QCOMPARE(AppState.PromptBackColor, QStringLiteral("255"));
        QCOMPARE(SetupFixture::scriptBack(), 255);
        QCOMPARE(SetupFixture::stripFill(), QColor(255, 0, 0));
        // A later showing of the prompt keeps it, and the next opening marks it.
        Module1::ApplyDisplaySettings(true);
        QCOMPARE(SetupFixture::scriptBack(), 255);
        s.Show();
        QCOMPARE(SetupFixture::outlined(), QList<int>{17});
    }

    void theCloseBoxKeepsThePreviewButNotTheSetting()
    {
        SetupFixture fx;
        fx.start();
        frmSetup& s = frmSetup::instance();
        s.Show();
        QTest::mouseClick(&s.lblColor(17), Qt::LeftButton);
        // Stands for the window's own close box. Unlike the Close button it does not repaint the
        // prompt, so red stays visible while AppState and the pending colour are both 4194304.
        s.form().close();
        QVERIFY(!s.isLoaded());
        QCOMPARE(SetupFixture::scriptBack(), 255);
        QCOMPARE(SetupFixture::stripFill(), QColor(255, 0, 0));
        QCOMPARE(AppState.PromptBackColor, QStringLiteral("4194304"));
        QCOMPARE(s.PendingBackColor, QStringLiteral("4194304"));
        QCOMPARE(fx.storedPreference(QStringLiteral("BackColor")), QStringLiteral("<absent>"));

        // Reopening marks the committed colour, not the one still on screen. The prompt itself
        // returns to 4194304 only when the display settings are next applied.
        s.Show();
        QCOMPARE(SetupFixture::outlined(), QList<int>{46});
        Module1::ApplyDisplaySettings(true);
        QCOMPARE(SetupFixture::scriptBack(), 4194304);
    }

    // Relies on the fixture having cleared PendingBackColor: the first opening then leaves no
    // colour pending, and Save writes the cue settings alone.
    void saveWritesTheColourOnlyOnceOneIsPending()
    {
        SetupFixture fx;
        fx.start();
        frmSetup& s = frmSetup::instance();
        s.Show();
        QTest::mouseClick(&s.cmdSave(), Qt::LeftButton);
        QCOMPARE(fx.storedPreference(QStringLiteral("ReaderPos")), QStringLiteral("True"));
        QCOMPARE(fx.storedPreference(QStringLiteral("ReaderCueHeight")), QStringLiteral("5"));
        QCOMPARE(fx.storedPreference(QStringLiteral("BackColor")), QStringLiteral("<absent>"));

        // Every later opening has the current colour pending and writes it.
        s.Show();
        QTest::mouseClick(&s.cmdSave(), Qt::LeftButton);
        QCOMPARE(fx.storedPreference(QStringLiteral("BackColor")), QStringLiteral("4194304"));
    }

    void uncheckingEnableHidesTheCueAtOnce()
    {
        SetupFixture fx;
        fx.start();
        frmSetup& s = frmSetup::instance();
        s.Show();
        QVERIFY(SetupFixture::cueShown());
        // The script starts 20 pixels in while the cue is shown and moves to the left edge once it
        // is hidden, so both must change together.
        QCOMPARE(frmPrompt::instance().RichTextBox1().x(), 20);
        QTest::mouseClick(&s.chkPosition(), Qt::LeftButton);
        QVERIFY(!s.chkPosition().isChecked());
        QVERIFY(!SetupFixture::cueShown());
        QCOMPARE(AppState.ReaderCueOn, false);
        QCOMPARE(frmPrompt::instance().RichTextBox1().x(), 0);

        // Close leaves it off for the run without storing it.
        QTest::mouseClick(&s.cmdClose(), Qt::LeftButton);
        QCOMPARE(fx.storedPreference(QStringLiteral("ReaderPos")), QStringLiteral("<absent>"));
        QVERIFY(!SetupFixture::cueShown());
        s.Show();
        QVERIFY(!s.chkPosition().isChecked());

        // Save stores the state left over from the earlier session of the dialog, although the box
        // was not touched since it reopened.
        QTest::mouseClick(&s.cmdSave(), Qt::LeftButton);
        QCOMPARE(fx.storedPreference(QStringLiteral("ReaderPos")), QStringLiteral("False"));
        QVERIFY(!SetupFixture::cueShown());
    }

    void theSliderMovesTheCueAtEachStep()
    {
        SetupFixture fx;
        fx.start();
        frmSetup& s = frmSetup::instance();
        s.Show();
        platform::Slider& slider = s.SliderReaderCue();
        QCOMPARE(slider.value(), 5);
        QCOMPARE(SetupFixture::cueTop(), 5 * 48);
        // Keys: down the screen one sixteenth at a time.
        for (int h = 6; h <= 9; ++h) {
            QTest::keyClick(&slider, Qt::Key_Down);
            QCOMPARE(int(AppState.CueHeight), h);
            QCOMPARE(SetupFixture::cueTop(), h * 48);
        }
        // Dragging: the cue follows each position of the handle.
        slider.setSliderDown(true);
        for (int h = 10; h <= 12; ++h) {
            slider.setSliderPosition(h);
            QCOMPARE(int(AppState.CueHeight), h);
            QCOMPARE(SetupFixture::cueTop(), h * 48);
        }
        slider.setSliderDown(false);
        QTest::mouseClick(&s.cmdSave(), Qt::LeftButton);
        QCOMPARE(fx.storedPreference(QStringLiteral("ReaderCueHeight")), QStringLiteral("12"));
        QCOMPARE(int(AppState.CueHeight), 12);
        QCOMPARE(SetupFixture::cueTop(), 12 * 48);
    }

    void openingWhileOpenBringsItForwardWithoutLoading()
    {
        SetupFixture fx;
        fx.start();
        frmSetup& s = frmSetup::instance();
        s.Show();
        // A QPointer becomes null when its widget is destroyed. The comparison below therefore
        // fails if the form was rebuilt, even if the new one happened to get the same address.
        const QPointer<QWidget> first = &s.form();
        QTest::mouseClick(&s.lblColor(17), Qt::LeftButton);
        // Moves the window off its opening position, so that a second Show that placed it again
        // would be noticed.
        s.form().move(10, 10);
        s.Show();
        QCOMPARE(&s.form(), first.data());
        QCOMPARE(s.form().pos(), QPoint(10, 10));
        // A second load would have marked the current colour again.
        QCOMPARE(SetupFixture::outlined(), QList<int>{17});
        QCOMPARE(s.PendingBackColor, QStringLiteral("255"));
    }

    void windowAndControls()
    {
        SetupFixture fx;
        fx.start();
        frmSetup& s = frmSetup::instance();
        s.Show();
        QWidget& w = s.form();
        QCOMPARE(w.windowTitle(), QStringLiteral("Lectavo 2.0 Setup"));
        QCOMPARE(w.size(), QSize(384, 224));
        QVERIFY(w.isWindow());
        QCOMPARE(w.parentWidget(), nullptr);
        QCOMPARE(w.windowModality(), Qt::NonModal);
        QVERIFY(w.windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!(w.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        // Equal minimum and maximum sizes would fix the window at one size.
        QVERIFY(w.minimumSize() != w.maximumSize()); // the border lets it resize
        QVERIFY(!w.windowIcon().isNull());

        struct Row {
            QWidget* control;
            QString caption;
            QRect inWindow;
        };
        const Row rows[] = {
            {&s.Frame1(), s.Frame1().title(), {8, 8, 81, 209}},
            {&s.chkPosition(), s.chkPosition().text(), {16, 24, 57, 17}},
            {&s.SliderReaderCue(), QString(), {27, 40, 42, 153}},
            {&s.Label1(), s.Label1().text(), {16, 192, 65, 17}},
            {&s.Frame2(), s.Frame2().title(), {112, 8, 265, 177}},
            {&s.cmdSave(), s.cmdSave().text(), {208, 192, 81, 25}},
            {&s.cmdClose(), s.cmdClose().text(), {296, 192, 81, 25}},
        };
        // Some controls sit inside frames, so their own positions are relative to those. mapTo
        // converts each to window coordinates before the comparison.
        for (const Row& r : rows)
            QCOMPARE(QRect(r.control->mapTo(&w, QPoint(0, 0)), r.control->size()), r.inWindow);
        QCOMPARE(s.Frame1().title(), QStringLiteral("Reader Cue"));
        QCOMPARE(s.chkPosition().text(), QStringLiteral("Enable"));
        QCOMPARE(s.Label1().text(), QStringLiteral("Adjust Height"));
        QCOMPARE(s.Frame2().title(), QStringLiteral("Prompt Background Color"));
        QCOMPARE(s.cmdSave().text(), QStringLiteral("Save && Close"));
        QCOMPARE(s.cmdClose().text(), QStringLiteral("Close"));
        QCOMPARE(s.Frame2().font().pointSizeF(), 8.25);
        QCOMPARE(s.Frame2().font().family(), QStringLiteral("Microsoft Sans Serif"));

        // The slider reads 0 at the top, 15 at the bottom.
        platform::Slider& slider = s.SliderReaderCue();
        QCOMPARE(slider.orientation(), Qt::Vertical);
        QCOMPARE(slider.minimum(), 0);
        QCOMPARE(slider.maximum(), 15);
        // A vertical slider has its minimum at the bottom by default. Inverting it puts 0 at the
        // top, so the handle moves the same way as the cue.
        QVERIFY(slider.invertedAppearance());

        // Focus order, and no button answers Enter or Escape.
        QWidget* order[] = {&s.cmdSave(), &s.cmdClose(), &s.chkPosition(), &s.SliderReaderCue()};
        // The focus chain also holds widgets that take no focus, such as labels, and the inner
        // loop steps over them. The modulo makes the slider lead back to Save, closing the ring.
        for (std::size_t i = 0; i < std::size(order); ++i) {
            QWidget* next = order[i]->nextInFocusChain();
            while (next->focusPolicy() == Qt::NoFocus)
                next = next->nextInFocusChain();
            QCOMPARE(next, order[(i + 1) % std::size(order)]);
        }
        QVERIFY(!s.cmdSave().isDefault() && !s.cmdClose().isDefault());
        // Neither key may close the dialog, even when sent straight to a button. A button that
        // reacted would unload it and fail the last check.
        QTest::keyClick(&s.cmdClose(), Qt::Key_Escape);
        QTest::keyClick(&s.cmdSave(), Qt::Key_Return);
        QVERIFY(s.isLoaded());
    }

    void opensWithTheFocusOnSaveAndClose()
    {
        SetupFixture fx;
        fx.start();
        AppState.ReaderCueOn = true;
        frmSetup& s = frmSetup::instance();
        s.Show();
        // The window system activates a window some time after it is shown, so this waits instead
        // of checking once.
        QTRY_VERIFY(s.form().isActiveWindow());
        QCOMPARE(s.form().focusWidget(), &s.cmdSave());
        // A Space pressed at once goes to Save & Close, not to Enable.
        QTest::keyClick(s.form().focusWidget(), Qt::Key_Space);
        // Had the check box held the focus, Space would have cleared this flag. It is set to true
        // above so that such a change shows.
        QVERIFY(AppState.ReaderCueOn);
        QTRY_VERIFY(!s.isLoaded());
        QCOMPARE(fx.storedPreference(QStringLiteral("ReaderPos")), QStringLiteral("True"));
    }

    void thePaletteGrid()
    {
        SetupFixture fx;
        fx.start();
        frmSetup& s = frmSetup::instance();
        s.Show();
        QSet<std::int32_t> distinct;
        for (int i = 0; i < palette::swatchCount; ++i) {
            // Eight columns 32 pixels apart and rows 24 apart. Swatch 17 is in column 1 of row 2,
            // so its cell starts at (40, 72). The outline must cover exactly the same cell.
            const QRect cell(8 + 32 * (i % 8), 24 + 24 * (i / 8), 25, 17);
            platform::Label& swatch = s.lblColor(i);
            QCOMPARE(QRect(swatch.mapTo(&s.Frame2(), QPoint(0, 0)), swatch.size()), cell);
            QCOMPARE(QRect(s.Shape1(i).mapTo(&s.Frame2(), QPoint(0, 0)), s.Shape1(i).size()), cell);
            QCOMPARE(swatch.palette().color(QPalette::Window), platform::colorFromValue(palette::colours[std::size_t(i)]));
            QVERIFY(swatch.accessibleName().startsWith(QStringLiteral("Colour %1: 0x").arg(i)));
            distinct.insert(palette::colours[std::size_t(i)]);
        }
        // All 48 colours must differ, because a stored colour is matched to its swatch by value
        // and a duplicate would make the match ambiguous.
        QCOMPARE(distinct.size(), 48);
        QCOMPARE(palette::colours[0], 16777215);
        QCOMPARE(palette::colours[17], 255);
        QCOMPARE(palette::colours[40], 0);
        QCOMPARE(palette::colours[46], prefs::defaultBackColor);
        QCOMPARE(s.lblColor(17).accessibleName(), QStringLiteral("Colour 17: 0x000000FF"));
    }

    // The chosen swatch must stand out on every colour of the palette, light or dark.
    void theOutlineIsPlainlyVisibleOnEverySwatch()
    {
        SetupFixture fx;
        fx.start();
        frmSetup& s = frmSetup::instance();
        s.Show();
        for (int i = 0; i < palette::swatchCount; ++i) {
            QTest::mouseClick(&s.lblColor(i), Qt::LeftButton);
            // Renders the frame with its children, so the outline is judged as painted over the
            // swatch. Pixels are read at layout coordinates, which match the image at a scale
            // factor of 1.
            const QImage image = s.Frame2().grab().toImage();
            const QPoint origin = s.lblColor(i).mapTo(&s.Frame2(), QPoint(0, 0));
            const QColor swatch = platform::colorFromValue(palette::colours[std::size_t(i)]);
            // The middle still shows the colour; two pixels in from each edge the outline does.
            QCOMPARE(image.pixelColor(origin + QPoint(12, 8)), swatch);
            // A cell is 25 by 17 pixels, so columns 1 and 23 and rows 1 and 15 are the second
            // pixel in from each side. The outline must differ there by at least 250 of the
            // possible 765.
            for (const QPoint edge : {QPoint(12, 1), QPoint(1, 8), QPoint(23, 8), QPoint(12, 15)})
                QVERIFY2(colourDistance(image.pixelColor(origin + edge), swatch) >= 250,
                         qPrintable(QStringLiteral("swatch %1 at (%2, %3)").arg(i).arg(edge.x()).arg(edge.y())));
        }
    }
};

// The generated moc code is included after this because the Q_OBJECT class is defined in the
// source file itself, not in a header.
QTEST_MAIN(tst_SetupDialog)
#include "tst_setupdialog.moc"
