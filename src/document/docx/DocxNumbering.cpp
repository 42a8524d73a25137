/*
 * Loads the numbering part into two tables and then counts through them as paragraphs ask for
 * labels. The constructor stores level definitions by abstract id, and lists by number id, where a
 * list refers to one definition and carries its own counters. next() goes from list to definition,
 * moves the counter on and builds the text. Since that changes the counters, it has to be called
 * once for a numbered paragraph and in document order; an extra call would use up a number.
 */
#include "DocxNumbering.h"

#include "DocxProperties.h"
#include "document/office/XmlPart.h"

#include <algorithm>

namespace docx {

using office::NumberStyle;
using office::XmlPart;

namespace {

// Names are matched exactly, and an empty or unfamiliar one ends up as Decimal, so such a level
// still shows numbers.
NumberStyle numberStyle(QStringView format)
{
    if (format == u"bullet")
        return NumberStyle::Bullet;
    if (format == u"none")
        return NumberStyle::None;
    if (format == u"decimalZero")
        return NumberStyle::DecimalZero;
    if (format == u"lowerLetter")
        return NumberStyle::LowerLetter;
    if (format == u"upperLetter")
        return NumberStyle::UpperLetter;
    if (format == u"lowerRoman")
        return NumberStyle::LowerRoman;
    if (format == u"upperRoman")
        return NumberStyle::UpperRoman;
    return NumberStyle::Decimal; // ordinal, cardinal text and the national forms count as numbers here
}

// Holds the result within a million either way, which leaves room for a counter to go up from its
// start value without overflowing int. Text that isn't an int gives the fallback.
int number(QStringView value, int fallback)
{
    bool ok = false;
    const int n = value.toInt(&ok);
    return ok ? std::clamp(n, -1000000, 1000000) : fallback;
}

constexpr int MaxLists = 65536;

} // namespace

// Expects the reader on the level's start tag and leaves it on the matching end tag. Whatever the
// level doesn't state keeps the defaults of Level. Children have to be consumed whole, by
// skipElement() or by a properties reader, because the loop takes the first end tag it meets for
// the level's own.
DocxNumbering::Level DocxNumbering::readLevel(XmlPart& xml)
{
    Level level;
    level.defined = true;
    while (xml.next() && !xml.isEnd()) {
        if (!xml.isStart())
            continue;
        const QStringView name = xml.name();
        const QStringView val = xml.attribute(u"val");
        if (name == u"start") {
            level.start = number(val, 1);
        } else if (name == u"numFmt") {
            level.style = numberStyle(val);
        } else if (name == u"lvlText") {
            level.text = val.left(64).toString();
        } else if (name == u"suff") {
            level.suffix = val == u"space" ? QStringLiteral(" ") : val == u"nothing" ? QString() : QStringLiteral("\t");
        } else if (name == u"pPr") {
            level.indents = readParagraphProperties(xml).look;
            continue;
        } else if (name == u"rPr") {
            level.look = readRunProperties(xml).look;
            continue;
        }
        xml.skipElement();
    }
    return level;
}

DocxNumbering::DocxNumbering(const QByteArray& numbering)
{
    if (numbering.isEmpty())
        return;
    XmlPart xml(numbering, QStringLiteral("word/numbering.xml"));
    while (xml.next()) {
        if (!xml.isStart())
            continue;
        if (xml.name() == u"abstractNum" && m_abstract.size() < MaxLists) {
            const int id = number(xml.attribute(u"abstractNumId"), -1);
            Levels levels;
            while (xml.next() && !xml.isEnd()) {
                if (!xml.isStart())
                    continue;
                if (xml.name() == u"lvl") {
                    const int ilvl = number(xml.attribute(u"ilvl"), -1);
                    Level level = readLevel(xml);
                    // The level has already been read here, so the reader is past it even when the
                    // index is missing or outside 0 to 8 and the level is dropped.
                    if (ilvl >= 0 && ilvl < 9)
                        levels[size_t(ilvl)] = level;
                    continue;
                }
                xml.skipElement();
            }
            m_abstract.insert(id, levels);
        } else if (xml.name() == u"num" && m_lists.size() < MaxLists) {
            const int id = number(xml.attribute(u"numId"), -1);
            List list;
            while (xml.next() && !xml.isEnd()) {
                if (!xml.isStart())
                    continue;
                if (xml.name() == u"abstractNumId") {
                    list.abstractId = number(xml.attribute(u"val"), -1);
                } else if (xml.name() == u"lvlOverride") {
                    // Taken before the inner loop moves the reader on to the children, whose
                    // attributes are different ones.
                    const int ilvl = number(xml.attribute(u"ilvl"), -1);
                    while (xml.next() && !xml.isEnd()) {
                        if (xml.isStart() && xml.name() == u"startOverride" && ilvl >= 0 && ilvl < 9)
                            list.startOverride[size_t(ilvl)] = number(xml.attribute(u"val"), 1);
                        if (xml.isStart())
                            xml.skipElement();
                    }
                    continue;
                }
                xml.skipElement();
            }
            m_lists.insert(id, list);
        }
    }
}

// With starts of 1 and "%1.%2." at level 1, calls for levels 0, 1, 1, 0, 1 count 1, 1.1, 1.2, 2,
// 2.1. Lists that share a definition still count apart.
std::optional<DocxNumbering::Label> DocxNumbering::next(int numId, int levelIndex)
{
    auto list = m_lists.find(numId);
    if (list == m_lists.end())
        return std::nullopt;
    auto abstract = m_abstract.constFind(list->abstractId);
    if (abstract == m_abstract.constEnd())
        return std::nullopt;
    const Levels& levels = *abstract;
    const size_t at = size_t(std::clamp(levelIndex, 0, 8));
    const Level& level = levels[at];

    // An override given by the list itself goes before the start value of the shared definition.
    auto startOf = [&](size_t l) { return list->startOverride[l].value_or(levels[l].start); };
    list->counters[at] = list->started[at] ? list->counters[at] + 1 : startOf(at);
    list->started[at] = true;
    // Clearing the flag is enough to restart the deeper levels: their next label takes the start
    // value again, whatever the old counter holds.
    for (size_t deeper = at + 1; deeper < 9; ++deeper)
        list->started[deeper] = false;

    Label label;
    label.look = level.look;
    label.indents = level.indents;
    // The level has been counted all the same, and the label carries its look and indents with
    // empty text and no suffix.
    if (level.style == NumberStyle::None)
        return label;
    if (level.style == NumberStyle::Bullet) {
        label.text = office::visibleBullet(level.text) + level.suffix;
        // A bullet stored as a symbol font's private character is shown as a Unicode bullet, in
        // the text's font: the symbol font, where there is one, has no such character.
        if (label.text != level.text + level.suffix)
            label.look.font.reset();
        return label;
    }
    // "%1.%2." : each %n is level n's own counter in its own style.
    QString text;
    // At level 1 with counters 2 and 3, "%1.%2." becomes "2.3." before the suffix. A percent sign
    // without a digit from 1 to 9 after it is copied as it is.
    for (qsizetype i = 0; i < level.text.size(); ++i) {
        const QChar c = level.text.at(i);
        if (c == u'%' && i + 1 < level.text.size() && level.text.at(i + 1) >= u'1' && level.text.at(i + 1) <= u'9') {
            const size_t ref = size_t(level.text.at(i + 1).unicode() - u'1');
            // A level not yet begun shows its start value without being marked as started. So a
            // list that opens at level 1 gives "1.1.", and the first paragraph at level 0 after it
            // still gets 1.
            const int value = list->started[ref] ? list->counters[ref] : startOf(ref);
            text += office::formatListNumber(value, levels[ref].style);
            ++i;
        } else {
            text += c;
        }
    }
    label.text = text + level.suffix;
    return label;
}

} // namespace docx
