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

// A short speech whose phrase of address (a name with a number) stands near the start and again
// near the end.
const QStringList address = {
    QStringLiteral("good morning and thank you all for coming"),
    QStringLiteral("a special welcome to the members of local four twelve"),
    QStringLiteral("we gathered here to talk about the new contract"),
    QStringLiteral("the hospital wants longer shifts and fewer nurses"),
    QStringLiteral("our answer has always been the same"),
    QStringLiteral("safe staffing saves lives"),
    QStringLiteral("we have written to the board three times this year"),
    QStringLiteral("each time they promised a reply within a month"),
    QStringLiteral("no reply has ever come"),
    QStringLiteral("so today we ask the city council to step in"),
    QStringLiteral("the council meets again on the first of june"),
    QStringLiteral("bring your families and your neighbours"),
    QStringLiteral("thank you to the members of local four twelve"),
    QStringLiteral("see you all on the steps of city hall"),
};

const SpokenScript& script(const QString& name = QStringLiteral("news"))
{
    static const SpokenScript news = spokenScript(paragraphs.join(QLatin1Char('\n')));
    static const SpokenScript speech = spokenScript(address.join(QLatin1Char('\n')));
    return name == QLatin1String("address") ? speech : news;
}

// The index of a paragraph's word-th word (a word past its end is the next paragraph's first).
int wordIndex(int paragraph, int word, const QString& name = QStringLiteral("news"))
{
    const SpokenScript& s = script(name);
    for (int i = 0; i < int(s.words.size()); ++i)
        if (s.words[i].paragraph == paragraph)
            return i + word;
    return -1;
}

QStringList words(const QString& text) { return text.split(QLatin1Char(' '), Qt::SkipEmptyParts); }

// The reader says the words one by one; the aligner sees the newest few each time, as it does
// when the recogniser's hypothesis grows.
struct Reading {
    explicit Reading(const QString& name = QStringLiteral("news")) : aligner(script(name)) {}
    Aligner aligner;
    QStringList heard;
    void say(const QStringList& spoken)
    {
        for (const QString& w : spoken) {
            heard << w;
            aligner.update(heard.mid(std::max<qsizetype>(0, heard.size() - Aligner::heldWords)), int(heard.size()));
        }
    }
};

} // namespace

class tst_Aligner : public QObject {
    Q_OBJECT
private slots:
    void placesTheReader_data();
    void placesTheReader();
    void noisyHypothesesHoldTheLine_data();
    void noisyHypothesesHoldTheLine();
    void pauseHoldsStill();
    void lostAfterLongAdLib();
    void skipNeedsASecondHit();
    void pauseBeforeALinesLastWordMovesOn();
    void countsTheWordsHeardPastThePlace_data();
    void countsTheWordsHeardPastThePlace();
};

void tst_Aligner::placesTheReader_data()
{
    QTest::addColumn<QString>("scriptName");
    QTest::addColumn<int>("startParagraph");
    QTest::addColumn<QString>("spoken");
    QTest::addColumn<int>("expectedParagraph");
    QTest::addColumn<int>("expectedWord");
    const QString news = QStringLiteral("news");

    QTest::newRow("reading on") << news << 0 << paragraphs[0] + ' ' + paragraphs[1] << 2 << 0;
    QTest::newRow("ad-lib after a line holds the place")
        << news << 1 << paragraphs[1] + QStringLiteral(" so let me tell you something funny about my dog yesterday") << 2 << 0;
    QTest::newRow("ad-lib mid line holds the place")
        << news << 1 << QStringLiteral("tonight the mayor announced well you know what he is like honestly") << 1 << 4;
    QTest::newRow("a missed and a misheard word")
        << news << 1 << QStringLiteral("tonight the mayor a new plan four the old railway station") << 2 << 0;
    QTest::newRow("skip forward three lines")
        << news << 1 << paragraphs[1] + ' ' + paragraphs[4] + QStringLiteral(" we sing together") << 5 << 3;
    QTest::newRow("skip forward past the window")
        << news << 0 << QStringLiteral("the engineers expect the work to finish next spring and that is") << 7 << 3;
    QTest::newRow("skip to the start of a line standing once re-locks on its first two words")
        << news << 0 << QStringLiteral("good evening the river carried") << 4 << 3;
    QTest::newRow("skip of two lines re-locks once the new line's words fill the window")
        << news << 1 << paragraphs[1] + QStringLiteral(" the river carried boats of timber down") << 4 << 7;
    QTest::newRow("two words from the middle of a far line are not enough")
        << news << 0 << QStringLiteral("good evening boats of timber") << 0 << 2;
    QTest::newRow("three words from the middle of a far line re-lock")
        << news << 0 << QStringLiteral("good evening boats of timber down to the sea") << 5 << 0;
    QTest::newRow("skip to a line re-locks although the last line still matches")
        << news << 1 << paragraphs[1] + QStringLiteral(" the engineers expect the work") << 6 << 5;
    QTest::newRow("skip into a chorus waits for words that tell its copies apart")
        << news << 0 << QStringLiteral("good evening we sing together") << 0 << 2;
    QTest::newRow("skip into the second chorus ends on the line after it")
        << news << 0 << QStringLiteral("good evening we sing together we sing forever under the silver moon the engineers expect")
        << 6 << 3;
    QTest::newRow("a line's first words far behind need a second hit")
        << news << 6 << QStringLiteral("the engineers good evening and") << 6 << 2;
    QTest::newRow("ad-lib sharing words with the middle of a far line holds the place")
        << news << 1 << QStringLiteral("tonight the mayor announced and we want the work to finish soon") << 1 << 4;
    QTest::newRow("sentence read again") << news << 2
                                         << QStringLiteral("the station will become a public market with room the station "
                                                           "will become a public")
                                         << 2 << 6;
    QTest::newRow("chorus after the river is the second one")
        << news << 4 << paragraphs[4] + QStringLiteral(" we sing together we sing forever") << 5 << 6;
    QTest::newRow("chorus after the market is the first one")
        << news << 2 << paragraphs[2] + QStringLiteral(" we sing together we sing forever") << 3 << 6;
    QTest::newRow("function words alone do not move it") << news << 6 << QStringLiteral("and the of to the a") << 6 << 0;
    QTest::newRow("one stray content word far ahead does not move it") << news << 0 << QStringLiteral("watching") << 0 << 0;
    QTest::newRow("other reading of a number") << news << 2 << paragraphs[2] << 3 << 0;

    // A phrase the script holds twice: the copy by the reader is the one, and a copy far away needs
    // more than a name and a number to pull the prompt there.
    const QString speech = QStringLiteral("address");
    QTest::newRow("repeated phrase near the start") << speech << 1 << address[1] << 2 << 0;
    QTest::newRow("repeated phrase near the end") << speech << 11 << address[11] + ' ' + address[12] << 13 << 0;
    QTest::newRow("repeated phrase far ahead said in an ad-lib holds the place")
        << speech << 4 << address[4] + QStringLiteral(" and hello again to the members of local four twelve") << 5 << 0;
    QTest::newRow("repeated phrase far behind said in an ad-lib holds the place")
        << speech << 10 << address[10] + QStringLiteral(" i see the members of local four twelve") << 11 << 0;
    QTest::newRow("short repeated phrase in an ad-lib mid line holds the place")
        << speech << 6 << QStringLiteral("we have written to the board local four twelve") << 6 << 6;
    QTest::newRow("short repeated phrase in an ad-lib after a line holds the place")
        << speech << 7 << address[7] + QStringLiteral(" local four twelve") << 8 << 0;
    // Skips of three to ten lines re-lock on the third word that tells where.
    QTest::newRow("skip of three lines") << speech << 2
                                         << address[2] + QStringLiteral(" we have written to the board three times") << 6 << 8;
    QTest::newRow("skip of six lines") << speech << 2 << address[2] + QStringLiteral(" so today we ask the city") << 9 << 6;
    QTest::newRow("skip of ten lines") << speech << 0 << address[0] + ' ' + address[11] << 12 << 0;
    QTest::newRow("skip of six lines into the middle of a line on two words waits")
        << speech << 2 << address[2] + QStringLiteral(" city council") << 3 << 0;
    QTest::newRow("numbers alone far ahead do not move it") << speech << 2 << QStringLiteral("four twelve three first") << 2 << 0;
}

void tst_Aligner::placesTheReader()
{
    QFETCH(QString, scriptName);
    QFETCH(int, startParagraph);
    QFETCH(QString, spoken);
    QFETCH(int, expectedParagraph);
    QFETCH(int, expectedWord);
    Reading reading(scriptName);
    reading.aligner.setPosition(wordIndex(startParagraph, 0, scriptName));
    reading.say(words(spoken));
    QCOMPARE(reading.aligner.position(), wordIndex(expectedParagraph, expectedWord, scriptName));
}

void tst_Aligner::noisyHypothesesHoldTheLine_data()
{
    // In noise the recogniser's hypothesis of an utterance changes as it goes, and it makes up
    // words of the script from the noise, most often from its other lines. Each step is the
    // hypothesis as it stands after a chunk of sound (';' between steps).
    QTest::addColumn<int>("startParagraph");
    QTest::addColumn<QString>("hypotheses");
    QTest::addColumn<int>("expectedParagraph");
    QTest::addColumn<int>("expectedWord");
    QTest::newRow("words of a far line made up between true ones")
        << 2 << QStringLiteral("we;we gathered;we gathered city hall;we gathered city hall here to;we gathered here to talk") << 2
        << 5;
    QTest::newRow("a made-up pair from a line further on does not move it")
        << 4 << QStringLiteral("our;our answer;our answer has board three;our answer has reply within") << 4 << 2;
    QTest::newRow("a revised hypothesis moves on when the true words come")
        << 3
        << QStringLiteral(
               "the;the hospital;the hospital was;the hospital wants longer;the hospital wants longer shifts and fewer")
        << 3 << 7;
    QTest::newRow("noise words alone between lines hold the place")
        << 5
        << QStringLiteral("safe staffing saves lives;safe staffing saves lives the;safe staffing saves lives the a of;"
                          "safe staffing saves lives the a of month the")
        << 6 << 0;
}

void tst_Aligner::noisyHypothesesHoldTheLine()
{
    QFETCH(int, startParagraph);
    QFETCH(QString, hypotheses);
    QFETCH(int, expectedParagraph);
    QFETCH(int, expectedWord);
    const QString name = QStringLiteral("address");
    Aligner aligner(script(name));
    aligner.setPosition(wordIndex(startParagraph, 0, name));
    for (const QString& h : hypotheses.split(QLatin1Char(';'))) {
        const QStringList hypothesis = words(h);
        aligner.update(hypothesis.mid(std::max<qsizetype>(0, hypothesis.size() - Aligner::heldWords)), int(hypothesis.size()));
    }
    QCOMPARE(aligner.position(), wordIndex(expectedParagraph, expectedWord, name));
}

void tst_Aligner::pauseHoldsStill()
{
    Reading reading;
    reading.say(words(paragraphs[0] + QStringLiteral(" tonight the mayor")));
    const int before = reading.aligner.position();
    QCOMPARE(before, wordIndex(1, 3));
    // Silence: the recogniser hands on the same words chunk after chunk.
    for (int chunk = 0; chunk < 60; ++chunk)
        QVERIFY(!reading.aligner.update(reading.heard.mid(reading.heard.size() - Aligner::heldWords), int(reading.heard.size())));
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

void tst_Aligner::countsTheWordsHeardPastThePlace_data()
{
    // The reading pace carries the place on by how long ago the word it moved on was said: the
    // newest word, or one before words that matched nothing there.
    QTest::addColumn<QString>("spoken");
    QTest::addColumn<int>("expectedWord");
    QTest::addColumn<int>("expectedPast");
    QTest::newRow("moved on the newest word") << "good evening and welcome" << 4 << 0;
    QTest::newRow("a word after it that the script does not hold there") << "good evening and welcome umbrella" << 4 << 1;
    QTest::newRow("a stray word before, none after") << "good evening umbrella and welcome" << 4 << 0;
}

void tst_Aligner::countsTheWordsHeardPastThePlace()
{
    QFETCH(QString, spoken);
    QFETCH(int, expectedWord);
    QFETCH(int, expectedPast);
    Reading reading;
    reading.say(words(spoken));
    QCOMPARE(reading.aligner.position(), wordIndex(0, expectedWord));
    QCOMPARE(reading.aligner.heardPastPlace(), expectedPast);
}

QTEST_GUILESS_MAIN(tst_Aligner)
#include "tst_aligner.moc"
