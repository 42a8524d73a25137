/*
 * Turns plain text into the words a reader would say. spokenScript cuts the text into paragraphs
 * and tokens and asks readingsOf for each token's readings, the usual one first. readingsOf tries
 * written forms such as money, ordinals and times from the particular to the general, then splits
 * compounds, and leaves what remains to wordReadings. The words of the usual reading go into the
 * script with their token's offset, and each paragraph that says anything also yields whole
 * sentences, one with the usual readings and one for each alternative. The lookup tables and
 * patterns are built on first use and do not change afterwards.
 */
#include "follow/SpokenText.h"

#include "follow/NumberWords.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace follow {

namespace {

QStringList words(const char* text) { return QString::fromLatin1(text).split(QLatin1Char(' ')); }

// Abbreviations a reader expands; the trailing dot is already gone.
const QHash<QString, QStringList>& abbreviations()
{
    // Keys are lower case and have lost their last dot, since wordReadings looks up a trimmed,
    // lower-cased token: "e.g." arrives as "e.g". They are decoded as UTF-8 because of the degree
    // sign, while the spoken side goes through words() and has to stay Latin-1.
    static const QHash<QString, QStringList> table = [] {
        QHash<QString, QStringList> t;
        const std::pair<const char*, const char*> rows[] = {
            {"dr", "doctor"},
            {"mr", "mister"},
            {"mrs", "missus"},
            {"ms", "miz"},
            {"st", "saint"},
            {"vs", "versus"},
            {"etc", "et cetera"},
            {"jr", "junior"},
            {"sr", "senior"},
            {"prof", "professor"},
            {"dept", "department"},
            {"approx", "approximately"},
            {"e.g", "for example"},
            {"i.e", "that is"},
            {"inc", "incorporated"},
            {"ltd", "limited"},
            {"km", "kilometers"},
            {"kg", "kilograms"},
            {"mph", "miles per hour"},
            {"ft", "feet"},
            {"govt", "government"},
            {"a.m", "a m"},
            {"p.m", "p m"},
            {"pm", "p m"},
            {"sq", "square"},
            {"mt", "mount"},
            {"ave", "avenue"},
            {"&", "and"},
            {"+", "plus"},
            {"=", "equals"},
            {"@", "at"},
            {"%", "percent"},
            {"#", "number"},
            {"°", "degrees"},
            {"°f", "degrees"},
            {"°c", "degrees"},
        };
        for (const auto& [written, said] : rows)
            t.insert(QString::fromUtf8(written), words(said));
        return t;
    }();
    return table;
}

// The money pattern in readingsOf lists the same three signs. A sign added in one place only would
// not be read as money.
const QHash<QChar, QString>& currencies()
{
    static const QHash<QChar, QString> table = {{QLatin1Char('$'), QStringLiteral("dollars")},
                                                {QChar(0x00A3), QStringLiteral("pounds")},
                                                {QChar(0x20AC), QStringLiteral("euros")}};
    return table;
}

// Expects lower case; readingsOf lowers the next token before asking.
bool isScaleWord(const QString& word)
{
    static const QSet<QString> scales = {QStringLiteral("thousand"), QStringLiteral("million"), QStringLiteral("billion"),
                                         QStringLiteral("trillion")};
    return scales.contains(word);
}

// Anything but letters is dropped, so "u.s" gives "u" and "s".
QStringList spellLetters(const QString& letters)
{
    QStringList out;
    for (const QChar c : letters)
        if (c.isLetter())
            out << QString(c.toLower());
    return out;
}

// "1,234" or "1234": the value, or -1 when the digits are no plain number (or too long to say).
std::int64_t integerValue(QString digits)
{
    digits.remove(QLatin1Char(','));
    // Fifteen digits is the largest number cardinalWords can say. Callers take -1 as the sign to
    // read the digits out one by one or to try another form.
    if (digits.isEmpty() || digits.size() > 15)
        return -1;
    bool ok = false;
    const std::int64_t value = digits.toLongLong(&ok);
    return ok ? value : -1;
}

// Commas and points are skipped, so the grouping of a long number leaves no trace in what is said.
QStringList digitByDigit(const QString& digits)
{
    QStringList out;
    for (const QChar c : digits)
        if (c.isDigit())
            out << cardinalWords(c.digitValue());
    return out;
}

// A number alone: "2019", "1,200", "3.5", "007".
QList<QStringList> numberReadings(const QString& number)
{
    static const QRegularExpression decimal(QStringLiteral("^([0-9][0-9,]*)\\.([0-9]+)$"));
    if (const auto m = decimal.match(number); m.hasMatch()) {
        const std::int64_t whole = integerValue(m.captured(1));
        if (whole < 0)
            return {digitByDigit(number)};
        // "3.5" becomes the cardinal of 3 followed by decimalWords("5"), that is "three point
        // five".
        return {cardinalWords(whole) + decimalWords(m.captured(2))};
    }
    const std::int64_t value = integerValue(number);
    // A leading zero marks a code rather than a quantity, so "007" is read digit by digit; the
    // length check lets a plain "0" through as a number.
    if (value < 0 || (number.size() > 1 && number.startsWith(QLatin1Char('0'))))
        return {digitByDigit(number)};
    // Four bare digits from 1100 to 2099 may be a year and get its several readings. "1,999" has a
    // comma and "2100" is out of range, so both are plain cardinals.
    if (!number.contains(QLatin1Char(',')) && number.size() == 4 && value >= 1100 && value <= 2099)
        return yearReadings(int(value));
    return {cardinalWords(value)};
}

QList<QStringList> appendToEach(QList<QStringList> readings, const QStringList& tail)
{
    for (QStringList& r : readings)
        r += tail;
    return readings;
}

// The scale is empty or one of the scale words. It comes between the number and the currency, so
// "$5 million" is "five million dollars".
QList<QStringList> moneyReadings(const QString& currency, const QString& amount, const QString& scale)
{
    static const QRegularExpression withCents(QStringLiteral("^([0-9][0-9,]*)\\.([0-9]{2})$"));
    // Two decimals mean cents only when no scale word follows: "$3.50 million" goes on below and
    // is said with a decimal point.
    if (const auto m = withCents.match(amount); m.hasMatch() && scale.isEmpty()) {
        const QStringList whole = cardinalWords(integerValue(m.captured(1)));
        const int cents = m.captured(2).toInt();
        if (cents == 0)
            return {whole + QStringList{currency}};
        // "$3.50": "three dollars fifty", "three dollars and fifty cents", "three fifty".
        return {whole + QStringList{currency} + cardinalWords(cents),
                whole + QStringList{currency, QStringLiteral("and")} + cardinalWords(cents) +
                    QStringList{QStringLiteral("cents")},
                whole + cardinalWords(cents)};
    }
    // Money is a number said the ordinary way, never as a year: "$2019" is "two thousand nineteen".
    const std::int64_t value = integerValue(amount);
    // Amounts with a point, or with too many digits for integerValue, are left to numberReadings,
    // which says the point or spells out the digits.
    QList<QStringList> readings =
        value >= 0 && !amount.contains(QLatin1Char('.')) ? QList<QStringList>{cardinalWords(value)} : numberReadings(amount);
    QStringList tail;
    if (!scale.isEmpty())
        tail << scale;
    tail << currency;
    return appendToEach(readings, tail);
}

// The caller's pattern keeps the minute between 0 and 59. "7:00" is "seven o'clock" or just
// "seven", "7:05" is "seven oh five" and "7:30" is "seven thirty".
QList<QStringList> timeReadings(int hour, int minute)
{
    if (minute == 0)
        return {cardinalWords(hour) + QStringList{QStringLiteral("o'clock")}, cardinalWords(hour)};
    QStringList minutes = minute < 10 ? QStringList{QStringLiteral("oh")} + cardinalWords(minute) : cardinalWords(minute);
    return {cardinalWords(hour) + minutes};
}

// Later steps know only the plain apostrophe and hyphen. Without this, "it’s" would miss the
// function words and "2010–2015" would not be split into two years.
QString cleaned(QString token)
{
    token.replace(QChar(0x2019), QLatin1Char('\'')).replace(QChar(0x2018), QLatin1Char('\''));
    token.replace(QChar(0x2013), QLatin1Char('-')).replace(QChar(0x2014), QLatin1Char('-'));
    return token;
}

// The two ends keep different signs: a currency sign or "#" belongs before a number, "%" and the
// degree sign after it. Quotes, brackets and full stops go from both ends.
bool keepsAtStart(QChar c) { return c.isLetterOrNumber() || currencies().contains(c) || QStringLiteral("&+=@#%°").contains(c); }
bool keepsAtEnd(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('%') || c == QChar(0x00B0); }

QString trimmed(const QString& token)
{
    // "(hello)," shrinks to "hello". A lone "&" is kept by the first loop but eaten by the second,
    // which is why single symbols are handled separately below; a token of punctuation alone ends
    // up empty.
    qsizetype start = 0;
    qsizetype end = token.size();
    while (start < end && !keepsAtStart(token[start]))
        ++start;
    while (end > start && !keepsAtEnd(token[end - 1]))
        --end;
    // A lone symbol stays what it is.
    if (start == end && token.size() == 1 && keepsAtStart(token[0]))
        return token;
    return token.mid(start, end - start);
}

QList<QStringList> wordReadings(const QString& token)
{
    const QString lower = token.toLower();
    // The table comes before the rules for initials and capitals, so "a.m" and "PM" take their
    // readings from it.
    if (const auto it = abbreviations().constFind(lower); it != abbreviations().constEnd())
        return {*it};
    static const QRegularExpression initials(QStringLiteral("^(\\w\\.)+\\w?$"));
    if (initials.match(lower).hasMatch())
        return {spellLetters(lower)};
    static const QRegularExpression vowel(QStringLiteral("[aeiouy]"));
    // "FBI", "BBC", "NBCS": short capitals, and capitals with no vowel to say them by, are read
    // letter by letter; "NASA" and a shouted "AND" are words.
    static const QRegularExpression letters(QStringLiteral("^[a-z]+$"));
    static const QSet<QString> shortWords = {QStringLiteral("ok"),  QStringLiteral("go"),  QStringLiteral("yes"),
                                             QStringLiteral("new"), QStringLiteral("now"), QStringLiteral("one"),
                                             QStringLiteral("two"), QStringLiteral("six"), QStringLiteral("ten")};
    const bool capitals = token.size() >= 2 && token == token.toUpper() && letters.match(lower).hasMatch();
    // Up to three capitals are spelled unless they form a known small word: "FBI" is "f b i", but
    // "THE" and "NEW" stay words. With four or five, only a lack of vowels, y included, leads to
    // spelling.
    if (capitals && ((token.size() <= 3 && !isFunctionWord(lower) && !shortWords.contains(lower)) ||
                     (token.size() <= 5 && !lower.contains(vowel))))
        return {spellLetters(lower)};
    QString word;
    // Punctuation inside the token is dropped and the apostrophe stays, so "don't" remains one
    // word. A token with nothing left has no reading, which callers take as nothing to say.
    for (const QChar c : lower)
        if (c.isLetterOrNumber() || c == QLatin1Char('\''))
            word += c;
    if (word.isEmpty())
        return {};
    return {{word}};
}

} // namespace

// Exact, lower-case lookup. It serves two ends: it keeps short shouted words from being spelled
// out, and it decides the flag spokenScript stores with each word. Adding a word here changes
// both.
bool isFunctionWord(const QString& word)
{
    static const QSet<QString> functionWords = [] {
        QSet<QString> s;
        for (const QString& w :
             QStringLiteral(
                 "a an the and or but nor so yet of to in on at by for with from as into onto upon about over under "
                 "than then that this these those there here is are was were be been being am do does did have has had "
                 "will would shall should can could may might must it its it's i me my we us our you your he him his she "
                 "her they them their what which who whom whose when where why how if not no all any some each just "
                 "very too also up down out off s t")
                 .split(QLatin1Char(' ')))
            s.insert(w);
        return s;
    }();
    return functionWords.contains(word);
}

// The order of the patterns matters, since the first match returns and the later ones are looser.
// An empty result means the token is not spoken. usedNext may be null; otherwise it is set on
// every path, and true tells the caller that nextToken is already part of this reading.
QList<QStringList> readingsOf(const QString& rawToken, const QString& nextToken, bool* usedNext)
{
    if (usedNext)
        *usedNext = false;
    const QString token = trimmed(cleaned(rawToken));
    if (token.isEmpty())
        return {};

    static const QRegularExpression money(QStringLiteral("^([$\u00A3\u20AC])([0-9][0-9,]*(?:\\.[0-9]+)?)$"));
    if (const auto m = money.match(token); m.hasMatch()) {
        // The next token gets the same cleaning, so "Million," after "$5" still counts as a scale
        // word.
        const QString next = trimmed(cleaned(nextToken)).toLower();
        const bool scaled = isScaleWord(next);
        if (usedNext)
            *usedNext = scaled;
        return moneyReadings(currencies().value(m.captured(1)[0]), m.captured(2), scaled ? next : QString());
    }
    static const QRegularExpression percent(QStringLiteral("^([0-9][0-9,]*(?:\\.[0-9]+)?)%$"));
    if (const auto m = percent.match(token); m.hasMatch())
        return appendToEach(numberReadings(m.captured(1)), {QStringLiteral("percent")});
    // Has to come before the split into parts, which would cut "21st" into "21" and "st" and say
    // the latter as "saint".
    static const QRegularExpression ordinal(QStringLiteral("^([0-9]+)(st|nd|rd|th)$"), QRegularExpression::CaseInsensitiveOption);
    if (const auto m = ordinal.match(token); m.hasMatch() && integerValue(m.captured(1)) >= 0)
        return {ordinalWords(integerValue(m.captured(1)))};
    static const QRegularExpression decade(QStringLiteral("^(1[0-9]|20)([0-9])0'?s$"));
    if (const auto m = decade.match(token); m.hasMatch()) {
        // For "1990s" the captures are 19 and 9, which with the zero put back make 1990. The last
        // word of its usual reading is then made plural: "ninety" ends in y and turns into
        // "nineties", while other words just take an s.
        QList<QStringList> readings = yearReadings((m.captured(1) + m.captured(2) + QLatin1Char('0')).toInt());
        QStringList& said = readings.first();
        said.last() = said.last().endsWith(QLatin1Char('y')) ? said.last().chopped(1) + QStringLiteral("ies")
                                                             : said.last() + QLatin1Char('s');
        return {said};
    }
    // The letter for the scale is accepted but not said: "72°F" is "seventy two degrees".
    static const QRegularExpression degrees(QStringLiteral("^(-?[0-9]+)°[FfCc]?$"));
    if (const auto m = degrees.match(token); m.hasMatch())
        return {cardinalWords(m.captured(1).toLongLong()) + QStringList{QStringLiteral("degrees")}};
    static const QRegularExpression time(QStringLiteral("^([0-9]{1,2}):([0-5][0-9])$"));
    if (const auto m = time.match(token); m.hasMatch())
        return timeReadings(m.captured(1).toInt(), m.captured(2).toInt());
    static const QRegularExpression number(QStringLiteral("^[0-9][0-9,]*(?:\\.[0-9]+)?$"));
    if (number.match(token).hasMatch())
        return numberReadings(token);

    // "well-known", "COVID-19", "24/7", "10km": said part by part.
    static const QRegularExpression parts(QStringLiteral("[-/]|(?<=[0-9])(?=[a-zA-Z])|(?<=[a-zA-Z])(?=[0-9])"));
    const QStringList pieces = token.split(parts, Qt::SkipEmptyParts);
    // Each piece is shorter than the token, so the recursion ends. Only the usual reading of a
    // piece is kept, which leaves a compound with a single reading: "24/7" is "twenty four seven".
    if (pieces.size() > 1) {
        QStringList said;
        for (const QString& piece : pieces) {
            const QList<QStringList> r = readingsOf(piece);
            if (!r.isEmpty())
                said += r.first();
        }
        return said.isEmpty() ? QList<QStringList>{} : QList<QStringList>{said};
    }
    return wordReadings(token);
}

SpokenScript spokenScript(const QString& plainText)
{
    SpokenScript script;
    // Tokens with their offsets, paragraph by paragraph.
    struct Token {
        // The token as written, with its punctuation; readingsOf does the cleaning, so the offset
        // still fits the original text.
        QString text;
        int position;
    };
    // There is at least one paragraph, even for empty text. An empty line makes an empty paragraph
    // that keeps its number: in "a\n\nb" the "b" is in paragraph 2 of 3.
    QList<QList<Token>> paragraphs(1);
    int start = -1;
    // Closes the token that began at start, if there is one; start is -1 between tokens, so
    // several spaces in a row add nothing.
    auto flush = [&](int end) {
        if (start >= 0)
            paragraphs.last().append({plainText.mid(start, end - start), start});
        start = -1;
    };
    for (int i = 0; i < plainText.size(); ++i) {
        const QChar c = plainText[i];
        // Tested before isSpace(), which is true for these characters too and would lose the
        // paragraph break.
        if (c == QLatin1Char('\n') || c == QChar::ParagraphSeparator) {
            flush(i);
            paragraphs.append(QList<Token>());
        } else if (c.isSpace()) {
            flush(i);
        } else if (start < 0) {
            start = i;
        }
    }
    // The last token has no whitespace after it to close it.
    flush(int(plainText.size()));
    script.paragraphCount = int(paragraphs.size());

    for (int p = 0; p < paragraphs.size(); ++p) {
        const QList<Token>& tokens = paragraphs[p];
        QList<QList<QStringList>> tokenReadings;
        for (int t = 0; t < tokens.size(); ++t) {
            bool usedNext = false;
            // The look ahead stops at the end of the paragraph, so a "$5" there does not take a
            // "million" from the next line.
            const QString next = t + 1 < tokens.size() ? tokens[t + 1].text : QString();
            const QList<QStringList> readings = readingsOf(tokens[t].text, next, &usedNext);
            if (readings.isEmpty() || readings.first().isEmpty())
                continue;
            tokenReadings.append(readings);
            // Words heard only in the other readings, without repeats. For "$3.50" the usual
            // reading is "three dollars fifty", so these are "and" and "cents"; every word of the
            // token carries the same list.
            QStringList others;
            for (qsizetype r = 1; r < readings.size(); ++r)
                for (const QString& w : readings[r])
                    if (!readings.first().contains(w) && !others.contains(w))
                        others << w;
            for (const QString& w : readings.first())
                script.words.push_back({w, others, p, tokens[t].position, !isFunctionWord(w)});
            // The scale word was said together with the amount; reading it again would put
            // "million" into the script twice.
            if (usedNext)
                ++t;
        }
        // Paragraphs with nothing to say add no sentence, so an index into sentences is not a
        // paragraph number.
        if (tokenReadings.isEmpty())
            continue;
        QStringList usual;
        for (const auto& r : tokenReadings)
            usual += r.first();
        script.sentences.append(usual);
        // One token at a time departs from its usual reading, so the sentences grow with the sum
        // of the alternatives, not their product: "$3.50 in 2019", with three and two readings,
        // gives 1 + 2 + 1 = 4 sentences rather than 6.
        for (int t = 0; t < tokenReadings.size(); ++t) {
            for (qsizetype r = 1; r < tokenReadings[t].size(); ++r) {
                QStringList variant;
                for (int u = 0; u < tokenReadings.size(); ++u)
                    variant += u == t ? tokenReadings[u][r] : tokenReadings[u].first();
                script.sentences.append(variant);
            }
        }
    }
    return script;
}

} // namespace follow
