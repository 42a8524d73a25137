#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

// A script turned into the words a reader says: numbers, money, percentages, times, ordinals,
// abbreviations and symbols spelled out, every word lower case, each tied to the place in the
// script it was written.
namespace follow {

struct SpokenWord {
    QString text;         // the word as said, lower case
    QStringList alsoSaid; // words of other common readings of the same written token
    int paragraph = 0;    // 0-based paragraph of the script
    int position = 0;     // offset of the written token in the plain text
    bool content = false; // carries meaning (not "the", "of", "and"...): weighs more when matching
};

struct SpokenScript {
    std::vector<SpokenWord> words;
    // The text to learn word order from: every paragraph as read, and again with each other
    // reading of a token in its place.
    QList<QStringList> sentences;
    int paragraphCount = 0;
};

// The ways one written token (or a token and the scale word after it, "$40 million") is said,
// the usual first; empty when it says nothing (punctuation).
QList<QStringList> readingsOf(const QString& token, const QString& nextToken = {}, bool* usedNext = nullptr);

// The plain text of a script (paragraphs separated by '\n' or U+2029) as spoken words.
SpokenScript spokenScript(const QString& plainText);

bool isFunctionWord(const QString& word);

} // namespace follow
