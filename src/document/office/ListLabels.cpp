/*
 * Turns a list item's number, or the bullet character stored for it, into the text shown beside
 * the item. Numbers that the roman and letter forms cannot write come back as plain decimal
 * digits.
 */
#include "ListLabels.h"

namespace office {

namespace {

QString roman(int n)
{
    if (n <= 0 || n >= 4000)
        return QString::number(n);
    // Values must stay in descending order, with the subtractive pairs as entries of their own:
    // the loop then only takes the largest that fits, so 1994 gives m, cm, xc, iv.
    static const struct {
        int value;
        const char* digits;
    } table[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
                 {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
    QString out;
    for (const auto& step : table) {
        while (n >= step.value) {
            out += QLatin1String(step.digits);
            n -= step.value;
        }
    }
    return out;
}

QString letters(int n)
{
    if (n <= 0)
        return QString::number(n);
    // a..z, then aa..zz, aaa..: the letter repeated, as word processors number.
    const int repeat = (n - 1) / 26 + 1;
    // The label grows with n: 26 is z, 27 is aa, 28 is bb. From 1665 on it would pass 64 letters,
    // so digits take over.
    if (repeat > 64)
        return QString::number(n);
    return QString(repeat, QChar(u'a' + (n - 1) % 26));
}

} // namespace

QString formatListNumber(int n, NumberStyle style)
{
    switch (style) {
    case NumberStyle::Decimal:
        return QString::number(n);
    case NumberStyle::DecimalZero:
        // Only 0 to 9 are padded; a negative number keeps its plain form.
        return n >= 0 && n < 10 ? QStringLiteral("0%1").arg(n) : QString::number(n);
    case NumberStyle::LowerLetter:
        return letters(n);
    case NumberStyle::UpperLetter:
        return letters(n).toUpper();
    case NumberStyle::LowerRoman:
        return roman(n);
    case NumberStyle::UpperRoman:
        return roman(n).toUpper();
    case NumberStyle::Bullet:
    case NumberStyle::None:
        return QString();
    }
    return QString();
}

QString visibleBullet(QString bullet)
{
    for (QChar& c : bullet) {
        const char16_t u = c.unicode();
        // Characters outside this private-use range are ordinary text and stay as they are.
        if (u < 0xF000 || u > 0xF0FF)
            continue;
        switch (u) {
        case 0xF0A7:
        case 0xF06E:
            c = QChar(0x25AA); // small square
            break;
        case 0xF0D8:
            c = QChar(0x27A2); // arrowhead
            break;
        case 0xF0FC:
            c = QChar(0x2713); // check mark
            break;
        case 0xF076:
            c = QChar(0x2756); // diamond
            break;
        case 0xF06F:
            c = QChar(0x25E6); // white bullet
            break;
        // Any other code in the range becomes a round bullet, so none is left to depend on a
        // symbol font.
        default:
            c = QChar(0x2022);
            break;
        }
    }
    return bullet;
}

} // namespace office
