/*
 * Spells numbers as lower-case English words, one word to a list entry. Whole numbers are cut into
 * groups below a thousand, each spelled by one helper and followed by its scale name. Ordinals are
 * cardinals with the last word changed, and years are offered in up to two readings, the first
 * being the preferred one. The test for number words builds its set largely from the same tables
 * and functions, so a word added to the tables is recognised too.
 */
#include "follow/NumberWords.h"

#include <QSet>
#include <array>

namespace follow {

namespace {

const std::array<const char*, 20> units = {"zero",     "one",     "two",     "three",     "four",     "five",    "six",
                                           "seven",    "eight",   "nine",    "ten",       "eleven",   "twelve",  "thirteen",
                                           "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
// The first two stay empty because numbers below twenty come whole from units; isNumberWord has to
// skip them.
const std::array<const char*, 10> tens = {"", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};

// Takes 0 to 999; a larger n would index past units. 342 gives "three hundred forty two", without
// an "and". 300 returns early so that no "zero" follows, while a bare 0 does give "zero".
void appendBelowThousand(QStringList& out, int n)
{
    if (n >= 100) {
        out << QString::fromLatin1(units[n / 100]) << QStringLiteral("hundred");
        n %= 100;
        if (n == 0)
            return;
    }
    if (n >= 20) {
        out << QString::fromLatin1(tens[n / 10]);
        if (n % 10 != 0)
            out << QString::fromLatin1(units[n % 10]);
    } else {
        out << QString::fromLatin1(units[n]);
    }
}

// Two digits as a year's half says them: 5 "oh five", 0 "hundred", 42 "forty two".
QStringList yearHalf(int n)
{
    QStringList out;
    if (n == 0)
        return {QStringLiteral("hundred")};
    if (n < 10)
        out << QStringLiteral("oh");
    appendBelowThousand(out, n);
    return out;
}

QString ordinalOf(const QString& word)
{
    static const QList<QPair<QString, QString>> irregular = {
        {QStringLiteral("one"), QStringLiteral("first")},     {QStringLiteral("two"), QStringLiteral("second")},
        {QStringLiteral("three"), QStringLiteral("third")},   {QStringLiteral("five"), QStringLiteral("fifth")},
        {QStringLiteral("eight"), QStringLiteral("eighth")},  {QStringLiteral("nine"), QStringLiteral("ninth")},
        {QStringLiteral("twelve"), QStringLiteral("twelfth")}};
    for (const auto& [cardinal, ordinal] : irregular)
        if (word == cardinal)
            return ordinal;
    // "twenty" becomes "twentieth"; what is left, such as "four" or "hundred", just takes "th".
    if (word.endsWith(QLatin1Char('y')))
        return word.chopped(1) + QStringLiteral("ieth");
    return word + QStringLiteral("th");
}

} // namespace

QStringList cardinalWords(std::int64_t n)
{
    QStringList out;
    if (n < 0) {
        out << QStringLiteral("minus");
        // INT64_MIN has no positive counterpart in 64 bits, so negating it would overflow.
        n = n == INT64_MIN ? INT64_MAX : -n;
    }
    if (n == 0)
        return {QStringLiteral("zero")};
    static const std::array<std::pair<std::int64_t, const char*>, 4> scales = {
        {{1'000'000'000'000, "trillion"}, {1'000'000'000, "billion"}, {1'000'000, "million"}, {1'000, "thousand"}}};
    // The scales must run from largest to smallest, each leaving its remainder to the next:
    // 1234005 gives "one million", "two hundred thirty four thousand" and then "five".
    for (const auto& [scale, name] : scales) {
        if (n >= scale) {
            const std::int64_t count = n / scale;
            // Only trillions can reach this, the other scales being bounded by the remainder above
            // them: 5000 trillion is read as "five thousand trillion".
            if (count >= 1000)
                out << cardinalWords(count);
            else
                appendBelowThousand(out, int(count));
            out << QString::fromLatin1(name);
            n %= scale;
        }
    }
    // Without the test 2000 would end in "zero".
    if (n > 0)
        appendBelowThousand(out, int(n));
    return out;
}

QStringList ordinalWords(std::int64_t n)
{
    QStringList words = cardinalWords(n);
    // cardinalWords() returns at least one word even for 0, so there is a last one to change: 21
    // gives "twenty first".
    words.last() = ordinalOf(words.last());
    return words;
}

QList<QStringList> yearReadings(int year)
{
    const QStringList plain = cardinalWords(year);
    // Only four digits split into two halves of two.
    if (year < 1000 || year > 9999)
        return {plain};
    const int high = year / 100;
    const int low = year % 100;
    QStringList split;
    appendBelowThousand(split, high);
    split << yearHalf(low);
    // 2000 to 2009 are said as thousands first; 1900 as "nineteen hundred", 2019 as "twenty nineteen".
    if (high % 10 == 0 && low == 0)
        return {plain};
    // 2005 gives "two thousand five", then "twenty oh five"; 1905 falls through and has "nineteen
    // oh five" first.
    if (high % 10 == 0 && low < 10)
        return {plain, split};
    return {split, plain};
}

// Digits are read singly, so "25" gives "point two five" and zeros are kept. Other characters are
// skipped, and an empty string gives "point" alone.
QStringList decimalWords(const QString& digitsAfterPoint)
{
    QStringList out{QStringLiteral("point")};
    for (const QChar c : digitsAfterPoint)
        if (c.isDigit())
            out << QString::fromLatin1(units[c.digitValue()]);
    return out;
}

bool isNumberWord(const QString& word)
{
    static const QSet<QString> words = [] {
        QSet<QString> s;
        for (const char* w : units)
            s.insert(QString::fromLatin1(w));
        for (const char* w : tens)
            if (*w)
                s.insert(QString::fromLatin1(w));
        // Brings in the ordinals from "first" to "ninetieth"; those of the larger words are listed
        // by hand below.
        for (int n = 1; n <= 99; ++n)
            for (const QString& w : ordinalWords(n))
                s.insert(w);
        for (const char* w : {"hundred", "thousand", "million", "billion", "trillion", "hundredth", "thousandth", "millionth",
                              "oh", "point", "minus"})
            s.insert(QString::fromLatin1(w));
        return s;
    }();
    return words.contains(word);
}

} // namespace follow
