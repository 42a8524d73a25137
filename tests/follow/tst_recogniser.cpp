// The recogniser's own word times: how long ago each word of the hypothesis ended, in the time of
// the sound fed to it.
#include "SynthesisedSpeech.h"
#include "follow/LanguageModel.h"
#include "follow/Pronunciations.h"
#include "follow/Recogniser.h"
#include "follow/SpokenText.h"

#include <QSet>
#include <QTest>
#include <algorithm>

using namespace follow;

class tst_Recogniser : public QObject {
    Q_OBJECT
private slots:
    void tellsHowLongAgoEachWordEnded();
};

void tst_Recogniser::tellsHowLongAgoEachWordEnded()
{
    if (!canSynthesise())
        QSKIP("espeak-ng is not installed");
    if (!ModelFiles::installed().missing().isEmpty())
        QSKIP("the speech model is not installed");
    const QString text = QStringLiteral("good evening and welcome to the harbour city news tonight the mayor announced a plan");
    QString error;
    auto samples = synthesisedSpeech(text, &error);
    QVERIFY2(samples, qPrintable(error));
    // A second of silence before, so the utterance starts with the voice, and one after to end it.
    samples->insert(samples->begin(), std::size_t(sampleRate), 0);
    samples->resize(samples->size() + sampleRate, 0);

    const SpokenScript script = spokenScript(text);
    QSet<QString> vocabulary;
    for (const SpokenWord& w : script.words)
        vocabulary.insert(w.text);
    const Pronunciations pronunciations = pronunciationsFor(vocabulary, ModelFiles::installed().dictionary);
    auto recogniser =
        Recogniser::create(ModelFiles::installed(), trigramModel(script.sentences), dictionaryText(pronunciations), &error);
    QVERIFY2(recogniser, qPrintable(error));

    const std::size_t chunk = sampleRate / 10;
    double spoken = 0;    // seconds fed since the voice was first heard
    QList<double> growth; // how much older the first word got from one chunk to the next
    QStringList before;
    std::vector<double> agesBefore;
    QStringList finished;
    for (std::size_t at = 0; at < samples->size(); at += chunk) {
        const Recogniser::Heard heard = recogniser->feed(samples->data() + at, std::min(chunk, samples->size() - at));
        if (heard.inSpeech)
            spoken += 0.1;
        finished += heard.finished;
        QCOMPARE(heard.partialEndedAgo.size(), std::size_t(heard.partial.size()));
        for (std::size_t k = 0; k < heard.partialEndedAgo.size(); ++k) {
            // Never longer ago than the voice began, and the older a word, the longer ago it ended.
            QVERIFY2(heard.partialEndedAgo[k] >= 0 && heard.partialEndedAgo[k] <= spoken + 0.05,
                     qPrintable(QString::number(heard.partialEndedAgo[k])));
            if (k > 0)
                QVERIFY(heard.partialEndedAgo[k - 1] >= heard.partialEndedAgo[k]);
        }
        if (!before.isEmpty() && heard.partial.size() > 1 && before.first() == heard.partial.first())
            growth << heard.partialEndedAgo.front() - agesBefore.front();
        before = heard.partial;
        agesBefore = heard.partialEndedAgo;
    }
    QVERIFY2(finished.size() >= 10, qPrintable(finished.join(QLatin1Char(' '))));
    // A word said and done ages with the sound fed, a tenth of a second each chunk (not with the
    // frames searched, every second one).
    QVERIFY(growth.size() >= 10);
    std::sort(growth.begin(), growth.end());
    QVERIFY2(std::abs(growth[growth.size() / 2] - 0.1) < 0.02, qPrintable(QString::number(growth[growth.size() / 2])));
}

QTEST_GUILESS_MAIN(tst_Recogniser)
#include "tst_recogniser.moc"
