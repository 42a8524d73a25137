#pragma once

#include "document/office/ListLabels.h"
#include "document/office/Looks.h"

#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QString>
#include <array>
#include <optional>

namespace office {
class XmlPart;
}

namespace odt {

// One level of a list style (text:list-style) or of the outline's numbering.
struct ListLevel {
    office::NumberStyle style = office::NumberStyle::Bullet;
    QString bullet = QStringLiteral("\u2022");
    QString prefix, suffix;
    int start = 1;
    int displayLevels = 1;
    office::ParaLook indents;
    bool defined = false;
};
using ListStyle = std::array<ListLevel, 10>;

// A style with everything it inherits resolved, the defaults included.
struct ResolvedStyle {
    office::RunLook run;
    office::ParaLook para;
    QString listStyle; // the list style its paragraphs take inside a list
};

// The styles of styles.xml and of content.xml's automatic styles, their fonts and list styles.
class OdtStyles {
public:
    // Reads a part's font declarations, styles and list styles; later parts add to and override
    // earlier ones (content.xml's automatic styles after styles.xml).
    void read(office::XmlPart& xml, const QString& untilElement);
    // Reads the style elements of one container element (the reader stands on its start).
    void readContainer(office::XmlPart& xml);

    const ResolvedStyle& paragraph(const QString& name);
    // A text style applied over `below` (the paragraph's look, or an enclosing span's).
    office::RunLook text(const QString& name, const office::RunLook& below);

    const ListStyle* list(const QString& name) const;
    const ListStyle& outline() const { return m_outline; }
    // The fonts declared, by name, with the kind of face each is (style:font-family-generic).
    const QHash<QString, QFont::StyleHint>& fontKinds() const { return m_fontKinds; }

private:
    struct Style {
        QString parent;
        QString listStyle;
        office::RunLook run;
        office::ParaLook para;
        std::optional<double> sizePercent; // a size relative to the parent's
    };
    void readStyle(office::XmlPart& xml, bool isDefault);
    void readTextProperties(office::XmlPart& xml, Style& style);
    void readParagraphProperties(office::XmlPart& xml, Style& style);
    void readListStyle(office::XmlPart& xml, ListStyle& list);
    office::RunLook resolveRun(const QString& key, const office::RunLook& below);
    ResolvedStyle resolveParagraph(const QString& key);

    QHash<QString, QString> m_fontFaces;
    QHash<QString, QFont::StyleHint> m_fontKinds;
    QHash<QString, Style> m_styles; // "P:" paragraph, "T:" text styles by name
    Style m_defaultParagraph;
    QHash<QString, ListStyle> m_lists;
    ListStyle m_outline;
    QHash<QString, ResolvedStyle> m_paragraphCache;
};

// An ODF length ("1.5cm", "12pt", "0.25in") in twips, held to what a script can keep.
std::optional<int> twips(QStringView length);

} // namespace odt
