// Reading time from the laid-out script: time left, words per minute, total and the speed that
// fits a duration, on layouts built by hand; then the same figures against the real scroll
// engine's ticks and the real prompt's layout, and the elapsed clock against a test clock.
#include "ScriptFixture.h"
#include "prompt/PromptSnapshot.h"
#include "prompt/PromptTiming.h"
#include "prompt/ScriptLines.h"
#include "prompt/SpeedMapping.h"
#include "prompt/Timing.h"

#include <QAbstractTextDocumentLayout>
#include <QJsonObject>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>

using prompt::LaidOutLine;
using prompt::ScrollState;
using testsupport::ProgramFixture;

namespace {

// `count` lines of `height` pixels from the top; the first `wordyLines` carry `wordy` words each,
// the rest `sparse`.
std::vector<LaidOutLine> evenLines(int count, double height, int wordyLines, int wordy, int sparse)
{
    std::vector<LaidOutLine> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back({i * height, height, i < wordyLines ? wordy : sparse});
    return lines;
}

ScrollState state(int position, int scrollMaximum, int sliderValue, int viewHeight = 400, int readingOffset = 0)
{
    ScrollState s;
    s.position = position;
    s.scrollMaximum = scrollMaximum;
    s.sliderValue = sliderValue;
    s.viewHeight = viewHeight;
    s.readingOffset = readingOffset;
    return s;
}

frmPrompt& thePrompt() { return frmPrompt::instance(); }

qint64 fakeNow = 0;

} // namespace

Q_DECLARE_METATYPE(std::optional<double>)

class tst_Timing : public QObject {
    Q_OBJECT
private slots:
    void pixelsPerSecond_data()
    {
        // What the engine really delivers: one pixel every 51 - |v| ms up to 50, then two ticks a
        // millisecond of 1, 2 or 5 pixels.
        QTest::addColumn<int>("v");
        QTest::addColumn<double>("expected");
        QTest::newRow("1") << 1 << 1000.0 / 50;
        QTest::newRow("10") << 10 << 1000.0 / 41;
        QTest::newRow("-25 reverse") << -25 << 1000.0 / 26;
        QTest::newRow("50") << 50 << 1000.0;
        QTest::newRow("51") << 51 << 2000.0;
        QTest::newRow("52") << 52 << 4000.0;
        QTest::newRow("-53") << -53 << 10000.0;
        QTest::newRow("0 stands") << 0 << 0.0;
        QTest::newRow("outside the range") << 60 << 0.0;
    }
    void pixelsPerSecond()
    {
        QFETCH(int, v);
        QFETCH(double, expected);
        QCOMPARE(prompt::pixelsPerSecond(v), expected);
    }

    void secondsLeft_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("scrollMaximum");
        QTest::addColumn<int>("v");
        QTest::addColumn<std::optional<double>>("expected");
        // Forward: the end test stops the run on the main tick that finds the view at the bottom.
        QTest::newRow("v 1, 100 px: 100 ticks of 50 ms") << 0 << 100 << 1 << std::optional(5.0);
        QTest::newRow("v 50, 1000 px of 1 ms") << 200 << 1200 << 50 << std::optional(1.0);
        QTest::newRow("v 30, 10 px of 21 ms") << 0 << 10 << 30 << std::optional(0.21);
        QTest::newRow("v 51, two 1 px moves a tick") << 1 << 1000 << 51 << std::optional(0.5);
        QTest::newRow("v 52, 1000 px in 4 px ticks") << 0 << 1000 << 52 << std::optional(0.25);
        QTest::newRow("v 53, 1003 px: 201 moves, 101 ticks") << 0 << 1003 << 53 << std::optional(0.101);
        QTest::newRow("at the bottom: the first tick stops") << 500 << 500 << 10 << std::optional(0.041);
        QTest::newRow("accumulator past the bottom") << 620 << 500 << 10 << std::optional(0.041);
        QTest::newRow("script shorter than the page") << 0 << 0 << 1 << std::optional(0.05);
        // Reverse: the run stops on the tick after the move that took the accumulator below 0.
        QTest::newRow("v -1 from 100: 101 moves and a tick") << 100 << 5000 << -1 << std::optional(5.1);
        QTest::newRow("v -10 at the top: one move, one tick") << 0 << 5000 << -10 << std::optional(0.082);
        QTest::newRow("v -53 from 1000: 201 moves in 101 ticks, one more") << 1000 << 5000 << -53 << std::optional(0.102);
        QTest::newRow("accumulator already above the top") << -3 << 5000 << -20 << std::optional(0.031);
        QTest::newRow("speed 0: none") << 100 << 5000 << 0 << std::optional<double>();
    }
    void secondsLeft()
    {
        QFETCH(int, position);
        QFETCH(int, scrollMaximum);
        QFETCH(int, v);
        QFETCH(std::optional<double>, expected);
        const auto left = prompt::secondsLeft(state(position, scrollMaximum, v));
        QCOMPARE(left.has_value(), expected.has_value());
        if (expected)
            QVERIFY2(std::abs(*left - *expected) < 1e-9, qPrintable(QString::number(*left, 'f', 6)));
    }

    void wordsPerMinute_data()
    {
        // Lines of 40 px: the first ten carry 10 words, the rest 2. The reading height takes the
        // whole lines within a quarter page (100 px) above and below it.
        QTest::addColumn<int>("readingAt");
        QTest::addColumn<int>("v");
        QTest::addColumn<std::optional<double>>("expected");
        // Lines 2..7: 60 words in 240 px; at 1000 px/s, 250 words a second.
        QTest::newRow("wordy part, v 50") << 200 << 50 << std::optional(15000.0);
        // Lines 12..17: 12 words in 240 px.
        QTest::newRow("sparse part, v 50") << 600 << 50 << std::optional(3000.0);
        // Lines 7..12 straddle the change: 36 words in 240 px, at 1000/41 px/s.
        QTest::newRow("across the change, v 10") << 400 << 10 << std::optional(36.0 / 240 * 1000 / 41 * 60);
        QTest::newRow("reverse counts the same words") << 400 << -10 << std::optional(36.0 / 240 * 1000 / 41 * 60);
        // Lines 0..2 lie within 100 px of the first pixel: 30 words in 120 px.
        QTest::newRow("at the very top") << 0 << 50 << std::optional(15000.0);
        QTest::newRow("past the last line: nothing read") << 2000 << 50 << std::optional(0.0);
        QTest::newRow("speed 0: none") << 200 << 0 << std::optional<double>();
    }
    void wordsPerMinute()
    {
        QFETCH(int, readingAt);
        QFETCH(int, v);
        QFETCH(std::optional<double>, expected);
        const auto lines = evenLines(20, 40, 10, 10, 2);
        // The reading height 150 px below the top of the page.
        const auto wpm = prompt::wordsPerMinute(lines, state(readingAt - 150, 5000, v, 400, 150));
        QCOMPARE(wpm.has_value(), expected.has_value());
        if (expected)
            QVERIFY2(std::abs(*wpm - *expected) < 1e-6, qPrintable(QString::number(*wpm, 'f', 4)));
    }

    void noLinesNoWordsPerMinute() { QVERIFY(!prompt::wordsPerMinute({}, state(0, 100, 10)).has_value()); }

    void totalIsAForwardRunFromTheTop_data()
    {
        QTest::addColumn<int>("v");
        QTest::addColumn<std::optional<double>>("expected");
        QTest::newRow("forward") << 41 << std::optional(20.0); // 2000 px at 10 ms
        QTest::newRow("reverse speed, same size") << -41 << std::optional(20.0);
        QTest::newRow("speed 0") << 0 << std::optional<double>();
    }
    void totalIsAForwardRunFromTheTop()
    {
        QFETCH(int, v);
        QFETCH(std::optional<double>, expected);
        const auto t = prompt::timing(evenLines(10, 40, 10, 5, 5), state(700, 2000, v));
        QCOMPARE(t.totalSeconds.has_value(), expected.has_value());
        if (expected)
            QVERIFY(std::abs(*t.totalSeconds - *expected) < 1e-9);
    }

    void fitPicksTheNearestStep_data()
    {
        // 10000 px to the bottom: v 41 takes 100 s (10 ms a pixel), v 40 110 s (11 ms).
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("currentV");
        QTest::addColumn<double>("wanted");
        QTest::addColumn<int>("fittedV");
        QTest::addColumn<double>("error");
        QTest::newRow("104 s: v 41, 4 s early") << 0 << 10 << 104.0 << 41 << -4.0;
        QTest::newRow("106 s: v 40, 4 s late") << 0 << 10 << 106.0 << 40 << 4.0;
        QTest::newRow("105 s, as near either: the slower") << 0 << 10 << 105.0 << 40 << 5.0;
        QTest::newRow("from speed 0: forward") << 0 << 0 << 100.0 << 41 << 0.0;
        QTest::newRow("0 s: the fastest, 1 s late") << 0 << 10 << 0.0 << 53 << 1.0;
        QTest::newRow("longer than the slowest: v 1") << 0 << 10 << 10000.0 << 1 << -9500.0;
        // Halfway down, v 41 takes 50 s.
        QTest::newRow("from the middle") << 5000 << 10 << 50.0 << 41 << 0.0;
        // Reverse from 2000: 2001 moves and one tick; v -36 ticks at 15 ms: 30.03 s.
        QTest::newRow("reverse, to the top") << 2000 << -5 << 30.0 << -36 << 0.03;
    }
    void fitPicksTheNearestStep()
    {
        QFETCH(int, position);
        QFETCH(int, currentV);
        QFETCH(double, wanted);
        QFETCH(int, fittedV);
        QFETCH(double, error);
        const auto fit = prompt::fitToDuration(state(position, 10000, currentV), wanted);
        QVERIFY(fit);
        QCOMPARE(fit->sliderValue, fittedV);
        QVERIFY2(std::abs(fit->error - error) < 1e-9, qPrintable(QString::number(fit->error, 'f', 4)));
        QVERIFY(std::abs(fit->secondsLeft - (wanted + error)) < 1e-9);
    }

    void durations_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<double>>("seconds");
        QTest::newRow("m:ss") << "3:05" << std::optional(185.0);
        QTest::newRow("0:45") << "0:45" << std::optional(45.0);
        QTest::newRow("90 minutes") << "90:00" << std::optional(5400.0);
        QTest::newRow("h:mm:ss") << "1:02:03" << std::optional(3723.0);
        QTest::newRow("spaces around") << " 2:30 " << std::optional(150.0);
        QTest::newRow("one seconds digit") << "12:5" << std::optional<double>();
        QTest::newRow("60 seconds") << "1:60" << std::optional<double>();
        QTest::newRow("60 minutes after hours") << "1:60:00" << std::optional<double>();
        QTest::newRow("seconds only") << "45" << std::optional<double>();
        QTest::newRow("words") << "soon" << std::optional<double>();
        QTest::newRow("negative") << "-1:00" << std::optional<double>();
        QTest::newRow("empty") << "" << std::optional<double>();
    }
    void durations()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<double>, seconds);
        QCOMPARE(prompt::durationFromText(text), seconds);
        if (seconds)
            QCOMPARE(prompt::durationFromText(prompt::durationText(*seconds)), seconds);
    }

    void durationTexts_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0:00";
        QTest::newRow("rounds to the second") << 59.6 << "1:00";
        QTest::newRow("ten minutes") << 600.0 << "10:00";
        QTest::newRow("hours") << 3723.0 << "1:02:03";
    }
    void durationTexts()
    {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(prompt::durationText(seconds), text);
    }

    // The lines of a real layout: tops, heights and words as the document lays them out.
    void linesOfARealLayout()
    {
        QTextDocument document;
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(20);
        document.setDefaultFont(font);
        document.setPlainText(QStringLiteral("one two three\n\nfour  five\t six seven eight nine ten eleven twelve thirteen"));
        document.setTextWidth(200); // wraps the last paragraph
        document.documentLayout()->documentSize();
        const auto lines = prompt::laidOutLines(document);
        QVERIFY(lines.size() >= 4);
        QCOMPARE(lines[0].words, 3);
        QCOMPARE(lines[1].words, 0);
        int lastWords = 0;
        for (std::size_t i = 2; i < lines.size(); ++i)
            lastWords += lines[i].words;
        QCOMPARE(lastWords, 10);
        // The lines in document order, as (block, line) pairs; a hit test halfway down each line's
        // reported extent lands in that very line.
        std::vector<std::pair<int, int>> order;
        for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
            for (int l = 0; l < b.layout()->lineCount(); ++l)
                order.emplace_back(b.blockNumber(), l);
        QCOMPARE(lines.size(), order.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            QVERIFY(lines[i].height > 0);
            if (i > 0)
                QCOMPARE(lines[i].top, lines[i - 1].top + lines[i - 1].height);
            const int at = document.documentLayout()->hitTest(QPointF(5, lines[i].top + lines[i].height / 2), Qt::FuzzyHit);
            const QTextBlock block = document.findBlock(at);
            const int line = block.layout()->lineForTextPosition(at - block.position()).lineNumber();
            QCOMPARE(std::make_pair(block.blockNumber(), line), order[i]);
        }
    }

    // Directions in square brackets are not words to be read: on a layout of the same text with
    // and without them, the words per minute are the same; with CueBrackets off the brackets are
    // text like any other and their words count.
    void directionsAreNoWords_data()
    {
        QTest::addColumn<QString>("withDirections");
        QTest::addColumn<QString>("without");
        QTest::newRow("a direction of its own")
            << QStringLiteral("Good evening [PAUSE] and welcome") << QStringLiteral("Good evening and welcome");
        QTest::newRow("several words, a format change inside")
            << QStringLiteral("Tonight: [ROLL VT ONE] the news [LOOK TO CAMERA 2] and sport")
            << QStringLiteral("Tonight: the news and sport");
        QTest::newRow("glued to a word") << QStringLiteral("Hello[BREATH]there friends") << QStringLiteral("Hello there friends");
    }
    void directionsAreNoWords()
    {
        QFETCH(QString, withDirections);
        QFETCH(QString, without);
        const auto wordsOf = [](const QString& text, bool cueBrackets, bool bold) {
            QTextDocument document;
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setPixelSize(20);
            document.setDefaultFont(font);
            document.setPlainText(text);
            if (bold) {
                // A run of another format across the bracket: the rule reads the paragraph's text.
                QTextCursor cursor(&document);
                cursor.setPosition(int(text.indexOf(QLatin1Char('['))) + 2);
                cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
                QTextCharFormat format;
                format.setFontWeight(QFont::Bold);
                cursor.mergeCharFormat(format);
            }
            document.setTextWidth(2000);
            document.documentLayout()->documentSize();
            int words = 0;
            for (const LaidOutLine& line : prompt::laidOutLines(document, cueBrackets))
                words += line.words;
            return words;
        };
        const int expected = int(without.split(QLatin1Char(' '), Qt::SkipEmptyParts).size());
        QCOMPARE(wordsOf(without, true, false), expected);
        QCOMPARE(wordsOf(withDirections, true, false), expected);
        QCOMPARE(wordsOf(withDirections, true, true), expected);
        QVERIFY(wordsOf(withDirections, false, false) != expected);
        // The same words per minute on a constructed layout of one line each.
        const std::vector<LaidOutLine> read = {{0, 40, wordsOf(withDirections, true, false)}};
        const std::vector<LaidOutLine> plain = {{0, 40, expected}};
        QCOMPARE(prompt::wordsPerMinute(read, state(0, 5000, 20, 400, 20)),
                 prompt::wordsPerMinute(plain, state(0, 5000, 20, 400, 20)));
    }

    // A story's read time is the engine's: whole moves and main ticks from its marker to the
    // next, as secondsLeft counts a run to the bottom.
    void storySeconds_data()
    {
        QTest::addColumn<int>("v");
        for (int v : {1, 10, 37, 51, 53, -20})
            QTest::addRow("speed %d", v) << v;
    }
    void storySeconds()
    {
        QFETCH(int, v);
        const std::vector<std::int32_t> starts = {0, 517, 518, 2400};
        const std::int32_t end = 3001;
        const auto seconds = prompt::storySeconds(starts, end, v);
        QCOMPARE(seconds.size(), starts.size());
        const int forward = std::abs(v);
        for (std::size_t i = 0; i < starts.size(); ++i) {
            const std::int32_t until = i + 1 < starts.size() ? starts[i + 1] : end;
            QCOMPARE(seconds[i], prompt::secondsToScroll(until - starts[i], forward));
        }
        // The first story, run on its own to the end of the script, is the run secondsLeft foresees.
        const auto whole = prompt::storySeconds(std::vector<std::int32_t>{0}, end, v);
        QCOMPARE(whole[0], prompt::secondsLeft(state(0, end, forward)));
        // A pixel's story takes one tick; a story of no height none.
        const auto setting = prompt::speedSetting(forward);
        QCOMPARE(seconds[1], std::optional<double>(setting->interval / 1000.0));
        QCOMPARE(prompt::secondsToScroll(0, v), std::optional<double>(0.0));
        // At speed 0 nothing.
        QCOMPARE(prompt::storySeconds(starts, end, 0)[0], std::optional<double>());
    }

    void overUnder_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<double>("target");
        QTest::addColumn<QString>("expected");
        QTest::newRow("over") << 95.2 << 90.0 << QStringLiteral("+0:05 over");
        QTest::newRow("under") << 60.0 << 90.0 << QStringLiteral("-0:30 under");
        QTest::newRow("on time") << 90.4 << 90.0 << QStringLiteral("on time");
        QTest::newRow("an hour over") << 3700.0 << 90.0 << QStringLiteral("+1:00:10 over");
    }
    void overUnder()
    {
        QFETCH(double, seconds);
        QFETCH(double, target);
        QFETCH(QString, expected);
        QCOMPARE(prompt::overUnderText(seconds, target), expected);
    }

    // Time left against the real engine: set a position and speed, read the prediction, then run
    // the engine's own ticks until the run stops.
    void timeLeftAgreesWithTheEngine_data()
    {
        QTest::addColumn<int>("v");
        QTest::addColumn<int>("from"); // -1: 300 px above the bottom
        for (int v : {1, 10, 37, 50, 51, 52, 53})
            QTest::addRow("forward %d", v) << v << -1;
        for (int v : {-1, -20, -50, -51, -53})
            QTest::addRow("reverse %d", v) << v << 457;
    }
    void timeLeftAgreesWithTheEngine()
    {
        QFETCH(int, v);
        QFETCH(int, from);
        ProgramFixture fx;
        showPromptWith(paragraphs(120));
        frmPrompt& p = thePrompt();
        const platform::ScrollBarInfo info = p.RichTextBox1().verticalScrollInfo();
        const int bottom = info.nMax - info.nPage + 1;
        QVERIFY(bottom > 600);
        p.RichTextBox1().setScrollPos(QPoint(0, from < 0 ? bottom - 300 : from));
        p.Slider().setValue(v);
        p.cmdScroll_Click();
        QVERIFY(p.Timer().Enabled());
        const auto predicted = prompt::PromptTiming::instance().timing().secondsLeft;
        QVERIFY(predicted);
        const auto setting = prompt::speedSetting(v);
        int mainTicks = 0;
        while (p.Timer().Enabled() && mainTicks < 100000) {
            if (setting->secondTimer)
                p.Timer1_Timer();
            p.Timer_Timer();
            ++mainTicks;
        }
        QVERIFY(!p.Timer().Enabled());
        const double ran = mainTicks * setting->interval / 1000.0;
        QVERIFY2(std::abs(ran - *predicted) <= setting->interval / 1000.0 + 1e-9,
                 qPrintable(QStringLiteral("ran %1 s, predicted %2 s").arg(ran).arg(*predicted)));
    }

    // Words per minute on the prompt's real layout: the script's words over the lines' heights.
    void wordsPerMinuteOnThePromptsLayout()
    {
        ProgramFixture fx;
        // Every paragraph one line of six words, so any window of whole lines reads the same.
        QStringList text;
        for (int i = 0; i < 200; ++i)
            text << QStringLiteral("Six words on every line %1").arg(i);
        text << QStringLiteral("__END__");
        showPromptWith(text.join(QLatin1Char('\n')));
        frmPrompt& p = thePrompt();
        p.RichTextBox1().setScrollPos(QPoint(0, 2000));
        p.Slider().setValue(20);
        const QTextBlock first = p.RichTextBox1().document()->firstBlock();
        const double lineHeight = first.layout()->lineAt(0).height();
        const auto wpm = prompt::PromptTiming::instance().timing().wordsPerMinute;
        QVERIFY(wpm);
        const double expected = 6 / lineHeight * (1000.0 / 31) * 60;
        QVERIFY2(std::abs(*wpm - expected) < 1e-6, qPrintable(QStringLiteral("%1 against %2").arg(*wpm).arg(expected)));
    }

    // The CueBrackets preference: absent or "True", directions are no words of the prompt's words
    // per minute; "False", the brackets are read as any other text.
    void theCueBracketsPreference_data()
    {
        QTest::addColumn<QString>("stored"); // "" absent
        QTest::addColumn<int>("wordsPerLine");
        QTest::newRow("absent") << QString() << 3;
        QTest::newRow("True") << QStringLiteral("True") << 3;
        QTest::newRow("False") << QStringLiteral("False") << 4;
    }
    void theCueBracketsPreference()
    {
        QFETCH(QString, stored);
        QFETCH(int, wordsPerLine);
        ProgramFixture fx;
        if (!stored.isEmpty())
            fx.storePreference(QStringLiteral("CueBrackets"), stored);
        QStringList text;
        for (int i = 0; i < 200; ++i)
            text << QStringLiteral("Go [VT] now %1").arg(i); // one line each
        text << QStringLiteral("__END__");
        showPromptWith(text.join(QLatin1Char('\n')));
        frmPrompt& p = thePrompt();
        p.RichTextBox1().setScrollPos(QPoint(0, 2000));
        p.Slider().setValue(20);
        const double lineHeight = p.RichTextBox1().document()->firstBlock().layout()->lineAt(0).height();
        const auto wpm = prompt::PromptTiming::instance().timing().wordsPerMinute;
        QVERIFY(wpm);
        const double expected = wordsPerLine / lineHeight * (1000.0 / 31) * 60;
        QVERIFY2(std::abs(*wpm - expected) < 1e-6, qPrintable(QStringLiteral("%1 against %2").arg(*wpm).arg(expected)));
    }

    // Elapsed: the scrolling time since the script was loaded or sent to the top.
    void elapsedCountsOnlyWhileTheTextMoves()
    {
        ProgramFixture fx;
        fakeNow = 0;
        prompt::PromptTiming::setClockForTesting([] { return fakeNow; });
        showPromptWith(paragraphs(200));
        frmPrompt& p = thePrompt();
        prompt::PromptTiming& timing = prompt::PromptTiming::instance();
        p.cmdTop_Click();
        QCOMPARE(timing.elapsedSeconds(), 0.0);
        const auto advance = [](double seconds) { fakeNow += qint64(seconds * 1e9); };

        advance(5); // stopped: nothing counts
        QCOMPARE(timing.elapsedSeconds(), 0.0);
        p.Slider().setValue(10);
        p.cmdScroll_Click();
        advance(2.5);
        QCOMPARE(timing.elapsedSeconds(), 2.5);
        p.Slider().setValue(0); // standing: the text does not move
        advance(4);
        QCOMPARE(timing.elapsedSeconds(), 2.5);
        p.Slider().setValue(-3);
        advance(1);
        QCOMPARE(timing.elapsedSeconds(), 3.5);
        p.cmdScroll_Click(); // stop
        advance(10);
        QCOMPARE(timing.elapsedSeconds(), 3.5);
        p.Slider().setValue(30);
        p.cmdScroll_Click();
        advance(1.5);
        QCOMPARE(timing.elapsedSeconds(), 5.0);
        // The end test stops the run: the clock holds.
        p.RichTextBox1().setScrollPos(QPoint(0, 1 << 30));
        p.ScrollPoint.y = p.RichTextBox1().scrollPos().y();
        p.Timer_Timer();
        QVERIFY(!p.Timer().Enabled());
        advance(3);
        QCOMPARE(timing.elapsedSeconds(), 5.0);

        // Top starts the reading over, stopped or running.
        p.cmdTop_Click();
        QCOMPARE(timing.elapsedSeconds(), 0.0);
        p.cmdScroll_Click();
        advance(2);
        Module1::SetToolbarHidden(true); // a hidden toolbar keeps the run going through Top
        p.cmdTop_Click();
        QVERIFY(p.Timer().Enabled());
        advance(1);
        QCOMPARE(timing.elapsedSeconds(), 1.0);
        p.cmdScroll_Click();

        // A script loaded anew starts over too.
        advance(1);
        p.cmdScroll_Click();
        advance(1);
        p.cmdScroll_Click();
        QVERIFY(timing.elapsedSeconds() > 0);
        p.RichTextBox1().setTextRTF(QStringLiteral("{\\rtf1 A new script\\par}"));
        QCOMPARE(timing.elapsedSeconds(), 0.0);
        prompt::PromptTiming::setClockForTesting({});
    }

    // Those who steer the prompt from elsewhere read the same figures: seconds, words per minute,
    // null where there are none.
    void theSnapshotCarriesTheReadingTime()
    {
        ProgramFixture fx;
        fakeNow = 0;
        prompt::PromptTiming::setClockForTesting([] { return fakeNow; });
        showPromptWith(paragraphs(200));
        frmPrompt& p = thePrompt();
        p.cmdTop_Click();
        p.Slider().setValue(0);
        QJsonObject state = prompt::promptSnapshot(&p);
        QVERIFY(state.value(QStringLiteral("left")).isNull());
        QVERIFY(state.value(QStringLiteral("wpm")).isNull());
        QCOMPARE(state.value(QStringLiteral("elapsed")).toDouble(-1), 0.0);

        p.Slider().setValue(41); // 10 ms a pixel
        p.cmdScroll_Click();
        fakeNow += 2'500'000'000;
        state = prompt::promptSnapshot(&p);
        const platform::ScrollBarInfo info = p.RichTextBox1().verticalScrollInfo();
        QCOMPARE(state.value(QStringLiteral("elapsed")).toDouble(-1), 2.5);
        QCOMPARE(state.value(QStringLiteral("left")).toDouble(-1), (info.nMax - info.nPage + 1) / 100.0);
        QVERIFY(state.value(QStringLiteral("wpm")).toDouble(-1) > 0);
        p.cmdScroll_Click();
        prompt::PromptTiming::setClockForTesting({});
    }
};

QTEST_MAIN(tst_Timing)
#include "tst_timing.moc"
