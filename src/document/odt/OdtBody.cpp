/*
 * Feeds the body of an OpenDocument text to the script writer by recursive descent over a reader
 * that only goes forward. blocks picks a method by element name; paragraph resolves the style,
 * writes a due label and passes the rest to inlineContent, while list and table come back to
 * blocks for their contents. A method is entered on its element's start and leaves the reader on
 * that element's end, so a caller's loop ends at its own container's end. m_list tells paragraph
 * where it stands in nested lists, and m_afterSpace carries the collapsing of white space from run
 * to run.
 */
#include "OdtBody.h"

#include "document/office/Limits.h"
#include "document/office/XmlPart.h"

namespace odt {

using office::RunLook;
using office::XmlPart;

namespace {

// Repeated empty cells at a row's end show nothing; a hostile count is not worth repeating.
constexpr int MaxRepeatedCells = 256;
constexpr int MaxSpaces = 4096;

// Elements of a paragraph that hold no text of the body: notes (footnotes and endnotes),
// annotations (comments), frames and drawings, the markup of a ruby's reading.
bool isLeftOutInline(QStringView name)
{
    // An element missing from this list is not dropped: inlineContent goes into names it does not
    // know and shows their text.
    return name == u"note" || name == u"annotation" || name == u"annotation-end" || name == u"frame" || name == u"custom-shape" ||
           name == u"rect" || name == u"line" || name == u"ellipse" || name == u"g" || name == u"control" ||
           name == u"ruby-text" || name == u"tracked-changes" || name == u"change" || name == u"change-start" ||
           name == u"change-end" || name == u"connector" || name == u"polygon" || name == u"path" || name == u"a-events";
}

} // namespace

void OdtBody::read(XmlPart& xml) { blocks(xml); }

void OdtBody::blocks(XmlPart& xml)
{
    while (xml.next() && !xml.isEnd()) {
        if (!xml.isStart())
            continue;
        const QStringView name = xml.name();
        if (name == u"p")
            paragraph(xml, false);
        else if (name == u"h")
            paragraph(xml, true);
        else if (name == u"list")
            list(xml);
        else if (name == u"table")
            table(xml);
        else if (name == u"section" || name == u"index-body" || name == u"table-of-content" || name == u"alphabetical-index" ||
                 name == u"illustration-index" || name == u"user-index" || name == u"bibliography" || name == u"object-index" ||
                 name == u"table-index" || name == u"index-title")
            blocks(xml);
        else if (name == u"bookmark" || name == u"bookmark-start") {
            m_writer.bookmark(xml.attribute(u"name").toString());
            xml.skipElement();
        } else
            xml.skipElement(); // tracked changes' deleted text, declarations, forms, index sources
    }
}

// Moves the counter of level `at` on by one and returns the label with a closing tab, or an empty
// string when there is nothing to show. Bullets and unnumbered levels count as well, so a deeper
// level that shows this one's number finds it up to date.
QString OdtBody::label(const ListLevel& level, Counters& counters, int at)
{
    counters.value[size_t(at)] = counters.started[size_t(at)] ? counters.value[size_t(at)] + 1 : level.start;
    counters.started[size_t(at)] = true;
    // Deeper levels begin again under the new item: after 1, 1.1, 1.2 and 2 the next sub-item is
    // 2.1.
    for (size_t deeper = size_t(at) + 1; deeper < 10; ++deeper)
        counters.started[deeper] = false;
    if (level.style == office::NumberStyle::Bullet)
        return level.bullet.isEmpty() ? QString() : level.bullet + QLatin1Char('\t');
    if (level.style == office::NumberStyle::None)
        return level.prefix.isEmpty() && level.suffix.isEmpty() ? QString() : level.prefix + level.suffix + QLatin1Char('\t');
    QString number;
    // With at = 2 and displayLevels = 2 this is 1, so the second and third levels show; more
    // display levels than there are start at 0.
    const int from = std::max(0, at - level.displayLevels + 1);
    for (int l = from; l <= at; ++l) {
        if (!number.isEmpty())
            number += QLatin1Char('.');
        const ListLevel* shown = &level;
        if (m_list.style && l != at)
            shown = &(*m_list.style)[size_t(l)];
        // An enclosing level that has not counted yet shows its start value but stays unstarted,
        // so its first own item still gets that value.
        const int value = counters.started[size_t(l)] ? counters.value[size_t(l)] : shown->start;
        number += office::formatListNumber(value, l == at                                       ? level.style
                                                  : shown->style == office::NumberStyle::Bullet ? office::NumberStyle::Decimal
                                                                                                : shown->style);
    }
    return level.prefix + number + level.suffix + QLatin1Char('\t');
}

void OdtBody::paragraph(XmlPart& xml, bool heading)
{
    const ResolvedStyle style = m_styles.paragraph(xml.attribute(u"style-name").toString());
    office::ParaLook para = style.para;
    m_afterSpace = true;

    if (heading) {
        bool ok = false;
        const int level = std::clamp(xml.attribute(u"outline-level").toInt(&ok), 1, 10);
        m_writer.heading(ok ? level : 1);
        const ListLevel& outline = m_styles.outline()[size_t(ok ? level - 1 : 0)];
        if (outline.defined && m_list.level < 0) {
            // label runs even for an unnumbered outline level, whose text is then dropped, because
            // deeper headings rely on its count.
            const QString shown = label(outline, m_outlineCounters, ok ? level - 1 : 0);
            if (!shown.isEmpty() && outline.style != office::NumberStyle::None)
                m_writer.text(shown, style.run);
        }
    }
    // Only the first paragraph of an item takes the label; a header's paragraphs neither show nor
    // count one.
    if (m_list.level >= 0 && m_list.labelDue && !m_list.header) {
        m_list.labelDue = false;
        // An item takes the list style of its list, or the one its paragraph style names.
        const ListStyle* listStyle = m_list.style ? m_list.style : m_styles.list(style.listStyle);
        if (listStyle) {
            // Lists nested deeper than ten share the tenth level's style and counter.
            const ListLevel& level = (*listStyle)[size_t(std::min(m_list.level, 9))];
            if (level.defined) {
                para.take(level.indents);
                const QString shown = label(level, *m_list.counters, std::min(m_list.level, 9));
                // The label goes straight to the writer, as text() would turn its tab into a
                // space. m_afterSpace stays true, so white space before the item's first word is
                // still dropped.
                if (!shown.isEmpty())
                    m_writer.text(shown, style.run);
            }
        }
    }
    inlineContent(xml, style.run);
    m_writer.endParagraph(para, style.run);
}

// m_afterSpace outlives the call, so white space split over spans still collapses: "a " followed
// by " b" in the next span gives "a b".
void OdtBody::text(QStringView text, const RunLook& look)
{
    // Runs of white space, line ends among them, show as one space; at the start of a paragraph
    // as none.
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r') {
            if (!m_afterSpace)
                shown += QLatin1Char(' ');
            m_afterSpace = true;
        } else {
            shown += c;
            m_afterSpace = false;
        }
    }
    if (!shown.isEmpty())
        m_writer.text(shown, look);
}

void OdtBody::inlineContent(XmlPart& xml, const RunLook& look)
{
    while (xml.next() && !xml.isEnd()) {
        if (xml.isText()) {
            text(xml.text(), look);
            continue;
        }
        if (!xml.isStart())
            continue;
        const QStringView name = xml.name();
        if (name == u"span") {
            inlineContent(xml, m_styles.text(xml.attribute(u"style-name").toString(), look));
        } else if (name == u"s") {
            bool ok = false;
            const int count = std::clamp(xml.attribute(u"c").toInt(&ok), 1, MaxSpaces);
            m_writer.text(QString(ok ? count : 1, QLatin1Char(' ')), look);
            // These spaces are meant literally, so a plain space after them shows too.
            m_afterSpace = false;
            xml.skipElement();
        } else if (name == u"tab") {
            m_writer.tab(look);
            m_afterSpace = false;
            xml.skipElement();
        } else if (name == u"line-break") {
            m_writer.lineBreak(look);
            // A new line begins like a paragraph: white space right after the break is dropped.
            m_afterSpace = true;
            xml.skipElement();
        } else if (name == u"bookmark" || name == u"bookmark-start") {
            m_writer.bookmark(xml.attribute(u"name").toString());
            xml.skipElement();
        } else if (name == u"soft-page-break" || name == u"bookmark-end" || isLeftOutInline(name)) {
            xml.skipElement();
        } else {
            // Links, fields (their content is the value they show), meta data around text, a
            // ruby's base: the text inside is shown as the paragraph's.
            inlineContent(xml, look);
        }
    }
}

void OdtBody::list(XmlPart& xml)
{
    const ListContext outer = m_list;
    ListContext inner;
    inner.level = outer.level + 1;
    const QString styleName = xml.attribute(u"style-name").toString();
    // A name that no style carries gives null, and paragraph then falls back on the list style its
    // paragraph style names.
    inner.style = styleName.isEmpty() ? outer.style : m_styles.list(styleName);
    if (outer.level >= 0) {
        // A list in an item counts on at its own level of the enclosing list.
        inner.counters = outer.counters;
    } else {
        // Continuing shares the Counters object itself: a list continuing one that ended at 3
        // begins at 4. A known continue-list id goes before continue-numbering, which looks for
        // the last outermost list of the same style name.
        const QString continues = xml.attribute(u"continue-list").toString();
        if (!continues.isEmpty() && m_listsById.contains(continues))
            inner.counters = m_listsById.value(continues);
        else if (xml.attribute(u"continue-numbering") == u"true" && m_lastListByStyle.contains(styleName))
            inner.counters = m_lastListByStyle.value(styleName);
        else
            inner.counters = std::make_shared<Counters>();
        if (m_listsById.size() < 65536) {
            const QString id = xml.attribute(u"id").toString();
            if (!id.isEmpty())
                m_listsById.insert(id, inner.counters);
            m_lastListByStyle.insert(styleName, inner.counters);
        }
    }
    while (xml.next() && !xml.isEnd()) {
        if (!xml.isStart())
            continue;
        const QStringView name = xml.name();
        if (name == u"list-item" || name == u"list-header") {
            // Each item starts from a fresh copy of inner, so its label is due again whatever the
            // previous item's blocks did to m_list.
            m_list = inner;
            m_list.labelDue = true;
            m_list.header = name == u"list-header";
            bool ok = false;
            const int start = xml.attribute(u"start-value").toInt(&ok);
            if (ok && inner.level < 10) {
                // label adds one before it shows a started counter, so start-value 5 is stored as
                // 4. Levels past the tenth have no counter slot, which the check above keeps out.
                inner.counters->value[size_t(inner.level)] = start - 1;
                inner.counters->started[size_t(inner.level)] = true;
            }
            blocks(xml);
        } else {
            xml.skipElement();
        }
    }
    m_list = outer;
}

void OdtBody::table(XmlPart& xml)
{
    const ListContext outer = m_list;
    m_list = ListContext(); // a table in a list item is no part of the list
    m_writer.enterTable();
    // Row groups are entered without a call of their own, so their ends turn up in this loop; only
    // an end at the table's depth closes it.
    const int depth = xml.depth();
    while (xml.next() && !(xml.isEnd() && xml.depth() == depth)) {
        if (!xml.isStart())
            continue;
        const QStringView name = xml.name();
        if (name == u"table-row")
            row(xml);
        else if (name != u"table-header-rows" && name != u"table-rows" && name != u"table-row-group")
            xml.skipElement();
    }
    m_writer.leaveTable();
    m_list = outer;
}

void OdtBody::row(XmlPart& xml)
{
    while (xml.next() && !xml.isEnd()) {
        if (!xml.isStart())
            continue;
        if (xml.name() != u"table-cell") {
            xml.skipElement(); // covered cells stand under a merged one: nothing of their own
            continue;
        }
        bool ok = false;
        // Read before blocks moves the reader on. A count of 3 ends three cells in all; a missing
        // or unreadable one ends one.
        const int repeated = std::clamp(xml.attribute(u"number-columns-repeated").toInt(&ok), 1, MaxRepeatedCells);
        blocks(xml);
        m_writer.endCell();
        for (int i = 1; ok && i < repeated; ++i)
            m_writer.endCell();
    }
    m_writer.endRow(RunLook());
}

} // namespace odt
