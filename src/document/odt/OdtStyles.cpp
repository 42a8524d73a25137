/*
 * Collects the fonts, styles and list styles of an ODT's XML parts by name and works out on
 * request what a named style comes to. read finds the containers, readContainer and readStyle
 * store a style with just the properties it sets, and inheritance is left until paragraph or text
 * asks. The chain of parents is then walked and applied from the oldest down, over the default
 * paragraph style or over the look around a span. Fonts have to be declared before the styles that
 * use them, since a font name is turned into its family while the style is read.
 */
#include "OdtStyles.h"

#include "document/office/Limits.h"
#include "document/office/ScriptWriter.h"
#include "document/office/XmlPart.h"
#include "document/rtf/Lengths.h"

#include <QColor>
#include <algorithm>
#include <cmath>
#include <vector>

namespace odt {

using office::Paint;
using office::XmlPart;

namespace {

// Bounds the styles, list styles and font kinds kept, each on its own; entries past it are
// dropped. The cache of resolved paragraphs is emptied instead.
constexpr int MaxStyles = 65536;

// Goes through twips, so a size is cut to twentieths of a point: 10.58pt is 211 twips, that is
// 10.55.
std::optional<double> points(QStringView length)
{
    if (const std::optional<int> t = twips(length))
        return *t / 20.0;
    return std::nullopt;
}

// No value means the style says nothing and inherits; Paint{} is a value of its own that overrides
// an inherited colour. "#ff8000" gives 255, 128, 0.
std::optional<Paint> colour(QStringView value)
{
    if (value == u"transparent")
        return Paint{};
    if (value.size() != 7 || !value.startsWith(u'#'))
        return std::nullopt;
    bool ok = false;
    const uint rgb = value.mid(1).toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return Paint{false, qRgb(int(rgb >> 16) & 0xFF, int(rgb >> 8) & 0xFF, int(rgb) & 0xFF)};
}

office::NumberStyle numberStyle(QStringView format)
{
    if (format.isEmpty())
        return office::NumberStyle::None;
    if (format == u"a")
        return office::NumberStyle::LowerLetter;
    if (format == u"A")
        return office::NumberStyle::UpperLetter;
    if (format == u"i")
        return office::NumberStyle::LowerRoman;
    if (format == u"I")
        return office::NumberStyle::UpperRoman;
    return office::NumberStyle::Decimal;
}

QString unquoted(QStringView family)
{
    QStringView f = family.trimmed();
    if (f.size() >= 2 && (f.front() == u'\'' || f.front() == u'"') && f.back() == f.front())
        f = f.mid(1, f.size() - 2);
    return f.left(256).toString();
}

// Text that is no int gives the fallback, a number out of range the nearest bound: for a list
// level of 0 to 10, "x" gives 0 and "12" gives 10.
int clampedInt(QStringView value, int fallback, int low, int high)
{
    bool ok = false;
    const int n = value.toInt(&ok);
    return ok ? std::clamp(n, low, high) : fallback;
}

} // namespace

// Works by the unit at the end: 1.5cm is 1.5 * 566.93 = 850.4, cut to 850. A length with none of
// these units, such as a percentage, gives no value, so callers leave the property unset.
std::optional<int> twips(QStringView length)
{
    static const struct {
        const char16_t* unit;
        double twips;
    } units[] = {{u"cm", 1440 / 2.54}, {u"mm", 144 / 2.54}, {u"in", 1440}, {u"pt", 20}, {u"pc", 240}, {u"px", 15}};
    for (const auto& u : units) {
        const QStringView unit(u.unit);
        if (length.endsWith(unit)) {
            bool ok = false;
            const double n = length.chopped(unit.size()).toDouble(&ok);
            if (!ok || !std::isfinite(n))
                return std::nullopt;
            return int(std::clamp(n * u.twips, -double(rtf::MaxLengthTwips), double(rtf::MaxLengthTwips)));
        }
    }
    return std::nullopt;
}

// Stops on the start of untilElement and leaves the reader there for the caller. The document
// roots are entered without a call, so the loop has to run past ends instead of stopping at the
// first.
void OdtStyles::read(XmlPart& xml, const QString& untilElement)
{
    while (xml.next()) {
        if (!xml.isStart())
            continue;
        const QStringView name = xml.name();
        if (name == untilElement)
            return;
        if (name == u"font-face-decls" || name == u"styles" || name == u"automatic-styles")
            readContainer(xml);
        else if (name != u"document-styles" && name != u"document-content")
            xml.skipElement();
    }
}

void OdtStyles::readContainer(XmlPart& xml)
{
    while (xml.next() && !xml.isEnd()) {
        if (!xml.isStart())
            continue;
        const QStringView name = xml.name();
        if (name == u"font-face") {
            const QString family = unquoted(xml.attribute(u"font-family"));
            m_fontFaces.insert(xml.attribute(u"name").left(256).toString(), family);
            const QFont::StyleHint kind = office::fontKindByFamily(xml.attribute(u"font-family-generic"));
            // Kept under the family and not the declared name, because the family is what a run's
            // font holds once the name is resolved.
            if (kind != QFont::AnyStyle && m_fontKinds.size() < MaxStyles)
                m_fontKinds.insert(family, kind);
            xml.skipElement();
        } else if (name == u"style") {
            readStyle(xml, false);
        } else if (name == u"default-style") {
            readStyle(xml, true);
        } else if (name == u"list-style") {
            // The name is copied first, as readListStyle moves the reader off the attributes. The
            // list is read even when the table is full, so that the reader gets past it.
            const QString listName = xml.attribute(u"name").left(256).toString();
            ListStyle list;
            readListStyle(xml, list);
            if (m_lists.size() < MaxStyles)
                m_lists.insert(listName, list);
        } else if (name == u"outline-style") {
            // Read straight into m_outline, so a later part replaces only the levels it defines.
            readListStyle(xml, m_outline);
        } else {
            xml.skipElement();
        }
    }
}

void OdtStyles::readStyle(XmlPart& xml, bool isDefault)
{
    // A copy: the reader's attributes are gone once it reads on.
    const QString family = xml.attribute(u"family").toString();
    if (family != u"paragraph" && family != u"text") {
        xml.skipElement();
        return;
    }
    Style style;
    style.parent = xml.attribute(u"parent-style-name").left(256).toString();
    style.listStyle = xml.attribute(u"list-style-name").left(256).toString();
    const QString key =
        (family == u"paragraph" ? QStringLiteral("P:") : QStringLiteral("T:")) + xml.attribute(u"name").left(256).toString();
    while (xml.next() && !xml.isEnd()) {
        if (!xml.isStart())
            continue;
        if (xml.name() == u"text-properties")
            readTextProperties(xml, style);
        else if (xml.name() == u"paragraph-properties")
            readParagraphProperties(xml, style);
        else
            xml.skipElement();
    }
    if (isDefault) {
        if (family == u"paragraph")
            m_defaultParagraph = style;
    } else if (m_styles.size() < MaxStyles) {
        m_styles.insert(key, style);
        // A cached result may rest on the style just added or replaced, as its own or as a parent.
        m_paragraphCache.clear();
    }
}

// Sets just the properties the element names; the others stay unset, so the parent's show through
// when the style is resolved.
void OdtStyles::readTextProperties(XmlPart& xml, Style& style)
{
    office::RunLook& look = style.run;
    const QStringView fontName = xml.attribute(u"font-name");
    if (!fontName.isEmpty()) {
        const QString face = m_fontFaces.value(fontName.toString());
        look.font = face.isEmpty() ? fontName.left(256).toString() : face;
    } else if (xml.hasAttribute(u"font-family")) {
        look.font = unquoted(xml.attribute(u"font-family"));
    }
    const QStringView size = xml.attribute(u"font-size");
    // A percentage needs the parent's size, which is not known until the chain is resolved, so it
    // is kept aside.
    if (size.endsWith(u'%')) {
        bool ok = false;
        const double percent = size.chopped(1).toDouble(&ok);
        if (ok && percent > 0 && percent < 10000)
            style.sizePercent = percent;
    } else if (const std::optional<double> pt = points(size); pt && *pt > 0) {
        // 10.5pt is stored as 21 half-points; a tiny size such as 0.1pt rounds to 0 and is raised
        // to 1.
        look.halfPoints = std::clamp(int(std::lround(*pt * 2)), 1, rtf::MaxFontPoints * 2);
    }
    const QStringView weight = xml.attribute(u"font-weight");
    // "normal" and 400 give false and not unset, which lets a style turn off the bold it inherits.
    if (!weight.isEmpty())
        look.bold = weight == u"bold" || weight.toInt() >= 600;
    const QStringView italic = xml.attribute(u"font-style");
    if (!italic.isEmpty())
        look.italic = italic == u"italic" || italic == u"oblique";
    const QStringView underline = xml.attribute(u"text-underline-style");
    if (!underline.isEmpty())
        look.underline = underline != u"none";
    const QStringView strike = xml.attribute(u"text-line-through-style");
    if (!strike.isEmpty())
        look.strike = strike != u"none";
    if (xml.attribute(u"display") == u"none")
        look.hidden = true;
    if (xml.attribute(u"use-window-font-color") == u"true")
        look.colour = Paint{};
    else if (std::optional<Paint> c = colour(xml.attribute(u"color")))
        look.colour = c;
    if (std::optional<Paint> c = colour(xml.attribute(u"background-color")))
        look.highlight = c;
    xml.skipElement();
}

void OdtStyles::readParagraphProperties(XmlPart& xml, Style& style)
{
    office::ParaLook& look = style.para;
    const QStringView align = xml.attribute(u"text-align");
    if (align == u"center")
        look.align = rtf::Align::Center;
    else if (align == u"end" || align == u"right")
        look.align = rtf::Align::Right;
    else if (align == u"justify")
        look.align = rtf::Align::Justify;
    else if (!align.isEmpty())
        look.align = rtf::Align::Left;
    if (const std::optional<int> t = twips(xml.attribute(u"margin-left")))
        look.left = t;
    if (const std::optional<int> t = twips(xml.attribute(u"margin-right")))
        look.right = t;
    if (const std::optional<int> t = twips(xml.attribute(u"text-indent")))
        look.first = t;
    if (const std::optional<int> t = twips(xml.attribute(u"margin-top")))
        look.before = std::max(0, *t);
    if (const std::optional<int> t = twips(xml.attribute(u"margin-bottom")))
        look.after = std::max(0, *t);
    xml.skipElement();
}

void OdtStyles::readListStyle(XmlPart& xml, ListStyle& list)
{
    while (xml.next() && !xml.isEnd()) {
        if (!xml.isStart())
            continue;
        const QStringView name = xml.name();
        const bool bullet = name == u"list-level-style-bullet";
        const bool number = name == u"list-level-style-number" || name == u"outline-level-style";
        if (!bullet && !number) {
            xml.skipElement();
            continue;
        }
        // Level 0 marks a missing or unreadable number: the element is read through, but nothing
        // is stored.
        const int levelNumber = clampedInt(xml.attribute(u"level"), 0, 0, 10);
        ListLevel level;
        level.defined = true;
        level.prefix = xml.attribute(u"num-prefix").left(64).toString();
        level.suffix = xml.attribute(u"num-suffix").left(64).toString();
        if (bullet) {
            level.style = office::NumberStyle::Bullet;
            level.bullet = office::visibleBullet(xml.attribute(u"bullet-char").left(8).toString());
        } else {
            level.style = numberStyle(xml.attribute(u"num-format"));
            level.start = clampedInt(xml.attribute(u"start-value"), 1, -1000000, 1000000);
            level.displayLevels = clampedInt(xml.attribute(u"display-levels"), 1, 1, 10);
        }
        // The label's position: where the item's text stands and where its first line begins.
        const int depth = xml.depth();
        // list-level-properties is entered without a call, so its end comes up here too; the depth
        // tells it from the end of the level.
        while (xml.next() && !(xml.isEnd() && xml.depth() == depth)) {
            if (!xml.isStart())
                continue;
            if (xml.name() == u"list-level-properties")
                continue; // its alignment child follows
            if (xml.name() == u"list-level-label-alignment") {
                level.indents.left = twips(xml.attribute(u"margin-left"));
                level.indents.first = twips(xml.attribute(u"text-indent"));
            }
            xml.skipElement();
        }
        if (levelNumber >= 1)
            list[size_t(levelNumber - 1)] = level;
    }
}

// Applies the text style `key` and its parents over `below`. An unknown name leaves an empty chain
// and `below` unchanged.
office::RunLook OdtStyles::resolveRun(const QString& key, const office::RunLook& below)
{
    std::vector<const Style*> chain;
    const QString prefix = key.left(2);
    QString at = key;
    // The bound also ends a chain of styles that name each other as parents.
    while (chain.size() < size_t(office::MaxStyleChain)) {
        auto it = m_styles.constFind(at);
        if (it == m_styles.constEnd())
            break;
        chain.push_back(&*it);
        if (it->parent.isEmpty())
            break;
        at = prefix + it->parent;
    }
    office::RunLook look = below;
    // From the oldest ancestor to the style itself, so the nearest setting wins.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        look.take((*it)->run);
        // A percentage is of the size reached so far: 80% over 24 half-points gives 19, from 19.2,
        // and 50% in a child then gives 10. With no size known, 24 (12 pt) stands in.
        if ((*it)->sizePercent && !(*it)->run.halfPoints)
            look.halfPoints =
                std::clamp(int(std::lround(look.halfPoints.value_or(24) * *(*it)->sizePercent / 100)), 1, rtf::MaxFontPoints * 2);
    }
    return look;
}

// Starts from the default paragraph style, so an unknown name gives the defaults alone.
ResolvedStyle OdtStyles::resolveParagraph(const QString& key)
{
    ResolvedStyle r;
    r.run = m_defaultParagraph.run;
    r.para = m_defaultParagraph.para;
    std::vector<const Style*> chain;
    QString at = key;
    while (chain.size() < size_t(office::MaxStyleChain)) {
        auto it = m_styles.constFind(at);
        if (it == m_styles.constEnd())
            break;
        chain.push_back(&*it);
        if (it->parent.isEmpty())
            break;
        at = QStringLiteral("P:") + it->parent;
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        r.run.take((*it)->run);
        if ((*it)->sizePercent && !(*it)->run.halfPoints)
            r.run.halfPoints = std::clamp(int(std::lround(r.run.halfPoints.value_or(24) * *(*it)->sizePercent / 100)), 1,
                                          rtf::MaxFontPoints * 2);
        r.para.take((*it)->para);
        if (!(*it)->listStyle.isEmpty())
            r.listStyle = (*it)->listStyle;
    }
    return r;
}

// The reference is good until the next call, which may clear or regrow the cache.
const ResolvedStyle& OdtStyles::paragraph(const QString& name)
{
    auto it = m_paragraphCache.constFind(name);
    if (it != m_paragraphCache.constEnd())
        return *it;
    if (m_paragraphCache.size() > MaxStyles)
        m_paragraphCache.clear();
    return *m_paragraphCache.insert(name, resolveParagraph(QStringLiteral("P:") + name));
}

office::RunLook OdtStyles::text(const QString& name, const office::RunLook& below)
{
    return resolveRun(QStringLiteral("T:") + name, below);
}

// Null for an unknown name. The pointer leads into m_lists, so it holds only until more styles are
// read.
const ListStyle* OdtStyles::list(const QString& name) const
{
    auto it = m_lists.constFind(name);
    return it == m_lists.constEnd() ? nullptr : &*it;
}

} // namespace odt
