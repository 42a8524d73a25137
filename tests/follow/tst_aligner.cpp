// Where the aligner places the reader for what the recogniser heard.
#include "follow/Aligner.h"

#include <QTest>

using namespace follow;

namespace {

// A short news script whose verse-like chorus stands twice, at paragraphs 3 and 5.
const QStringList paragraphs = {
    QStringLiteral("good evening and welcome to the harbour city news"),
    QStringLiteral("tonight the mayor announced a new plan for the old railway station"),
    QStringLiteral("the station will become a public market with room for two hundred traders"),
    QStringLiteral("we sing together we sing forever under the silver moon"),
    QStringLiteral("the river carried boats of timber down to the sea"),
    QStringLiteral("we sing together we sing forever under the silver moon"),
    QStringLiteral("the engineers expect the work to finish next spring"),
    QStringLiteral("and that is all from us tonight thank you for watching"),
};

const SpokenScript& script()
{
    static const SpokenScript s = spokenScript(paragraphs.join(QLatin1Char('\n')));
    return s;
}

// The index of a paragraph's word-th word (a word past its end is the next paragraph's first).
int wordIndex(int paragraph, int word)
{
    for (int i = 0; i < int(script().words.size()); ++i)
        if (script().words[i].paragraph == paragraph)
            return i + word;
    return -1;
}

QStringList words(const QString& text) { return text.split(QLatin1Char(' '), Qt::SkipEmptyParts); }

// The reader says the words one by one; the aligner sees the newest few each time, as it does
// when the recogniser's hypothesis grows.
struct Reading {
    Aligner aligner{script()};
    QStringList heard;
    void say(const QStringList& spoken)
    {
        for (const QString& w : spoken) {
            heard << w;
            aligner.update(heard.mid(std::max<qsizetype>(0, heard.size() - Aligner::recentWords)), int(heard.size()));
        }
    }
};

} // namespace

class tst_Aligner : public QObject {
    Q_OBJECT
private slots:
    void placesTheReader_data();
    void placesTheReader();
    void pauseHoldsStill();
    void lostAfterLongAdLib();
    void skipNeedsASecondHit();
    void pauseBeforeALinesLastWordMovesOn();
};

void tst_Aligner::placesTheReader_data()
{
    QTest::addColumn<int>("startParagraph");
    QTest::addColumn<QString>("spoken");
    QTest::addColumn<int>("expectedParagraph");
    QTest::addColumn<int>("expectedWord");

    QTest::newRow("reading on") << 0 << paragraphs[0] + ' ' + paragraphs[1] << 2 << 0;
    QTest::newRow("ad-lib after a line holds the place")
        << 1 << paragraphs[1] + QStringLiteral(" so let me tell you something funny about my dog yesterday") << 2 << 0;
    QTest::newRow("ad-lib mid line holds the place")
        << 1 << QStringLiteral("tonight the mayor announced well you know what he is like honestly") << 1 << 4;
    QTest::newRow("a missed and a misheard word") << 1 << QStringLiteral("tonight the mayor a new plan four the old railway station")
                                                  << 2 << 0;
    QTest::newRow("skip forward three lines") << 1 << paragraphs[1] + ' ' + paragraphs[4] + QStringLiteral(" we sing together")
                                              << 5 << 3;
    QTest::newRow("skip forward past the window")
        << 0 << QStringLiteral("the engineers expect the work to finish next spring and that is") << 7 << 3;
    QTest::newRow("skip to a line standing once re-locks on its first words")
        << 0 << QStringLiteral("good evening the river carried") << 4 << 3;
    QTest::newRow("skip to a line re-locks although the last line still matches")
        << 1 << paragraphs[1] + QStringLiteral(" the engineers expect") << 6 << 3;
    QTest::newRow("skip into a chorus waits for words that tell its copies apart")
        << 0 << QStringLiteral("good evening we sing together") << 0 << 2;
    QTest::newRow("skip into the second chorus ends on the line after it")
        << 0 << QStringLiteral("good evening we sing together we sing forever under the silver moon the engineers expect") << 6 << 3;
    QTest::newRow("a line's first words far behind need a second hit")
        << 6 << QStringLiteral("the engineers good evening and") << 6 << 2;
    QTest::newRow("ad-lib sharing words with the middle of a far line holds the place")
        << 1 << QStringLiteral("tonight the mayor announced and we want the work to finish soon") << 1 << 4;
    QTest::newRow("sentence read again") << 2
                                         << QStringLiteral("the station will become a public market with room the station "
                                                           "will become a public")
                                         << 2 << 6;
    QTest::newRow("chorus after the river is the second one")
        << 4 << paragraphs[4] + QStringLiteral(" we sing together we sing forever") << 5 << 6;
    QTest::newRow("chorus after the market is the first one")
        << 2 << paragraphs[2] + QStringLiteral(" we sing together we sing forever") << 3 << 6;
    QTest::newRow("function words alone do not move it") << 6 << QStringLiteral("and the of to the a") << 6 << 0;
    QTest::newRow("one stray content word far ahead does not move it") << 0 << QStringLiteral("watching") << 0 << 0;
    QTest::newRow("other reading of a number") << 2 << QStringLiteral("with room for two hundred traders") << 3 << 0;
}

void tst_Aligner::placesTheReader()
{
    QFETCH(int, startParagraph);
    QFETCH(QString, spoken);
    QFETCH(int, expectedParagraph);
    QFETCH(int, expectedWord);
    Reading reading;
    reading.aligner.setPosition(wordIndex(startParagraph, 0));
    reading.say(words(spoken));
    QCOMPARE(reading.aligner.position(), wordIndex(expectedParagraph, expectedWord));
}

void tst_Aligner::pauseHoldsStill()
{
    Reading reading;
    reading.say(words(paragraphs[0] + QStringLiteral(" tonight the mayor")));
    const int before = reading.aligner.position();
    QCOMPARE(before, wordIndex(1, 3));
    // Silence: the recogniser hands on the same words chunk after chunk.
    for (int chunk = 0; chunk < 60; ++chunk)
        QVERIFY(!reading.aligner.update(reading.heard.mid(reading.heard.size() - Aligner::recentWords), int(reading.heard.size())));
    QCOMPARE(reading.aligner.position(), before);
    QVERIFY(!reading.aligner.lost());
}

void tst_Aligner::lostAfterLongAdLib()
{
    Reading reading;
    reading.say(words(paragraphs[0]));
    reading.say(words(QStringLiteral("now a story my grandmother told me once about a cat who lived on a boat")));
    QVERIFY(reading.aligner.lost());
    QCOMPARE(reading.aligner.position(), wordIndex(1, 0));
    reading.say(words(QStringLiteral("tonight the mayor announced")));
    QVERIFY(!reading.aligner.lost());
    QCOMPARE(reading.aligner.position(), wordIndex(1, 4));
}

void tst_Aligner::skipNeedsASecondHit()
{
    Aligner aligner(script());
    // Six words of the last line, heard at once: a strong hit far away, but only one.
    const QStringList far = words(QStringLiteral("from us tonight thank you for"));
    aligner.update(far, 6);
    QCOMPARE(aligner.position(), 0);
    // A word more that matches nothing further is no second hit.
    aligner.update(far + QStringList{QStringLiteral("um")}, 7);
    QCOMPARE(aligner.position(), 0);
    // The next word of the script agrees with the first hit: the reader is there.
    aligner.update(far + QStringList{QStringLiteral("watching")}, 8);
    QCOMPARE(aligner.position(), aligner.wordCount());
}

void tst_Aligner::pauseBeforeALinesLastWordMovesOn()
{
    Reading reading;
    // "... the harbour city" heard, "news" lost, then a pause: the next line is due.
    reading.say(words(QStringLiteral("good evening and welcome to the harbour city")));
    QCOMPARE(reading.aligner.position(), wordIndex(0, 8));
    QVERIFY(reading.aligner.utteranceEnded());
    QCOMPARE(reading.aligner.position(), wordIndex(1, 0));
    // Mid line, a pause leaves the place alone: more of the line is still to come.
    reading.say(words(QStringLiteral("tonight the mayor announced")));
    QVERIFY(!reading.aligner.utteranceEnded());
    QCOMPARE(reading.aligner.position(), wordIndex(1, 4));
}

QTEST_GUILESS_MAIN(tst_Aligner)
#include "tst_aligner.moc"
