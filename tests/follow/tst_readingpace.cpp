// Where the reader is likely to be while the recogniser lags: carried on through the line at the
// reader's pace by the recogniser's lag, a short lead and what was said since, never past the
// next line's start, never while the voice is silent, never back.
#include "follow/ReadingPace.h"

#include <QTest>

using namespace follow;

namespace {

// Three lines of eight words.
const SpokenScript& script()
{
    static const SpokenScript s = spokenScript(QStringLiteral("one two three four five six seven eight\n"
                                                              "alpha bravo charlie delta echo foxtrot golf hotel\n"
                                                              "red orange yellow green blue indigo violet white"));
    return s;
}

} // namespace

class tst_ReadingPace : public QObject {
    Q_OBJECT
private slots:
    void carriesThePlaceOn_data();
    void carriesThePlaceOn();
    void paceFollowsTheReading();
};

void tst_ReadingPace::carriesThePlaceOn_data()
{
    // Chunks of a tenth of a second, each "aligner position" with a suffix: "s" voice heard, "-"
    // silence, "l" voice heard but the place lost; "@1.2" the recogniser's newest word ended 1.2
    // seconds before (none: it is still going on); "x4" repeats a chunk four times.
    QTest::addColumn<QString>("chunks");
    QTest::addColumn<int>("expected");
    // At the typical pace of two and a half words a second, a word that ended 1.2 seconds before
    // the aligner moved on it, with the lead of 0.6 seconds, is four words behind the reader.
    QTest::newRow("the measured lag and the lead ahead of the aligner") << "1s 2s 3s@1.2" << 7;
    QTest::newRow("no lag: the lead alone") << "1s 2s 3s" << 4;
    QTest::newRow("the lag as the aligner moves, not as the hypothesis changes without it") << "1s 2s 3s 3s@1.2" << 4;
    QTest::newRow("a lag beyond a second and a half is a stuck hypothesis") << "9s@4" << 14;
    QTest::newRow("carried on through the line while the voice goes on") << "3s 3sx4" << 5;
    QTest::newRow("never past the start of the next line") << "3s 3sx40" << 8;
    QTest::newRow("never more than a few words beyond the aligner") << "9s 9sx40" << 9 + ReadingPace::mostAhead;
    QTest::newRow("only the lag and the lead while the voice is silent") << "3s@1.2 3-x30" << 7;
    QTest::newRow("not from a line the reader has not begun") << "8s 8sx30" << 8;
    QTest::newRow("not while lost") << "3l@1.2 3lx30" << 3;
    QTest::newRow("lost, it holds where it is") << "3s@1.2 3lx30" << 7;
    QTest::newRow("never back when the aligner catches up") << "3s 3sx20 4s" << 8;
    QTest::newRow("back when the aligner goes back") << "3s 3sx12 1s@1.2" << 5;
    QTest::newRow("a jump to a line's start is shown as it is") << "3s 3sx12 16s" << 16;
}

void tst_ReadingPace::carriesThePlaceOn()
{
    QFETCH(QString, chunks);
    QFETCH(int, expected);
    ReadingPace pace(script());
    int shown = 0;
    for (const QString& chunk : chunks.split(QLatin1Char(' '))) {
        const QStringList repeat = chunk.split(QLatin1Char('x'));
        const QStringList withLag = repeat[0].split(QLatin1Char('@'));
        const QString step = withLag[0];
        const double lag = withLag.value(1, QStringLiteral("0")).toDouble();
        const int position = step.left(step.size() - 1).toInt();
        const QChar kind = step.back();
        for (int i = 0; i < repeat.value(1, QStringLiteral("1")).toInt(); ++i)
            shown = pace.advance(position, 0.1, kind != QLatin1Char('-'), kind == QLatin1Char('l'), lag);
    }
    QCOMPARE(shown, expected);
}

void tst_ReadingPace::paceFollowsTheReading()
{
    ReadingPace pace(script());
    QCOMPARE(pace.wordsPerSecond(), 2.5); // nothing heard yet: a typical pace
    // A slow reader: a word every half second for eight seconds.
    for (int word = 1; word <= 16; ++word)
        for (int chunk = 0; chunk < 5; ++chunk)
            pace.advance(word, 0.1, true, false, 0);
    QVERIFY2(std::abs(pace.wordsPerSecond() - 2.0) < 0.15, qPrintable(QString::number(pace.wordsPerSecond())));
    // A skip says nothing of the pace: it is measured anew after it.
    pace.advance(24, 0.1, true, false, 0);
    QCOMPARE(pace.wordsPerSecond(), 2.5);
}

QTEST_GUILESS_MAIN(tst_ReadingPace)
#include "tst_readingpace.moc"
