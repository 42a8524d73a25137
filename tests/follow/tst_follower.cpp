// The whole follower on a synthetic reading: the recogniser with the script's own model and the
// aligner find the reader line by line.
#include "SynthesisedSpeech.h"
#include "follow/Follower.h"

#include <QTest>

using namespace follow;

// Speech synthesised from a four-line script goes through a Follower in short chunks, and each
// change of paragraph is recorded to check the path taken. The other test needs no speech: it
// checks that create() yields nothing and fills in the error when it cannot build a follower.
class tst_Follower : public QObject {
    Q_OBJECT
private slots:
    void followsASyntheticReading();
    void explainsAMissingModel();
};

void tst_Follower::followsASyntheticReading()
{
    if (!canSynthesise())
        QSKIP("espeak-ng is not installed");
    const QStringList lines = {
        QStringLiteral("Good evening, and welcome to the harbour city news."),
        QStringLiteral("Tonight the mayor announced a plan worth $40 million for the old railway station."),
        QStringLiteral("Doctor Okonkwo said the market will open in 2027 with room for 200 traders."),
        QStringLiteral("That is all from us tonight. Thank you for watching."),
    };
    QString error;
    auto samples = synthesisedSpeech(lines.join(QLatin1Char(' ')), &error);
    QVERIFY2(samples, qPrintable(error));
    samples->resize(samples->size() + sampleRate, 0); // a second of silence ends the utterance

    // The script has one line per paragraph, numbered 0 to 3, while the speech runs the same lines
    // together with spaces.
    auto follower = Follower::create(lines.join(QLatin1Char('\n')), ModelFiles::installed(), &error);
    // Skips only when model files are missing; with all of them present, a failed create() fails
    // the test below.
    if (!follower && !ModelFiles::installed().missing().isEmpty())
        QSKIP("the speech model is not installed");
    QVERIFY2(follower, qPrintable(error));
    QVERIFY(follower->generatedWords().contains(QStringLiteral("okonkwo")));

    const std::size_t chunk = sampleRate / 10;
    // Only changes are added, so a jump back would show as 0, 1, 0 and fail the comparison.
    QList<int> paragraphs{0};
    for (std::size_t at = 0; at < samples->size(); at += chunk) {
        // The last chunk may be shorter; min() keeps the read inside the samples.
        follower->feed(samples->data() + at, std::min(chunk, samples->size() - at));
        if (follower->place().paragraph != paragraphs.last())
            paragraphs << follower->place().paragraph;
    }
    // Line by line to the end, never back.
    QCOMPARE(paragraphs, QList<int>({0, 1, 2, 3}));
    // The place may end up to two words short of the script's word count.
    QVERIFY(follower->place().word >= int(follower->script().words.size()) - 2);
    QVERIFY(!follower->lost());
}

void tst_Follower::explainsAMissingModel()
{
    QString error;
    const ModelFiles nowhere{QStringLiteral("/nonexistent/model"), QStringLiteral("/nonexistent/dict")};
    QVERIFY(!Follower::create(QStringLiteral("some words"), nowhere, &error));
    QVERIFY(error.contains(QStringLiteral("not installed")));
    // Punctuation and spaces alone hold no word to follow. Any error text will do, so this passes
    // with or without the model installed.
    QVERIFY(!Follower::create(QStringLiteral(" ,. "), ModelFiles::installed(), &error));
    QVERIFY(!error.isEmpty());
}

QTEST_GUILESS_MAIN(tst_Follower)
#include "tst_follower.moc"
