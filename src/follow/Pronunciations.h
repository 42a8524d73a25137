#pragma once

#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

// The pronouncing dictionary the recogniser gets for a script: the installed CMU dictionary's
// entries for the script's words, and for words it lacks (names, jargon) pronunciations made from
// the speech synthesiser's phonemes, in the same CMU phone set.
namespace follow {

struct Pronunciations {
    QMap<QString, QStringList> entries; // word -> its pronunciations, each CMU phones separated by spaces
    QStringList generated;              // the words whose pronunciation was made, not looked up
    QStringList unpronounceable;        // words neither source could say
};

// Looks the words up in a dictionary file of "word PH ON ES" lines ("word(2) ..." for variants);
// words missing there are pronounced through the synthesiser.
Pronunciations pronunciationsFor(const QSet<QString>& words, const QString& dictionaryPath);

// The dictionary as the recogniser reads it.
QByteArray dictionaryText(const Pronunciations& pronunciations);

// One word's phonemes from the synthesiser (its own ASCII phoneme names, '_' between phonemes,
// stress marks included) in CMU phones; "" when nothing maps.
QString cmuPhonesFromSynthesiser(const QString& synthesiserPhonemes);

// One word pronounced by the synthesiser in CMU phones; "" when the synthesiser is unavailable.
QString synthesisedPronunciation(const QString& word);

} // namespace follow
