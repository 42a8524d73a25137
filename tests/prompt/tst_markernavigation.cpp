// Going from story to story with the prompt's keys: next and previous marker, a story's number or
// name typed in the prompt, stopped and while a run goes on, which keeps going at its speed.
#include "ScriptFixture.h"
#include "prompt/MarkerEntry.h"
#include "prompt/PromptMarkers.h"
#include "prompt/ReadingHeight.h"
#include "script/Markers.h"
#include "state/AppState.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>

using Module1::AppState;
using testsupport::ProgramFixture;

namespace {

frmPrompt& thePrompt() { return frmPrompt::instance(); }
prompt::PromptMarkers& theMarkers() { return prompt::PromptMarkers::instance(); }

const int markedParagraphs[] = {10, 40, 80, 120};
const char* const markerNames[] = {"Headlines", "A12 Council", "Weather [1:30]", "Close"};

void showMarkedScript()
{
    showPromptWith(paragraphs(200));
    QTextDocument& document = *thePrompt().RichTextBox1().document();
    for (std::size_t i = 0; i < std::size(markedParagraphs); ++i)
        QVERIFY(script::setMarker(document, markedParagraphs[i], QString::fromLatin1(markerNames[i])));
    QApplication::setActiveWindow(&thePrompt().form());
}

// No event loop turns here: the scroll timers of a run the test drives by hand must not tick by
// themselves in between.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Keys go to the control that has the focus, as they do for the operator.
    thePrompt().Slider().setFocus();
    QTest::keyClick(&thePrompt().Slider(), key, modifiers);
}

void type(const QString& text)
{
    thePrompt().Slider().setFocus();
    QTest::keyClicks(&thePrompt().Slider(), text);
}

// How far the middle of the paragraph's first line stands from the reading height, in lines of
// that paragraph: within one line is where the talent reads it.
double linesFromReadingHeight(int paragraph)
{
    platform::RichTextBox& box = thePrompt().RichTextBox1();
    const QTextBlock block = box.document()->findBlockByNumber(paragraph);
    const QTextLine line = block.layout()->lineAt(0);
    const double top = box.document()->documentLayout()->blockBoundingRect(block).top() + line.y();
    const double reading = box.scrollPos().y() + prompt::readingHeight();
    return std::abs(top + line.height() / 2 - reading) / line.height();
}

#define QVERIFY_AT_MARKER(paragraph)                                                                                             \
    do {                                                                                                                         \
        QCOMPARE(theMarkers().paragraphAtReadingHeight(), paragraph);                                                            \
        QVERIFY2(linesFromReadingHeight(paragraph) < 1.0, qPrintable(QString::number(linesFromReadingHeight(paragraph))));       \
    } while (false)

} // namespace

class tst_MarkerNavigation : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { prompt::MarkerEntry::instance().cancel(); }

    void nextAndPreviousStopped()
    {
        ProgramFixture fx;
        showMarkedScript();
        frmPrompt& p = thePrompt();
        QCOMPARE(p.RichTextBox1().scrollPos().y(), 0);
        press(Qt::Key_F3);
        QVERIFY_AT_MARKER(10);
        QCOMPARE(theMarkers().storyAtReadingHeight(), std::optional<int>(0));
        press(Qt::Key_F3);
        QVERIFY_AT_MARKER(40);
        press(Qt::Key_F3);
        QVERIFY_AT_MARKER(80);
        press(Qt::Key_F3, Qt::ShiftModifier);
        QVERIFY_AT_MARKER(40);
        press(Qt::Key_F3, Qt::ShiftModifier);
        QVERIFY_AT_MARKER(10);
        // Nothing before the first: the view stays.
        const int before = p.RichTextBox1().scrollPos().y();
        press(Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(p.RichTextBox1().scrollPos().y(), before);
        // From the middle of a story, previous goes to that story's own marker.
        p.jumpTo(theMarkers().readingPosition(60));
        press(Qt::Key_F3, Qt::ShiftModifier);
        QVERIFY_AT_MARKER(40);
        QVERIFY(!p.Timer().Enabled());
        QCOMPARE(p.cmdScroll().text(), frmPrompt::startScrollCaption);
        // A jump that the scroll engine starts from: a start re-reads the view, and goes on from the marker.
        QCOMPARE(p.ScrollPoint.y, p.RichTextBox1().scrollPos().y());
    }

    void nextAndPreviousWhileScrolling_data()
    {
        QTest::addColumn<int>("speed");
        QTest::newRow("slow") << 3;
        QTest::newRow("fast, two timers") << 52;
        QTest::newRow("reverse") << -10;
    }
    void nextAndPreviousWhileScrolling()
    {
        QFETCH(int, speed);
        ProgramFixture fx;
        showMarkedScript();
        frmPrompt& p = thePrompt();
        p.jumpTo(theMarkers().readingPosition(30));
        p.Slider().setValue(speed);
        p.cmdScroll_Click();
        QVERIFY(p.Timer().Enabled());
        const bool secondTimer = p.Timer1().Enabled();
        for (int i = 0; i < 5; ++i)
            p.Timer_Timer();

        press(Qt::Key_F3);
        QVERIFY_AT_MARKER(40);
        QVERIFY(p.Timer().Enabled());
        QCOMPARE(p.Timer1().Enabled(), secondTimer);
        QCOMPARE(p.Slider().value(), speed);
        QCOMPARE(p.cmdScroll().text(), frmPrompt::stopScrollCaption);
        // The run goes on from the marker by its own step.
        const int at = p.ScrollPoint.y;
        QCOMPARE(at, p.RichTextBox1().scrollPos().y());
        p.Timer_Timer();
        QCOMPARE(p.ScrollPoint.y, at + AppState.ScrollStep);

        // The reading height is still in the marker's own paragraph: previous is the story before.
        press(Qt::Key_F3, Qt::ShiftModifier);
        QVERIFY_AT_MARKER(10);
        QVERIFY(p.Timer().Enabled());
        QCOMPARE(p.Slider().value(), speed);
    }

    void typedNumberOrName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("paragraph"); // -1: the view stays
        QTest::newRow("number") << QStringLiteral("3") << 80;
        QTest::newRow("slug") << QStringLiteral("A12") << 40;
        QTest::newRow("title in another case, with a space") << QStringLiteral("weather") << 80;
        QTest::newRow("backspace mends a slip") << QStringLiteral("4x\b") << 120;
        QTest::newRow("no such story") << QStringLiteral("Sport") << -1;
        QTest::newRow("number past the last") << QStringLiteral("7") << -1;
    }
    void typedNumberOrName()
    {
        QFETCH(QString, typed);
        QFETCH(int, paragraph);
        ProgramFixture fx;
        showMarkedScript();
        frmPrompt& p = thePrompt();
        p.Slider().setValue(10);
        p.cmdScroll_Click();
        p.Timer_Timer();
        const int before = p.ScrollPoint.y;
        for (const QChar c : typed) {
            if (c == QLatin1Char('\b'))
                press(Qt::Key_Backspace);
            else
                type(c);
        }
        QVERIFY(prompt::MarkerEntry::instance().active());
        press(Qt::Key_Return);
        QVERIFY(!prompt::MarkerEntry::instance().active());
        if (paragraph < 0) {
            QCOMPARE(p.ScrollPoint.y, before);
            QCOMPARE(fx.beeps, 1);
        } else {
            QVERIFY_AT_MARKER(paragraph);
            QCOMPARE(fx.beeps, 0);
        }
        QVERIFY(p.Timer().Enabled());
        QCOMPARE(p.Slider().value(), 10);
        // What was typed did not change the speed, the script or the window.
        QVERIFY(p.isVisible());
        QVERIFY(!p.RichTextBox1().Text().contains(typed.left(1) + QLatin1Char('\n')));
    }

    // Escape lets a typed entry go and leaves the prompt open; the next Escape closes it as always.
    void escapeEndsTheEntryFirst()
    {
        ProgramFixture fx;
        showMarkedScript();
        type(QStringLiteral("A1"));
        QCOMPARE(prompt::MarkerEntry::instance().text(), QStringLiteral("A1"));
        press(Qt::Key_Escape);
        QVERIFY(!prompt::MarkerEntry::instance().active());
        QVERIFY(thePrompt().isVisible());
        press(Qt::Key_Escape);
        QVERIFY(!thePrompt().isVisible());
    }

    // A script without markers: letters start nothing, Escape closes at once, F2 and F3 alone act.
    void noMarkersKeysAsAlways()
    {
        ProgramFixture fx;
        showPromptWith(paragraphs(200));
        QApplication::setActiveWindow(&thePrompt().form());
        type(QStringLiteral("a1"));
        QVERIFY(!prompt::MarkerEntry::instance().active());
        press(Qt::Key_F3);
        QCOMPARE(thePrompt().RichTextBox1().scrollPos().y(), 0);
        press(Qt::Key_Escape);
        QVERIFY(!thePrompt().isVisible());
    }

    // Typing in the script's text is editing, not going to a story.
    void typingIntoTheScriptEdits()
    {
        ProgramFixture fx;
        showMarkedScript();
        platform::RichTextBox& box = thePrompt().RichTextBox1();
        box.setFocus();
        box.setSelStart(0);
        QTest::keyClicks(&box, QStringLiteral("Zq"));
        QVERIFY(!prompt::MarkerEntry::instance().active());
        QVERIFY(box.Text().startsWith(QStringLiteral("ZqParagraph 1 ")));
    }

    // A clicker's keys keep their meaning while the script has markers: B stops.
    void clickerKeysWin()
    {
        ProgramFixture fx;
        fx.storePreference(prefs::clickerKey, QStringLiteral("True"));
        showMarkedScript();
        QVERIFY(AppState.ClickerKeysOn);
        frmPrompt& p = thePrompt();
        p.Slider().setValue(10);
        p.cmdScroll_Click();
        type(QStringLiteral("b"));
        QVERIFY(!p.Timer().Enabled());
        QVERIFY(!prompt::MarkerEntry::instance().active());
    }
};

QTEST_MAIN(tst_MarkerNavigation)
#include "tst_markernavigation.moc"
