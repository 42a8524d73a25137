#include "platform/Fonts.h"

#include <QFontDatabase>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace platform {

QStringList screenFontNames()
{
    // Qt names a family that several foundries supply "Family [Foundry]"; the family alone
    // reaches any of them, and a saved script names the family alone.
    static const QRegularExpression foundryTag(QStringLiteral("\\s*\\[[^\\[\\]]*\\]$"));
    QStringList names;
    QSet<QString> seen;
    for (QString family : QFontDatabase::families()) {
        family.remove(foundryTag);
        if (family.isEmpty() || seen.contains(family))
            continue;
        seen.insert(family);
        names << family;
    }
    std::stable_sort(names.begin(), names.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

QFont dialogFont(const QString& family)
{
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8.25);
    return font;
}

} // namespace platform
