// The words a reader says for what the script writes.
#include "follow/SpokenText.h"

#include <QTest>

using namespace follow;

// Tests how written text becomes the words a reader says. spokenScript gives the usual reading,
// with each word's paragraph and position in the text, and the sentences for the language model;
// readingsOf gives the readings of one token, the usual one first. The table tests pair a written
// form with the words expected, and the last two check what the follower relies on beyond the
// words: where they stand in the text, and that other readings reach both the model and the
// matching.
class tst_SpokenText : public QObject {
    Q_OBJECT
private slots:
    void usualReading_data();
    void usualReading();
    void otherReadings_data();
    void otherReadings();
    void wordsKeepTheirPlace();
    void otherReadingsTeachTheModel();
};

namespace {
// Goes through the whole script rather than one token, so rows whose reading depends on a
// neighbour, such as "$40 million" or "12 %", are tested as well.
QString said(const QString& text)
{
    QStringList words;
    for (const SpokenWord& w : spokenScript(text).words)
        words << w.text;
    return words.join(QLatin1Char(' '));
}
} // namespace

void tst_SpokenText::usualReading_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("plain words, punctuation gone") << "Hello, World! (Really.)"
                                                   << "hello world really";
    QTest::newRow("year, new century") << "In 2019 we grew"
                                       << "in twenty nineteen we grew";
    QTest::newRow("year, last century") << "since 1999"
                                        << "since nineteen ninety nine";
    // Not split into pairs like 2019: the usual reading is the full number, and "twenty oh five"
    // is found among the other readings below.
    QTest::newRow("year, first decade") << "in 2005"
                                        << "in two thousand five";
    QTest::newRow("year, round hundred") << "1900"
                                         << "nineteen hundred";
    QTest::newRow("year 2000") << "2000"
                               << "two thousand";
    QTest::newRow("decade") << "the 1990s"
                            << "the nineteen nineties";
    QTest::newRow("thousands with comma") << "1,200 people"
                                          << "one thousand two hundred people";
    QTest::newRow("large number") << "3,000,017"
                                  << "three million seventeen";
    // A leading zero means a code, not an amount: 007 is not "seven".
    QTest::newRow("leading zero, digit by digit") << "agent 007"
                                                  << "agent zero zero seven";
    // The currency is said after the scale, so "dollars" has to wait for the next token: not
    // "forty dollars million".
    QTest::newRow("money with scale") << "$40 million"
                                      << "forty million dollars";
    QTest::newRow("money with cents") << "$3.50"
                                      << "three dollars fifty";
    // The same digits without the sign are read as a year, "twenty nineteen".
    QTest::newRow("money, round") << "$2019"
                                  << "two thousand nineteen dollars";
    QTest::newRow("pounds") << "\u00A312"
                            << "twelve pounds";
    QTest::newRow("percent") << "3.5%"
                             << "three point five percent";
    // The sign is a token of its own here and still has to be said, unlike a dash between spaces.
    QTest::newRow("percent apart") << "12 %"
                                   << "twelve percent";
    QTest::newRow("decimal") << "0.25"
                             << "zero point two five";
    QTest::newRow("ordinals") << "the 21st and 2nd and 3rd and 100th"
                              << "the twenty first and second and third and one hundredth";
    QTest::newRow("ordinal in -ieth") << "40th"
                                      << "fortieth";
    QTest::newRow("time") << "at 3:30"
                          << "at three thirty";
    QTest::newRow("time, minutes below ten") << "7:05"
                                             << "seven oh five";
    QTest::newRow("time on the hour") << "10:00"
                                      << "ten o'clock";
    QTest::newRow("title abbreviations") << "Dr. Smith and Mrs. Jones"
                                         << "doctor smith and missus jones";
    // The full stops belong to the abbreviation; split at them, this would be the letters "e g".
    QTest::newRow("latin abbreviation") << "e.g. apples"
                                        << "for example apples";
    QTest::newRow("initials") << "the U.S. team"
                              << "the u s team";
    QTest::newRow("letters without vowels") << "the FBI said"
                                            << "the f b i said";
    QTest::newRow("acronym said as a word") << "NASA said"
                                            << "nasa said";
    QTest::newRow("ampersand") << "rock & roll"
                               << "rock and roll";
    // The scale's letter is swallowed with the degree sign and must not turn up as a word "f".
    QTest::newRow("degrees") << "72\u00B0F today"
                             << "seventy two degrees today";
    QTest::newRow("hyphen and digits") << "COVID-19 and well-known"
                                       << "covid nineteen and well known";
    QTest::newRow("letters then digits") << "10km"
                                         << "ten kilometers";
    // The curly apostrophe becomes the plain one, so the word has one spelling however it was
    // typed.
    QTest::newRow("typographic apostrophe") << "don\u2019t"
                                            << "don't";
    QTest::newRow("dash alone says nothing") << "yes \u2014 no"
                                             << "yes no";
}

void tst_SpokenText::usualReading()
{
    QFETCH(QString, written);
    QFETCH(QString, spoken);
    QCOMPARE(said(written), spoken);
}

void tst_SpokenText::otherReadings_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("other");
    QTest::newRow("year as a number") << "2019"
                                      << "two thousand nineteen";
    QTest::newRow("early year split") << "2005"
                                      << "twenty oh five";
    QTest::newRow("year as a number, last century") << "1999"
                                                    << "one thousand nine hundred ninety nine";
    // The same token fills two rows, so it needs at least three readings: the usual "three dollars
    // fifty" and these two.
    QTest::newRow("cents said apart") << "$3.50"
                                      << "three dollars and fifty cents";
    QTest::newRow("cents, short") << "$3.50"
                                  << "three fifty";
    QTest::newRow("hour alone") << "10:00"
                                << "ten";
}

void tst_SpokenText::otherReadings()
{
    QFETCH(QString, token);
    QFETCH(QString, other);
    QStringList readings;
    for (const QStringList& r : readingsOf(token))
        readings << r.join(QLatin1Char(' '));
    QVERIFY2(readings.size() > 1, qPrintable(readings.join(QLatin1String(" | "))));
    // The first reading is the usual one and is skipped, so a row fails if its other reading has
    // merely become the usual one.
    QVERIFY2(readings.mid(1).contains(other), qPrintable(readings.join(QLatin1String(" | "))));
}

void tst_SpokenText::wordsKeepTheirPlace()
{
    // The blank line counts as paragraph 1 though it holds no word, and U+2029 parts paragraphs as
    // a line break does, so the four are numbered 0 to 3.
    const QString text = QStringLiteral("The end.\n\nCall 555 now\u2029$40 million");
    const SpokenScript script = spokenScript(text);
    QCOMPARE(script.paragraphCount, 4);
    QStringList where;
    for (const SpokenWord& w : script.words)
        where << QStringLiteral("%1@%2:%3").arg(w.text).arg(w.paragraph).arg(text.mid(w.position, 3));
    // Words made from one written form share its start: 555 gives four words at one position.
    // "million" and "dollars" point at "$40" too, as the amount is read as one.
    QCOMPARE(where, QStringList({"the@0:The", "end@0:end", "call@2:Cal", "five@2:555", "hundred@2:555", "fifty@2:555",
                                 "five@2:555", "now@2:now", "forty@3:$40", "million@3:$40", "dollars@3:$40"}));
    // The words that carry meaning weigh more when the place is sought.
    QVERIFY(!script.words[0].content);
    QVERIFY(script.words[1].content);
}

void tst_SpokenText::otherReadingsTeachTheModel()
{
    const SpokenScript script = spokenScript(QStringLiteral("Founded in 2009 here"));
    // One sentence for each reading of the year, with the words around it repeated, so the model
    // learns both ways through the line.
    QCOMPARE(script.sentences.size(), 2);
    QCOMPARE(script.sentences[0].join(QLatin1Char(' ')), QStringLiteral("founded in two thousand nine here"));
    QCOMPARE(script.sentences[1].join(QLatin1Char(' ')), QStringLiteral("founded in twenty oh nine here"));
    // Either reading matches the written year.
    QVERIFY(script.words[2].alsoSaid.contains(QStringLiteral("twenty")));
    QVERIFY(script.words[2].alsoSaid.contains(QStringLiteral("oh")));
}

QTEST_GUILESS_MAIN(tst_SpokenText)
#include "tst_spokentext.moc"
