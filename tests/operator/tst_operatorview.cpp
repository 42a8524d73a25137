// The Operator View on a desktop of two screens of different sizes (two_screens.json: "Operator"
// 1024 x 768 primary, "Rig" 1280 x 720 right of it): the menu item and its preference, showing and
// hiding with the prompt, its buttons and the fit entry, and that its picture at the reading mark
// is the prompt's script at the reading cue.
#include "../prompt/ScriptFixture.h"
#include "PaintCounter.h"
#include "operator/OperatorCanvas.h"
#include "operator/StoryList.h"
#include "operator/frmOperator.h"
#include "platform/Color.h"
#include "prompt/Actions.h"
#include "prompt/PromptMarkers.h"
#include "prompt/PromptTiming.h"
#include "prompt/Rig.h"
#include "prompt/Timing.h"
#include "script/Markers.h"

#include <QAbstractTextDocumentLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>

using Module1::AppState;
using testsupport::ProgramFixture;

namespace {

frmOperator& theView() { return frmOperator::instance(); }
frmPrompt& thePrompt() { return frmPrompt::instance(); }

// A colour of its own for each paragraph, text and background alike, so that any pixel of a line
// tells which paragraph it belongs to.
QColor paragraphColour(int index)
{
    return QColor::fromHsv((index * 47) % 360, 120 + (index * 13) % 120, 90 + (index * 29) % 150);
}

void colourEachParagraph(QTextDocument& document)
{
    QTextCursor cursor(&document);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        cursor.setPosition(block.position());
        cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
        QTextBlockFormat paragraph = block.blockFormat();
        paragraph.setBackground(paragraphColour(block.blockNumber()));
        cursor.setBlockFormat(paragraph);
        QTextCharFormat text;
        text.setForeground(paragraphColour(block.blockNumber()));
        cursor.mergeCharFormat(text);
    }
}

// The paragraph whose colour a pixel shows; -1 for none.
int paragraphShownBy(QRgb pixel, int paragraphs)
{
    for (int i = 0; i < paragraphs; ++i) {
        if (paragraphColour(i).rgb() == (pixel | 0xFF000000u))
            return i;
    }
    return -1;
}

// The middle row of the view's reading mark, found by its red pixels in the gutter.
int markRow(const QImage& canvas)
{
    int first = -1, last = -1;
    for (int y = 0; y < canvas.height(); ++y) {
        const QColor c = canvas.pixelColor(3, y);
        if (c.red() > 200 && c.green() < 60 && c.blue() < 60) {
            if (first < 0)
                first = y;
            last = y;
        }
    }
    return first < 0 ? -1 : (first + last) / 2;
}

// The view switched on, and the prompt shown with a script of `paragraphCount` paragraphs.
void showPromptAndView(ProgramFixture& fx, int paragraphCount)
{
    fx.storePreference(QStringLiteral("OperatorView"), QStringLiteral("True"));
    frmMain::instance().Show();
    showPromptWith(paragraphs(paragraphCount));
}

void chooseScreenForThePrompt(const QString& name)
{
    for (QAction* item : frmMain::instance().mnuPromptScreen().actions()) {
        if (item->data().toString() == name)
            item->trigger();
    }
}

} // namespace

class tst_OperatorView : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        if (QGuiApplication::screens().size() != 2)
            QSKIP("needs the two screens of two_screens.json (QT_QPA_PLATFORM=offscreen:configfile=...)");
    }
    void cleanup() { theView().Unload(); }

    void theMenuItemStoresTheChoice()
    {
        ProgramFixture fx{QSize()};
        frmMain& m = frmMain::instance();
        m.Show();
        QAction& item = m.mnuOperatorView();
        QCOMPARE(item.text(), QStringLiteral("&Operator View"));
        QVERIFY(item.isCheckable());
        QVERIFY(!item.isChecked()); // absent: off
        item.trigger();
        QCOMPARE(fx.storedPreference(QStringLiteral("OperatorView")), QStringLiteral("True"));
        item.trigger();
        QCOMPARE(fx.storedPreference(QStringLiteral("OperatorView")), QStringLiteral("False"));
    }

    void theViewGoesWithThePrompt_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("shown");
        QTest::newRow("True") << "True" << true;
        QTest::newRow("False") << "False" << false;
        QTest::newRow("absent") << "" << false;
    }
    void theViewGoesWithThePrompt()
    {
        QFETCH(QString, stored);
        QFETCH(bool, shown);
        ProgramFixture fx{QSize()};
        if (!stored.isEmpty())
            fx.storePreference(QStringLiteral("OperatorView"), stored);
        frmMain::instance().Show();
        QCOMPARE(frmMain::instance().mnuOperatorView().isChecked(), shown);
        chooseScreenForThePrompt(QStringLiteral("Rig"));
        showPromptWith(paragraphs(60));
        QCOMPARE(theView().isVisible(), shown);
        if (shown) {
            QCOMPARE(theView().form().windowTitle(), QStringLiteral("Operator View"));
            // On the operator's screen, the main window's, not on the prompt's.
            QCOMPARE(theView().form().screen()->name(), QStringLiteral("Operator"));
            QVERIFY(QRect(0, 0, 1024, 768).contains(theView().form().geometry()));
        }
        thePrompt().cmdClose_Click();
        QVERIFY(!theView().isVisible());
        frmMain::instance().ShowPrompt();
        QCOMPARE(theView().isVisible(), shown);
    }

    void closingTheViewSwitchesItOff()
    {
        ProgramFixture fx{QSize()};
        showPromptAndView(fx, 60);
        QVERIFY(theView().isVisible());
        theView().form().close();
        QVERIFY(!theView().isVisible());
        QVERIFY(thePrompt().isVisible());
        QCOMPARE(fx.storedPreference(QStringLiteral("OperatorView")), QStringLiteral("False"));
        QVERIFY(!frmMain::instance().mnuOperatorView().isChecked());
        // Switched on again while the prompt is up, it shows at once.
        frmMain::instance().mnuOperatorView().trigger();
        QVERIFY(theView().isVisible());
    }

    void theButtonsRunThePrompt()
    {
        ProgramFixture fx{QSize()};
        showPromptAndView(fx, 200);
        frmPrompt& p = thePrompt();
        frmOperator& v = theView();
        QSignalSpy invoked(&prompt::Actions::instance(), &prompt::Actions::Invoked);
        p.Slider().setValue(12);
        QTest::mouseClick(&v.cmdScroll(), Qt::LeftButton);
        QVERIFY(p.Timer().Enabled());
        v.Refresh();
        QCOMPARE(v.cmdScroll().text(), frmPrompt::stopScrollCaption);
        QCOMPARE(v.lblState().text(), QStringLiteral("Scrolling"));
        QTest::mouseClick(&v.cmdFaster(), Qt::LeftButton);
        QCOMPARE(p.Slider().value(), 13);
        QTest::mouseClick(&v.cmdSlower(), Qt::LeftButton);
        QTest::mouseClick(&v.cmdSlower(), Qt::LeftButton);
        QCOMPARE(p.Slider().value(), 11);
        v.Refresh();
        QCOMPARE(v.lblSpeed().text(), QStringLiteral("Speed 11"));
        QTest::mouseClick(&v.cmdEnd(), Qt::LeftButton);
        QVERIFY(!p.Timer().Enabled());
        // The end marker is found and in view.
        QCOMPARE(p.RichTextBox1().textCursor().block().text(), QStringLiteral("__END__"));
        QVERIFY(p.RichTextBox1().viewport()->rect().contains(p.RichTextBox1().cursorRect()));
        QTest::mouseClick(&v.cmdTop(), Qt::LeftButton);
        QCOMPARE(p.RichTextBox1().scrollPos().y(), 0);
        QTest::mouseClick(&v.cmdScroll(), Qt::LeftButton);
        QTest::mouseClick(&v.cmdScroll(), Qt::LeftButton);
        QVERIFY(!p.Timer().Enabled());
        v.Refresh();
        QCOMPARE(v.lblState().text(), QStringLiteral("Stopped"));
        QCOMPARE(v.cmdScroll().text(), frmPrompt::startScrollCaption);
        // Each click went through the prompt's actions, as a toolbar button's does.
        QStringList names;
        for (const QList<QVariant>& call : invoked) {
            names << call[0].toString();
            QCOMPARE(call[1].value<prompt::ActionSource>(), prompt::ActionSource::Toolbar);
        }
        QCOMPARE(names, QStringList({"scroll", "faster", "slower", "slower", "end", "top", "scroll", "scroll"}));
    }

    // The view never keeps the presenter's keys: a click on it acts and gives the keyboard back,
    // and while it is the active window the prompt's keys act on the prompt all the same; the
    // duration entry takes them only while the operator types in it.
    void thePromptsKeysActFromTheView()
    {
        ProgramFixture fx{QSize()};
        fx.storePreference(QStringLiteral("Clicker"), QStringLiteral("True"));
        showPromptAndView(fx, 200);
        frmPrompt& p = thePrompt();
        frmOperator& v = theView();
        QVERIFY(AppState.ClickerKeysOn);
        for (QPushButton* button : {&v.cmdScroll(), &v.cmdFaster(), &v.cmdTop(), &v.cmdFit()})
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        // Activated by the desktop, the view hands no control the keys.
        v.form().activateWindow();
        QTRY_COMPARE(QGuiApplication::focusWindow(), v.form().windowHandle());
        QVERIFY(!v.form().focusWidget());
        QTest::keyClick(&v.form(), Qt::Key_F6);
        QVERIFY(p.Timer().Enabled());
        QTest::keyClick(&v.form(), Qt::Key_B); // the clicker's blank button
        QVERIFY(!p.Timer().Enabled());
        QTest::keyClick(&v.form(), Qt::Key_PageDown); // the clicker's Next
        QVERIFY(p.Timer().Enabled());
        QTest::keyClick(&v.form(), Qt::Key_M, Qt::ControlModifier);
        QVERIFY(AppState.MirrorOn);
        QTest::keyClick(&v.form(), Qt::Key_M, Qt::ControlModifier);
        p.stopScrollDirectly();

        // A click on a button acts, and the prompt has the keyboard again.
        const int speed = p.Slider().value();
        QTest::mouseClick(&v.cmdFaster(), Qt::LeftButton);
        QCOMPARE(p.Slider().value(), speed + 1);
        QTRY_COMPARE(QGuiApplication::focusWindow(), p.form().windowHandle());

        // Typing a duration: the entry has the keys, and Escape gives them back without closing
        // the prompt; Enter fits and gives them back.
        v.form().activateWindow();
        QTRY_COMPARE(QGuiApplication::focusWindow(), v.form().windowHandle());
        QTest::mouseClick(&v.txtFit(), Qt::LeftButton);
        QVERIFY(v.txtFit().hasFocus());
        QTest::keyClicks(&v.txtFit(), QStringLiteral("b1:30"));
        QTest::keyClick(&v.txtFit(), Qt::Key_F6);
        QVERIFY(!p.Timer().Enabled());
        QCOMPARE(v.txtFit().text(), QStringLiteral("b1:30"));
        QTest::keyClick(&v.txtFit(), Qt::Key_Escape);
        QVERIFY(p.isVisible());
        QVERIFY(!v.txtFit().hasFocus());
        QTRY_COMPARE(QGuiApplication::focusWindow(), p.form().windowHandle());
        v.form().activateWindow();
        QTRY_COMPARE(QGuiApplication::focusWindow(), v.form().windowHandle());
        QTest::mouseClick(&v.txtFit(), Qt::LeftButton);
        v.txtFit().setText(QStringLiteral("1:30"));
        QTest::keyClick(&v.txtFit(), Qt::Key_Return);
        QVERIFY(v.lblFit().text().startsWith(QStringLiteral("Speed ")));
        QVERIFY(!v.txtFit().hasFocus());
        QTRY_COMPARE(QGuiApplication::focusWindow(), p.form().windowHandle());
        // No keys from the view while the prompt is not shown.
        p.cmdClose_Click();
        QTest::keyClick(&v.form(), Qt::Key_F6);
        QVERIFY(!p.Timer().Enabled());
    }

    // The running order beside the script: none without markers; with them a row for each story
    // with its read time at the prompt's speed and, for a target, over or under; the story on air
    // and the next marked; a click on a row goes there, and a run goes on at its speed.
    void theRunningOrder()
    {
        ProgramFixture fx{QSize()};
        showPromptAndView(fx, 200);
        frmPrompt& p = thePrompt();
        frmOperator& v = theView();
        v.Refresh();
        QVERIFY(!v.lstStories().isVisible());

        QTextDocument& document = *p.RichTextBox1().document();
        QVERIFY(script::setMarker(document, 10, QStringLiteral("Headlines")));
        QVERIFY(script::setMarker(document, 60, QStringLiteral("Weather [0:30]")));
        QVERIFY(script::setMarker(document, 120, QStringLiteral("Close")));
        p.Slider().setValue(41); // 10 ms a pixel
        v.Refresh();
        StoryList& list = v.lstStories();
        QVERIFY(list.isVisible());
        QCOMPARE(list.count(), 3);
        prompt::PromptMarkers& markers = prompt::PromptMarkers::instance();
        const int weather = markers.readingPosition(60);
        const double weatherSeconds = (markers.readingPosition(120) - weather) / 100.0;
        QCOMPARE(list.item(0)->text(),
                 QStringLiteral("next 1  Headlines   ") + prompt::durationText((weather - markers.readingPosition(10)) / 100.0));
        QCOMPARE(list.item(1)->text(), QStringLiteral("2  Weather   %1   [0:30] %2")
                                           .arg(prompt::durationText(weatherSeconds), prompt::overUnderText(weatherSeconds, 30)));
        QVERIFY(list.item(2)->text().startsWith(QStringLiteral("3  Close   ")));

        p.cmdScroll_Click();
        QVERIFY(p.Timer().Enabled());
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(1)).center());
        QCOMPARE(markers.paragraphAtReadingHeight(), 60);
        // From the marker on (a tick of the run may already have come).
        QVERIFY2(p.ScrollPoint.y >= weather && p.ScrollPoint.y < weather + 20, qPrintable(QString::number(p.ScrollPoint.y)));
        QVERIFY(p.Timer().Enabled());
        QCOMPARE(p.Slider().value(), 41);
        v.Refresh();
        QVERIFY(list.item(1)->text().startsWith(QStringLiteral("\u25B6 2  Weather")));
        QVERIFY(list.item(1)->font().bold());
        QVERIFY(list.item(2)->text().startsWith(QStringLiteral("next 3  Close")));
        QVERIFY(!list.item(0)->font().bold());
        // The click left the keyboard with the prompt, where the talent's keys work.
        QVERIFY(list.focusPolicy() == Qt::NoFocus);

        QVERIFY(script::removeMarker(document, 60));
        QVERIFY(script::removeMarker(document, 10));
        QVERIFY(script::removeMarker(document, 120));
        v.Refresh();
        QVERIFY(!list.isVisible());
    }

    void theFigures()
    {
        ProgramFixture fx{QSize()};
        showPromptAndView(fx, 200);
        frmPrompt& p = thePrompt();
        frmOperator& v = theView();
        p.Slider().setValue(0);
        v.Refresh();
        QCOMPARE(v.lblLeft().text(), QStringLiteral("Left –"));
        QCOMPARE(v.lblWordsPerMinute().text(), QStringLiteral("– wpm"));
        QCOMPARE(v.lblTotal().text(), QStringLiteral("Total –"));
        p.Slider().setValue(41); // 10 ms a pixel: the whole scroll range in a hundredth of its pixels
        v.Refresh();
        const platform::ScrollBarInfo info = p.RichTextBox1().verticalScrollInfo();
        const int range = info.nMax - info.nPage + 1;
        QCOMPARE(v.lblTotal().text(), QStringLiteral("Total ") + prompt::durationText(range / 100.0));
        QCOMPARE(v.lblLeft().text(), QStringLiteral("Left ") + prompt::durationText(range / 100.0));
        QVERIFY(v.lblWordsPerMinute().text().endsWith(QStringLiteral(" wpm")));
        QVERIFY(v.lblWordsPerMinute().text().section(QLatin1Char(' '), 0, 0).toInt() > 0);
        QCOMPARE(v.lblElapsed().text(), QStringLiteral("Elapsed 0:00"));
    }

    void fitToADuration_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("fits");
        QTest::newRow("1:30") << "1:30" << true;
        QTest::newRow("12:00") << "12:00" << true;
        QTest::newRow("no duration") << "ninety" << false;
    }
    void fitToADuration()
    {
        QFETCH(QString, typed);
        QFETCH(bool, fits);
        ProgramFixture fx{QSize()};
        showPromptAndView(fx, 300);
        frmPrompt& p = thePrompt();
        frmOperator& v = theView();
        p.Slider().setValue(3);
        QSignalSpy invoked(&prompt::Actions::instance(), &prompt::Actions::Invoked);
        QTest::keyClicks(&v.txtFit(), typed);
        QTest::keyClick(&v.txtFit(), Qt::Key_Return);
        if (!fits) {
            QCOMPARE(p.Slider().value(), 3);
            QCOMPARE(v.lblFit().text(), QStringLiteral("Enter the time as m:ss"));
            return;
        }
        const double wanted = *prompt::durationFromText(typed);
        const int chosen = p.Slider().value();
        QCOMPARE(invoked.size(), 1);
        QCOMPARE(invoked[0][0].toString(), QStringLiteral("speed"));
        prompt::ScrollState s = prompt::PromptTiming::instance().scrollState();
        const auto offBy = [&](int speed) {
            s.sliderValue = speed;
            return std::abs(*prompt::secondsLeft(s) - wanted);
        };
        // No neighbouring step ends nearer the time asked for.
        QVERIFY(chosen >= 1 && chosen <= 53);
        if (chosen > 1)
            QVERIFY(offBy(chosen) <= offBy(chosen - 1));
        if (chosen < 53)
            QVERIFY(offBy(chosen) <= offBy(chosen + 1));
        QVERIFY2(v.lblFit().text().startsWith(QStringLiteral("Speed %1 ends ").arg(chosen)), qPrintable(v.lblFit().text()));

        // The same speed set again leaves it; another speed, from anywhere, takes it away.
        prompt::Actions::instance().invoke(QStringLiteral("speed"), prompt::ActionSource::Remote,
                                           prompt::ActionParameters::speedValue(chosen));
        v.Refresh();
        QVERIFY(v.lblFit().text().startsWith(QStringLiteral("Speed %1 ends ").arg(chosen)));
        prompt::Actions::instance().invoke(chosen < 53 ? QStringLiteral("faster") : QStringLiteral("slower"),
                                           prompt::ActionSource::Key);
        QTRY_COMPARE(v.lblFit().text(), QString());
    }

    // The line of figures is read from the operator's chair: none of it in smaller print than
    // the main window's.
    void theFiguresAreReadable()
    {
        ProgramFixture fx{QSize()};
        showPromptAndView(fx, 20);
        frmOperator& v = theView();
        const int mainText = QFontInfo(frmMain::instance().form().font()).pixelSize();
        for (QLabel* label : {&v.lblState(), &v.lblSpeed(), &v.lblTotal(), &v.lblFit(), &v.lblLeft()}) {
            const int size = QFontInfo(label->font()).pixelSize();
            QVERIFY2(size * 10 >= mainText * 12, qPrintable(QStringLiteral("%1 px against %2 px").arg(size).arg(mainText)));
        }
    }

    // What the operator sees at the reading mark is what the talent sees at the reading cue.
    void theMarkShowsTheLineAtTheCue_data()
    {
        QTest::addColumn<QString>("promptScreen");
        QTest::addColumn<bool>("mirrored");
        QTest::addColumn<bool>("toolbarHidden");
        QTest::addColumn<int>("cueHeight");
        for (const char* screen : {"Rig", "Operator"})
            for (bool mirrored : {false, true})
                for (bool hidden : {false, true})
                    QTest::addRow("%s%s%s", screen, mirrored ? ", mirrored" : "", hidden ? ", toolbar hidden" : "")
                        << QString::fromLatin1(screen) << mirrored << hidden << 5;
        // A cue low on the screen: the picture starts below the top of the talent's screen, so
        // that what comes next still shows.
        QTest::newRow("Rig, cue low") << "Rig" << false << false << 14;
        QTest::newRow("Operator, cue low, mirrored") << "Operator" << true << false << 15;
    }
    void theMarkShowsTheLineAtTheCue()
    {
        QFETCH(QString, promptScreen);
        QFETCH(bool, mirrored);
        QFETCH(bool, toolbarHidden);
        QFETCH(int, cueHeight);
        ProgramFixture fx{QSize()};
        fx.storePreference(QStringLiteral("OperatorView"), QStringLiteral("True"));
        fx.storePreference(QStringLiteral("ReaderCueHeight"), QString::number(cueHeight));
        frmMain::instance().Show();
        chooseScreenForThePrompt(promptScreen);
        // One short line to each paragraph, so that a picture a fraction of a line off shows.
        constexpr int count = 150;
        QStringList lines;
        for (int i = 0; i < count - 1; ++i)
            lines << QStringLiteral("Line %1").arg(i);
        lines << QStringLiteral("__END__");
        showPromptWith(lines.join(QLatin1Char('\n')));
        frmPrompt& p = thePrompt();
        QTRY_COMPARE(p.form().screen()->name(), promptScreen);
        colourEachParagraph(*p.RichTextBox1().document());
        Module1::SetMirrorText(mirrored);
        Module1::SetToolbarHidden(toolbarHidden);
        QCoreApplication::processEvents();
        QVERIFY(theView().isVisible());

        QTextDocument& document = *p.RichTextBox1().document();
        const int cueY = p.readerCue().geometry().center().y();
        const QRect script = p.RichTextBox1().geometry();
        for (int paragraph : {20, 41, 97, 140}) {
            for (double within : {0.1, 0.5, 0.9}) {
                const QRectF line = document.documentLayout()->blockBoundingRect(document.findBlockByNumber(paragraph));
                p.RichTextBox1().setScrollPos(QPoint(0, int(line.top() + within * line.height()) - (cueY - script.y())));
                theView().Refresh();
                const QString where = QStringLiteral("paragraph %1, %2 down").arg(paragraph).arg(within);

                const QImage talent = p.form().grab().toImage();
                const int atCue = paragraphShownBy(talent.pixel(script.center().x(), cueY), count);
                QVERIFY2(atCue == paragraph, qPrintable(where + QStringLiteral(": the prompt shows %1").arg(atCue)));

                const QImage view = theView().canvas().grab().toImage();
                const int mark = markRow(view);
                QVERIFY2(mark >= 0, qPrintable(where + QStringLiteral(": no reading mark")));
                // Across the width of the picture, left, middle and right: never mirrored, and the
                // whole line is the one at the cue.
                for (double across : {0.25, 0.5, 0.75}) {
                    const int x = OperatorCanvas::gutterWidth + int((view.width() - OperatorCanvas::gutterWidth) * across);
                    const int atMark = paragraphShownBy(view.pixel(x, mark), count);
                    QVERIFY2(atMark == paragraph,
                             qPrintable(where + QStringLiteral(": the view shows %1 at x %2").arg(atMark).arg(x)));
                }
            }
        }
    }

    void theTalentsScreenIsClearAndTheRestShaded()
    {
        ProgramFixture fx{QSize()};
        fx.storePreference(QStringLiteral("OperatorView"), QStringLiteral("True"));
        frmMain::instance().Show();
        chooseScreenForThePrompt(QStringLiteral("Rig"));
        showPromptWith(paragraphs(299));
        frmPrompt& p = thePrompt();
        colourEachParagraph(*p.RichTextBox1().document());
        p.RichTextBox1().setScrollPos(QPoint(0, 3000));
        theView().Refresh();
        OperatorCanvas& canvas = theView().canvas();
        const QImage view = canvas.grab().toImage();
        QTextDocument& document = *p.RichTextBox1().document();
        const int x = canvas.width() / 2;
        // Inside the band a line shows its own colour; below the bottom of the talent's screen the
        // upcoming lines show darkened, each still its own shade.
        const int insideY = int(canvas.canvasY(3000 + 100));
        const int belowY = int(canvas.canvasY(3000 + p.RichTextBox1().viewport()->height() + 40));
        QVERIFY(belowY < canvas.height());
        const int inside = document.documentLayout()->hitTest(QPointF(x, 3000 + 100), Qt::FuzzyHit);
        QCOMPARE(view.pixel(x, insideY) | 0xFF000000u, paragraphColour(document.findBlock(inside).blockNumber()).rgb());
        const QColor below = view.pixel(x, belowY);
        const int upcoming =
            document.findBlock(document.documentLayout()->hitTest(QPointF(x, canvas.documentY(belowY)), Qt::FuzzyHit))
                .blockNumber();
        QVERIFY(below.value() < paragraphColour(upcoming).value());
        QVERIFY(below.value() > 0);
    }

    // Small moves shift the pixels already drawn and copy only the strip that comes into view from
    // text kept for the purpose, forward and back, through an edit and new colours: after many of
    // them, what the window shows is what drawing it whole, straight from the layout, gives.
    void movedPicturesMatchAWholeDrawing()
    {
        ProgramFixture fx{QSize()};
        showPromptAndView(fx, 300);
        frmPrompt& p = thePrompt();
        QTextDocument& document = *p.RichTextBox1().document();
        colourEachParagraph(document);
        OperatorCanvas& canvas = theView().canvas();
        p.RichTextBox1().setScrollPos(QPoint(0, 2000));
        theView().Refresh();
        QCoreApplication::processEvents();
        int y = 2000;
        for (int step = 1; step <= 120; ++step) {
            y += step <= 60 ? 7 : step <= 90 ? -5 : 3;
            if (step == 30) {
                // A word changed just below what shows: it comes into view from the kept text. It
                // has no colour of its own, so the new colours below change it too.
                const int below = document.documentLayout()->hitTest(QPointF(10, y + p.RichTextBox1().viewport()->height() + 150),
                                                                     Qt::FuzzyHit);
                QTextCursor(document.findBlock(below)).insertText(QStringLiteral("Changed "), QTextCharFormat());
            }
            if (step == 70) {
                QPalette colours = p.RichTextBox1().palette();
                colours.setColor(QPalette::Text, Qt::yellow);
                p.RichTextBox1().setPalette(colours);
            }
            p.RichTextBox1().setScrollPos(QPoint(0, y));
            theView().Refresh();
            QCoreApplication::processEvents();
        }
        QWidget& window = theView().form();
        const QImage shown = window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        canvas.setKeepsText(false);
        const QImage whole = canvas.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY(!shown.isNull());
        const QImage shownCanvas = shown.copy(QRect(canvas.mapTo(&window, QPoint(0, 0)), canvas.size()));
        int differing = 0;
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x)
                differing += shownCanvas.pixel(x, y) != whole.pixel(x, y);
        QCOMPARE(differing, 0);
    }

    // A new background in the prompt (Setup's preview) reaches the picture by itself.
    void aNewBackgroundReachesThePicture()
    {
        ProgramFixture fx{QSize()};
        showPromptAndView(fx, 300);
        OperatorCanvas& canvas = theView().canvas();
        theView().Refresh();
        QCoreApplication::processEvents();
        const QRgb green = qRgb(0, 255, 0);
        const auto greenPixels = [&] {
            const QImage picture = canvas.grab().toImage().convertToFormat(QImage::Format_RGB32);
            int count = 0;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    count += picture.pixel(x, y) == green;
            return count;
        };
        QCOMPARE(greenPixels(), 0);
        Module1::ShowBackColor(platform::valueFromColor(QColor(green)));
        QTRY_VERIFY(greenPixels() > canvas.width() * canvas.height() / 10);
    }

    void aBurstOfMovesPaintsOncePerFrame()
    {
        ProgramFixture fx{QSize()};
        showPromptAndView(fx, 300);
        frmPrompt& p = thePrompt();
        OperatorCanvas& canvas = theView().canvas();
        theView().Refresh();
        QCoreApplication::processEvents();
        PaintCounter counter(canvas);
        // Nothing changed: nothing is painted.
        theView().Refresh();
        QCoreApplication::processEvents();
        QCOMPARE(counter.paints, 0);
        // A hundred moves at once, as the fastest speeds make between two frames.
        for (int y = 1; y <= 100; ++y)
            p.RichTextBox1().setScrollPos(QPoint(0, 1000 + 5 * y));
        QTRY_VERIFY(counter.paints >= 1);
        QCOMPARE(counter.paints, 1);
    }
};

QTEST_MAIN(tst_OperatorView)
#include "tst_operatorview.moc"
