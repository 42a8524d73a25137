#pragma once

#include "DocxProperties.h"

#include <QByteArray>
#include <QHash>
#include <QString>

namespace docx {

// A style with everything it inherits (w:basedOn) resolved, down to the document's defaults.
struct ResolvedStyle {
    office::RunLook run;
    office::ParaLook para;
    NumberingRef numbering;
    std::optional<int> outlineLevel;
    std::optional<bool> rightToLeft;
};

// The styles of word/styles.xml, with the theme's fonts for styles that name them.
class DocxStyles {
public:
    DocxStyles() = default;
    // `styles` may be empty: a package without styles has only the defaults.
    DocxStyles(const QByteArray& styles, const QString& majorFont, const QString& minorFont);

    // The paragraph style `id`, or the default paragraph style when `id` is empty or unknown.
    const ResolvedStyle& paragraph(const QString& id);
    // The character style `id` (only what it states itself and inherits from its own chain).
    const ResolvedStyle& character(const QString& id);
    // A theme font reference ("major", "minor") as a font name.
    QString themeFont(const QString& which) const { return which == u"major" ? m_majorFont : m_minorFont; }

private:
    struct Style {
        QString basedOn;
        RunProperties run;
        ParagraphProperties para;
        bool headingByName = false;
        int headingLevel = 0;
    };
    ResolvedStyle resolve(const QString& id, bool withDefaults);
    void readStyle(office::XmlPart& xml);
    void readDefaults(office::XmlPart& xml);

    QHash<QString, Style> m_styles;
    QString m_defaultParagraph;
    RunProperties m_defaultRun;
    ParagraphProperties m_defaultPara;
    QString m_majorFont, m_minorFont;
    QHash<QString, ResolvedStyle> m_paragraphCache, m_characterCache;
};

// The fonts word/theme/theme1.xml names for headings (major) and body text (minor).
void readThemeFonts(const QByteArray& theme, QString& majorFont, QString& minorFont);

} // namespace docx
