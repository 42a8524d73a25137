/*
 * Counts the runs of one, two and three words in the sentences, turns the counts into discounted
 * probabilities and writes them as ARPA text. Words are handled as indices into the vocabulary,
 * with 0 for <s> and 1 for </s>. The orders must be worked out from the shortest up, since each
 * back-off weight is measured against the probabilities of the next shorter order. The maps are
 * sorted by index, so the same sentences give the same text.
 */
#include "follow/LanguageModel.h"

#include <QHash>
#include <array>
#include <cmath>
#include <map>
#include <vector>

namespace follow {

namespace {

// Taken from every seen n-gram's count and given to the shorter context; 0.5 keeps words seen once
// likely while leaving room for the reader to start anywhere.
constexpr double discount = 0.5;

using Bigram = std::array<int, 2>;
using Trigram = std::array<int, 3>;

// ARPA files hold base-10 logarithms; the floor keeps a zero from becoming minus infinity.
QByteArray logText(double probability) { return QByteArray::number(std::log10(std::max(probability, 1e-99)), 'f', 6); }

} // namespace

QByteArray trigramModel(const QList<QStringList>& sentences)
{
    QStringList vocabulary{QStringLiteral("<s>"), QStringLiteral("</s>")};
    QHash<QString, int> ids{{QStringLiteral("<s>"), 0}, {QStringLiteral("</s>"), 1}};
    std::vector<double> unigramCount(2, 0.0);
    std::map<Bigram, double> bigramCount;
    std::map<Trigram, double> trigramCount;
    double tokens = 0;

    for (const QStringList& sentence : sentences) {
        if (sentence.isEmpty())
            continue;
        std::vector<int> s{0};
        for (const QString& w : sentence) {
            auto it = ids.constFind(w);
            if (it == ids.constEnd()) {
                // The size before the append is the new word's index, so vocabulary, ids and
                // unigramCount must grow together.
                it = ids.insert(w, int(vocabulary.size()));
                vocabulary << w;
                unigramCount.push_back(0);
            }
            s.push_back(*it);
        }
        s.push_back(1);
        // Starts at 1, so <s> is counted as a context but never as a word. A first sentence "a b"
        // becomes 0 2 3 1 and gives three unigrams, three bigrams and two trigrams.
        for (std::size_t i = 1; i < s.size(); ++i) {
            unigramCount[s[i]] += 1;
            tokens += 1;
            bigramCount[{s[i - 1], s[i]}] += 1;
            if (i >= 2)
                trigramCount[{s[i - 2], s[i - 1], s[i]}] += 1;
        }
    }

    // Unigrams: add-one over the words that can follow something (<s> never does).
    const double words = double(vocabulary.size() - 1);
    std::vector<double> p1(vocabulary.size(), 0.0);
    // For that one sentence each of the three words gets (1 + 1) / (3 + 3), a third, and they sum
    // to 1.
    for (std::size_t w = 1; w < std::size_t(vocabulary.size()); ++w)
        p1[w] = (unigramCount[w] + 1.0) / (tokens + words);

    // Bigrams and the back-off weight of each one-word context.
    std::map<int, double> contextTotal1;
    for (const auto& [b, c] : bigramCount)
        contextTotal1[b[0]] += c;
    std::map<Bigram, double> p2;
    std::map<int, std::pair<double, double>> seenMass1; // context -> (bigram mass, unigram mass of the same words)
    for (const auto& [b, c] : bigramCount) {
        // A context seen four times, followed by one word three times and another once, gives 2.5
        // / 4 = 0.625 and 0.5 / 4 = 0.125, leaving 0.25 for words not seen there.
        const double p = (c - discount) / contextTotal1[b[0]];
        p2[b] = p;
        seenMass1[b[0]].first += p;
        seenMass1[b[0]].second += p1[b[1]];
    }
    std::vector<double> backoff1(vocabulary.size(), 1.0);
    // Spreads what is left over the unseen words by their unigram share: 0.25 left, with seen
    // words holding 0.2 of the unigram mass, gives 0.25 / 0.8 = 0.3125. The floor prevents a
    // division by zero when every word was seen, where no word is left to use the weight.
    for (const auto& [u, mass] : seenMass1)
        backoff1[u] = (1.0 - mass.first) / std::max(1e-9, 1.0 - mass.second);

    auto bigramProbability = [&](int u, int w) {
        const auto it = p2.find({u, w});
        return it != p2.end() ? it->second : backoff1[u] * p1[w];
    };

    std::map<Bigram, double> contextTotal2;
    for (const auto& [t, c] : trigramCount)
        contextTotal2[{t[0], t[1]}] += c;
    std::map<Trigram, double> p3;
    std::map<Bigram, std::pair<double, double>> seenMass2;
    for (const auto& [t, c] : trigramCount) {
        const double p = (c - discount) / contextTotal2[{t[0], t[1]}];
        p3[t] = p;
        seenMass2[{t[0], t[1]}].first += p;
        // Each counted trigram had its last two words counted as a bigram, so this finds a seen
        // pair and does not back off.
        seenMass2[{t[0], t[1]}].second += bigramProbability(t[1], t[2]);
    }
    std::map<Bigram, double> backoff2;
    for (const auto& [uv, mass] : seenMass2)
        backoff2[uv] = (1.0 - mass.first) / std::max(1e-9, 1.0 - mass.second);

    QByteArray arpa;
    arpa += "\\data\\\n";
    arpa += "ngram 1=" + QByteArray::number(vocabulary.size()) + '\n';
    arpa += "ngram 2=" + QByteArray::number(qsizetype(p2.size())) + '\n';
    arpa += "ngram 3=" + QByteArray::number(qsizetype(p3.size())) + "\n\n";
    arpa += "\\1-grams:\n";
    for (std::size_t w = 0; w < std::size_t(vocabulary.size()); ++w) {
        // The sentence start is a context only, never predicted.
        arpa += (w == 0 ? QByteArray("-99.000000") : logText(p1[w])) + ' ' + vocabulary[int(w)].toUtf8();
        // Nothing follows </s>, so it carries no back-off weight; the same goes below for pairs
        // ending in it.
        if (w != 1)
            arpa += ' ' + logText(backoff1[w]);
        arpa += '\n';
    }
    arpa += "\n\\2-grams:\n";
    for (const auto& [b, p] : p2) {
        arpa += logText(p) + ' ' + vocabulary[b[0]].toUtf8() + ' ' + vocabulary[b[1]].toUtf8();
        if (const auto it = backoff2.find(b); it != backoff2.end())
            arpa += ' ' + logText(it->second);
        arpa += '\n';
    }
    arpa += "\n\\3-grams:\n";
    // Trigrams are the longest order and so are nobody's context: no weight follows them.
    for (const auto& [t, p] : p3)
        arpa += logText(p) + ' ' + vocabulary[t[0]].toUtf8() + ' ' + vocabulary[t[1]].toUtf8() + ' ' + vocabulary[t[2]].toUtf8() +
                '\n';
    arpa += "\n\\end\\\n";
    return arpa;
}

} // namespace follow
