/*
 * Keeps the paragraph and character styles as the XML states them and resolves their inheritance
 * when one is first asked for. The constructor fills one table with both kinds, with character
 * styles under a "c:" prefix. paragraph() and character() then have resolve() walk the basedOn
 * links and merge the chain, and store the outcome in a cache of their own. Theme fonts are put in
 * while reading, so both font names must be known before the styles are parsed.
 */
#include "DocxStyles.h"

#include "document/office/Limits.h"
#include "document/office/XmlPart.h"

namespace docx {

using office::XmlPart;

namespace {

// Fills in a font only where none is stated. An empty theme font name leaves it unset, so an
// inherited font can still come through.
void withThemeFont(RunProperties& run, const QString& major, const QString& minor)
{
    if (!run.look.font && !run.themeFont.isEmpty()) {
        const QString& font = run.themeFont == u"major" ? major : minor;
        if (!font.isEmpty())
            run.look.font = font;
    }
}

} // namespace

void readThemeFonts(const QByteArray& theme, QString& majorFont, QString& minorFont)
{
    XmlPart xml(theme, QStringLiteral("word/theme/theme1.xml"));
    // Remembers which of the two font groups was entered last, so that a w:latin element is
    // credited to the right one. The first name found stays, and a string that already has text on
    // entry is left alone.
    QString* current = nullptr;
    while (xml.next()) {
        if (!xml.isStart())
            continue;
        if (xml.name() == u"majorFont")
            current = &majorFont;
        else if (xml.name() == u"minorFont")
            current = &minorFont;
        else if (xml.name() == u"latin" && current && current->isEmpty())
            *current = xml.attribute(u"typeface").left(256).toString();
    }
}

DocxStyles::DocxStyles(const QByteArray& styles, const QString& majorFont, const QString& minorFont)
    : m_majorFont(majorFont), m_minorFont(minorFont)
{
    if (styles.isEmpty())
        return;
    XmlPart xml(styles, QStringLiteral("word/styles.xml"));
    while (xml.next()) {
        if (!xml.isStart())
            continue;
        if (xml.name() == u"docDefaults")
            readDefaults(xml);
        else if (xml.name() == u"style")
            readStyle(xml);
    }
}

void DocxStyles::readDefaults(XmlPart& xml)
{
    while (xml.next() && !xml.isEnd()) {
        if (!xml.isStart())
            continue;
        if (xml.name() == u"rPr") {
            m_defaultRun = readRunProperties(xml);
            // Done at once because resolve() copies only the look and would lose the theme
            // reference.
            withThemeFont(m_defaultRun, m_majorFont, m_minorFont);
        } else if (xml.name() == u"pPr") {
            m_defaultPara = readParagraphProperties(xml);
        } else if (xml.name() != u"rPrDefault" && xml.name() != u"pPrDefault") {
            xml.skipElement();
        }
    }
}

void DocxStyles::readStyle(XmlPart& xml)
{
    const QString type = xml.attribute(u"type").toString();
    const QString id = xml.attribute(u"styleId").left(256).toString();
    // isOn() takes an empty value as on, so without the second test a style lacking the attribute
    // would count as the default.
    const bool isDefault = isOn(xml.attribute(u"default")) && xml.hasAttribute(u"default");
    // Other kinds, such as table styles, are passed over whole and never enter the table.
    if (type != u"paragraph" && type != u"character") {
        xml.skipElement();
        return;
    }
    Style style;
    while (xml.next() && !xml.isEnd()) {
        if (!xml.isStart())
            continue;
        const QStringView name = xml.name();
        if (name == u"basedOn") {
            // Cut to the same length as the ids, so that a long parent id still matches its style.
            style.basedOn = xml.attribute(u"val").left(256).toString();
        } else if (name == u"name") {
            // Built-in headings are known by name where a file leaves out their outline level.
            const QString styleName = xml.attribute(u"val").toString().toLower();
            if (styleName.startsWith(u"heading ")) {
                // "heading 3" gives outline level 2. A name with more text after the digit doesn't
                // convert, gives 0 and is ignored.
                const int level = QStringView(styleName).mid(8).toInt();
                if (level >= 1 && level <= 9) {
                    style.headingByName = true;
                    style.headingLevel = level - 1;
                }
            } else if (styleName == u"title") {
                style.headingByName = true;
                style.headingLevel = 0;
            }
        } else if (name == u"rPr") {
            style.run = readRunProperties(xml);
            withThemeFont(style.run, m_majorFont, m_minorFont);
            continue;
        } else if (name == u"pPr") {
            style.para = readParagraphProperties(xml);
            continue;
        }
        xml.skipElement();
    }
    // Waits until the whole style is read, since the name and the paragraph properties may come in
    // either order. A level the style states itself wins over its name.
    if (style.headingByName && !style.para.outlineLevel)
        style.para.outlineLevel = style.headingLevel;
    if (type == u"paragraph" && isDefault)
        m_defaultParagraph = id;
    // The prefix keeps a paragraph and a character style with the same id apart. A repeated id of
    // the same kind replaces the earlier style.
    if (!id.isEmpty() && m_styles.size() < 65536)
        m_styles.insert(type == u"character" ? QStringLiteral("c:") + id : id, style);
}

ResolvedStyle DocxStyles::resolve(const QString& key, bool withDefaults)
{
    // The chain from the style itself down to its first ancestor, bounded against loops.
    std::vector<const Style*> chain;
    QString at = key;
    const bool character = key.startsWith(u"c:");
    // The walk also ends at a parent that isn't in the table. Two styles based on each other are
    // visited in turn until the limit is reached.
    while (!at.isEmpty() && chain.size() < size_t(office::MaxStyleChain)) {
        auto it = m_styles.constFind(at);
        if (it == m_styles.constEnd())
            break;
        chain.push_back(&*it);
        // Parent ids are stored bare, so the prefix is put back to stay among character styles.
        at = it->basedOn.isEmpty() ? QString() : (character ? QStringLiteral("c:") + it->basedOn : it->basedOn);
    }
    ResolvedStyle r;
    if (withDefaults) {
        r.run = m_defaultRun.look;
        r.para = m_defaultPara.look;
        r.rightToLeft = m_defaultPara.rightToLeft;
    }
    // Goes from the oldest ancestor to the style itself, so the nearest statement has the last
    // word. Number and level are inherited separately: a parent with numId 3 and a child stating
    // only level 1 give list 3 at level 1.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        r.run.take((*it)->run.look);
        r.para.take((*it)->para.look);
        if ((*it)->para.numbering.numId)
            r.numbering.numId = (*it)->para.numbering.numId;
        if ((*it)->para.numbering.level)
            r.numbering.level = (*it)->para.numbering.level;
        if ((*it)->para.outlineLevel)
            r.outlineLevel = (*it)->para.outlineLevel;
        if ((*it)->para.rightToLeft)
            r.rightToLeft = (*it)->para.rightToLeft;
    }
    return r;
}

const ResolvedStyle& DocxStyles::paragraph(const QString& id)
{
    QString key = id;
    // Settled before the cache is searched, so all unknown ids share the default style's entry. If
    // there is no default style either, the key is empty and the result is the document defaults
    // alone.
    if (key.isEmpty() || !m_styles.contains(key))
        key = m_defaultParagraph;
    auto it = m_paragraphCache.constFind(key);
    if (it != m_paragraphCache.constEnd())
        return *it;
    // The reference points into the cache, and QHash doesn't promise that it stays valid after a
    // later insertion.
    return *m_paragraphCache.insert(key, resolve(key, true));
}

const ResolvedStyle& DocxStyles::character(const QString& id)
{
    auto it = m_characterCache.constFind(id);
    if (it != m_characterCache.constEnd())
        return *it;
    // Leaves out the document defaults, which would otherwise override the paragraph style when
    // this is laid over it. An unknown id gives a style that states nothing.
    return *m_characterCache.insert(id, resolve(QStringLiteral("c:") + id, false));
}

} // namespace docx
