// The script's trigram model: well-formed, and every context's probabilities add up to one.
#include "follow/LanguageModel.h"

#include <QHash>
#include <QTest>
#include <cmath>

using namespace follow;

namespace {

// Reads the text of trigramModel back and works out probabilities from it. parse fills an Arpa
// with the header's counts, the base-10 logs of the entries and the vocabulary; probability then
// answers from those maps, backing off to shorter contexts. The tests build the model anew from
// the same three sentences, compare its header with its entries, add up what may follow a context,
// and ask that the script's own next word stands out.
struct Arpa {
    QHash<QString, int> counts;
    QHash<QString, double> logProbability; // "w", "u w", "u v w"
    QHash<QString, double> logBackoff;
    QStringList vocabulary;

    // Takes the longest entry there is, else drops the context's first word and multiplies by the
    // context's backoff weight. For "mayor" after "noon the", a pair the script lacks, the weight
    // defaults to 10^0 = 1, which leaves the probability of "mayor" after "the".
    double probability(const QStringList& context, const QString& w) const
    {
        const QString key = (context + QStringList{w}).join(QLatin1Char(' '));
        if (logProbability.contains(key))
            return std::pow(10.0, logProbability[key]);
        if (context.isEmpty())
            return 0;
        const double backoff = std::pow(10.0, logBackoff.value(context.join(QLatin1Char(' ')), 0.0));
        return backoff * probability(context.mid(1), w);
    }
};

Arpa parse(const QByteArray& text)
{
    Arpa arpa;
    int order = 0;
    for (const QByteArray& raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1String("ngram "))) {
            const QStringList parts = line.mid(6).split(QLatin1Char('='));
            arpa.counts[parts[0]] = parts[1].toInt();
        } else if (line.startsWith(QLatin1Char('\\'))) {
            order = line.startsWith(QLatin1String("\\1-"))   ? 1
                    : line.startsWith(QLatin1String("\\2-")) ? 2
                    : line.startsWith(QLatin1String("\\3-")) ? 3
                                                             : 0;
        } else if (order > 0) {
            const QStringList f = line.split(QLatin1Char(' '));
            const QString key = f.mid(1, order).join(QLatin1Char(' '));
            arpa.logProbability[key] = f[0].toDouble();
            // A pair with a backoff has 2 + 2 = 4 fields: log, two words, backoff. Without the
            // last field nothing is stored, and the weight reads as 1.
            if (f.size() == order + 2)
                arpa.logBackoff[key] = f.last().toDouble();
            if (order == 1)
                arpa.vocabulary << key;
        }
    }
    return arpa;
}

} // namespace

class tst_LanguageModel : public QObject {
    Q_OBJECT
private slots:
    void countsMatchEntries();
    void contextsSumToOne_data();
    void contextsSumToOne();
    void scriptOrderIsLikely();
};

static const QList<QStringList> sentences = {
    QStringLiteral("the mayor opened the station").split(' '),
    QStringLiteral("the station opened at noon").split(' '),
    QStringLiteral("we sing we sing forever").split(' '),
};

void tst_LanguageModel::countsMatchEntries()
{
    const QByteArray text = trigramModel(sentences);
    QVERIFY(text.startsWith("\\data\\\n"));
    QVERIFY(text.endsWith("\\end\\\n"));
    const Arpa arpa = parse(text);
    QCOMPARE(arpa.counts.value(QStringLiteral("1")), 11); // 9 words, <s>, </s>
    int bigrams = 0, trigrams = 0;
    // A key has one space fewer than words: one space is a pair, two a triple.
    for (auto it = arpa.logProbability.constBegin(); it != arpa.logProbability.constEnd(); ++it) {
        const auto n = it.key().count(QLatin1Char(' '));
        bigrams += n == 1;
        trigrams += n == 2;
    }
    QCOMPARE(arpa.counts.value(QStringLiteral("2")), bigrams);
    QCOMPARE(arpa.counts.value(QStringLiteral("3")), trigrams);
    // Six pairs in the first sentence, four new ones in the second, five in the third, <s> and
    // </s> counted as words.
    QCOMPARE(bigrams, 15);
}

void tst_LanguageModel::contextsSumToOne_data()
{
    QTest::addColumn<QString>("context");
    QTest::newRow("no context") << "";
    QTest::newRow("seen word") << "the";
    QTest::newRow("sentence start") << "<s>";
    QTest::newRow("seen pair") << "we sing";
    QTest::newRow("pair seen twice with two continuations") << "the station";
    QTest::newRow("unseen pair backs off") << "noon the";
}

void tst_LanguageModel::contextsSumToOne()
{
    QFETCH(QString, context);
    const Arpa arpa = parse(trigramModel(sentences));
    // Splitting an empty string would give one empty word, not an empty context.
    const QStringList c = context.isEmpty() ? QStringList{} : context.split(QLatin1Char(' '));
    double total = 0;
    // <s> only opens a sentence and is not a possible next word, so it is left out of the sum;
    // </s> is one and stays in.
    for (const QString& w : arpa.vocabulary)
        if (w != QLatin1String("<s>"))
            total += arpa.probability(c, w);
    QVERIFY2(std::abs(total - 1.0) < 1e-4, qPrintable(QString::number(total, 'f', 6)));
}

void tst_LanguageModel::scriptOrderIsLikely()
{
    const Arpa arpa = parse(trigramModel(sentences));
    // After each pair of the script the word the script says next is the likeliest of all.
    const QList<QPair<QStringList, QString>> continuations = {
        {{"the", "mayor"}, "opened"}, {{"station", "opened"}, "at"}, {{"sing", "we"}, "sing"}};
    for (const auto& [context, next] : continuations) {
        // "opened the" is in the script too, so after "station opened" the word "the" gets some
        // weight by backing off; it must stay below half that of "at".
        for (const QString& w : arpa.vocabulary)
            if (w != next && w != QLatin1String("<s>"))
                QVERIFY2(arpa.probability(context, next) > 2 * arpa.probability(context, w),
                         qPrintable(context.join(' ') + " -> " + w));
    }
}

QTEST_GUILESS_MAIN(tst_LanguageModel)
#include "tst_languagemodel.moc"
