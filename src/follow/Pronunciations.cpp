/*
 * Finds out how a script's words sound and writes the result as dictionary text. pronunciationsFor
 * scans the dictionary file once and sends the words it did not find to synthesisedPronunciation,
 * which asks eSpeak NG for phonemes and has cmuPhonesFromSynthesiser turn them into CMU phones.
 * dictionaryText then prints the collected entries. The synthesiser and its two flags are shared
 * between callers and used under one mutex; the rest works on its arguments and a constant table.
 */
#include "follow/Pronunciations.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <espeak-ng/speak_lib.h>
#include <mutex>

namespace follow {

namespace {

// The synthesiser's American English phonemes and the CMU phones that say the same; the longest
// names are tried first, so "aI@" wins over "aI".
const QList<QPair<QString, QString>>& phonemeTable()
{
    static const QList<QPair<QString, QString>> table = [] {
        const std::pair<const char*, const char*> rows[] = {
            {"aI@", "AY ER"}, {"aU@", "AW ER"}, {"i@3", "IY R"}, {"e@", "EH R"}, {"A@", "AA R"}, {"O@", "AO R"}, {"o@", "AO R"},
            {"U@", "UH R"},   {"i@", "IY R"},   {"0@", "AO R"},  {"@L", "AH L"}, {"3:", "ER"},   {"A:", "AA"},   {"O:", "AO"},
            {"i:", "IY"},     {"u:", "UW"},     {"aI", "AY"},    {"aU", "AW"},   {"eI", "EY"},   {"oU", "OW"},   {"OI", "OY"},
            {"tS", "CH"},     {"dZ", "JH"},     {"a#", "AH"},    {"I#", "IH"},   {"I2", "IH"},   {"@2", "AH"},   {"@5", "AH"},
            {"r-", ""},       {"t#", "T"},      {"d#", "D"},     {"l#", "L"},    {"n-", "N"},    {"m-", "M"},    {"aa", "AA"},
            {"IR", "IH R"},   {"VR", "ER"},     {"a", "AE"},     {"A", "AA"},    {"0", "AA"},    {"O", "AO"},    {"E", "EH"},
            {"I", "IH"},      {"i", "IY"},      {"U", "UH"},     {"u", "UW"},    {"V", "AH"},    {"@", "AH"},    {"3", "ER"},
            {"e", "EH"},      {"o", "OW"},      {"p", "P"},      {"b", "B"},     {"t", "T"},     {"d", "D"},     {"k", "K"},
            {"g", "G"},       {"f", "F"},       {"v", "V"},      {"T", "TH"},    {"D", "DH"},    {"s", "S"},     {"z", "Z"},
            {"S", "SH"},      {"Z", "ZH"},      {"h", "HH"},     {"m", "M"},     {"n", "N"},     {"N", "NG"},    {"l", "L"},
            {"r", "R"},       {"w", "W"},       {"j", "Y"},      {"x", "K"},     {"C", "HH"},    {"y", "IY"},
        };
        QList<QPair<QString, QString>> t;
        for (const auto& [synth, cmu] : rows)
            t.append({QString::fromLatin1(synth), QString::fromLatin1(cmu)});
        // The lookup takes the first name the text starts with, so a long name must stand before
        // its own prefixes: with "t" ahead of "tS", "tS" would come out as "T SH" instead of "CH".
        std::stable_sort(t.begin(), t.end(), [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
        return t;
    }();
    return table;
}

bool isStressOrPause(QChar c) { return QStringLiteral("',%=:|!;_ ").contains(c); }

// The synthesiser keeps global state: one caller at a time, initialised once.
std::mutex synthesiserMutex;
// Both flags are read and written only while synthesiserMutex is held.
bool synthesiserReady = false;
bool synthesiserTried = false;

} // namespace

QString cmuPhonesFromSynthesiser(const QString& synthesiserPhonemes)
{
    QStringList phones;
    for (const QString& phoneme : synthesiserPhonemes.split(QRegularExpression(QStringLiteral("[_ ]")), Qt::SkipEmptyParts)) {
        QString rest = phoneme;
        // Stress marks stand before a phoneme's name.
        while (!rest.isEmpty() && (rest[0] == QLatin1Char('\'') || rest[0] == QLatin1Char(',') || rest[0] == QLatin1Char('%') ||
                                   rest[0] == QLatin1Char('=')))
            rest.remove(0, 1);
        // Matching is greedy, so names run together are split as well: "h@l'oU" gives HH, AH and
        // L, drops the stress mark and ends with OW. Every pass removes at least one character,
        // matched or not, so the loop ends.
        while (!rest.isEmpty()) {
            bool matched = false;
            for (const auto& [synth, cmu] : phonemeTable()) {
                if (rest.startsWith(synth)) {
                    // A linking r after the r-coloured vowel adds no sound of its own.
                    if (!cmu.isEmpty())
                        phones << cmu;
                    rest.remove(0, synth.size());
                    matched = true;
                    break;
                }
            }
            if (!matched)
                rest.remove(0, 1); // a length mark, a glottal stop, a mark of its own: nothing to say
            while (!rest.isEmpty() && isStressOrPause(rest[0]))
                rest.remove(0, 1);
        }
    }
    return phones.join(QLatin1Char(' '));
}

QString synthesisedPronunciation(const QString& word)
{
    std::lock_guard lock(synthesiserMutex);
    // The flag is set before the attempt, so a failed start is not repeated for each further word;
    // later calls return the empty result at once.
    if (!synthesiserTried) {
        synthesiserTried = true;
        synthesiserReady = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT) > 0 &&
                           espeak_SetVoiceByName("en-us") == EE_OK;
    }
    if (!synthesiserReady)
        return {};
    // The cursor points into this buffer, so it has to outlive the loop. The synthesiser moves the
    // cursor on and sets it to null once the text is used up.
    const QByteArray text = word.toUtf8();
    const void* cursor = text.constData();
    QString phonemes;
    // The synthesiser hands the text back clause by clause.
    while (cursor) {
        // The mode's second byte is the character put between phonemes, here the '_' that
        // cmuPhonesFromSynthesiser splits on.
        const char* part = espeak_TextToPhonemes(&cursor, espeakCHARS_UTF8, int('_') << 8);
        if (!part)
            break;
        // The space keeps two clauses apart: a "t" ending one and an "S" starting the next would
        // otherwise be read as "tS".
        phonemes += QString::fromUtf8(part) + QLatin1Char(' ');
    }
    return cmuPhonesFromSynthesiser(phonemes);
}

Pronunciations pronunciationsFor(const QSet<QString>& words, const QString& dictionaryPath)
{
    Pronunciations result;
    // Keyed by UTF-8 bytes, so lines of the file are compared without decoding them. The match is
    // exact, case included.
    QHash<QByteArray, QString> wanted;
    for (const QString& w : words)
        wanted.insert(w.toUtf8(), w);

    QFile file(dictionaryPath);
    if (file.open(QIODevice::ReadOnly)) {
        // A straight pass over the file: the few hundred words of a script do not justify keeping
        // a hundred thousand entries in memory.
        const QByteArray all = file.readAll();
        qsizetype lineStart = 0;
        while (lineStart < all.size()) {
            qsizetype lineEnd = all.indexOf('\n', lineStart);
            if (lineEnd < 0)
                lineEnd = all.size();
            const qsizetype space = all.indexOf(' ', lineStart);
            // The search for a space may run on into a later line, hence the check against
            // lineEnd. Lines without a space or starting with one are passed over.
            if (space > lineStart && space < lineEnd) {
                qsizetype keyEnd = space;
                // "word(2)" is a further pronunciation of "word".
                if (all[space - 1] == ')') {
                    const qsizetype open = all.lastIndexOf('(', space);
                    if (open > lineStart)
                        keyEnd = open;
                }
                // For "read(2) R EH D" the key is "read", so variants join the same list in the
                // order of the file.
                const QByteArray key = all.mid(lineStart, keyEnd - lineStart);
                if (const auto it = wanted.constFind(key); it != wanted.constEnd())
                    result.entries[*it].append(QString::fromUtf8(all.mid(space + 1, lineEnd - space - 1)).simplified());
            }
            lineStart = lineEnd + 1;
        }
    }
    // When the file could not be opened, entries is still empty here and every word goes to the
    // synthesiser.
    for (const QString& w : words) {
        if (result.entries.contains(w))
            continue;
        const QString phones = synthesisedPronunciation(w);
        if (phones.isEmpty()) {
            result.unpronounceable << w;
            continue;
        }
        result.entries[w].append(phones);
        result.generated << w;
    }
    // A QSet has no fixed order; sorting makes both lists the same from run to run.
    result.generated.sort();
    result.unpronounceable.sort();
    return result;
}

QByteArray dictionaryText(const Pronunciations& pronunciations)
{
    QByteArray text;
    for (auto it = pronunciations.entries.constBegin(); it != pronunciations.entries.constEnd(); ++it) {
        // Variant numbers come from the place in the list, not from the file: the first
        // pronunciation gets the bare word, the second "word(2)".
        for (int i = 0; i < it.value().size(); ++i) {
            text += it.key().toUtf8();
            if (i > 0)
                text += '(' + QByteArray::number(i + 1) + ')';
            text += ' ' + it.value()[i].toLatin1() + '\n';
        }
    }
    return text;
}

} // namespace follow
