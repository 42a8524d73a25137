#include "DocxBody.h"

#include "document/office/Unreadable.h"
#include "document/office/XmlPart.h"

namespace docx {

using office::RunLook;
using office::XmlPart;

namespace {

constexpr size_t MaxOpenFields = 64;

// Elements that only wrap content of the same kind as around them. Everything else that is no
// paragraph, run or table is left out: deleted and moved-away text of tracked changes, pictures,
// drawings and objects, math, section and table properties.
bool isWrapper(QStringView name)
{
    return name == u"ins" || name == u"moveTo" || name == u"hyperlink" || name == u"smartTag" || name == u"customXml" ||
           name == u"sdt" || name == u"sdtContent" || name == u"dir" || name == u"bdo" || name == u"fldSimple";
}

} // namespace

DocxBody::DocxBody(DocxStyles& styles, DocxNumbering& numbering, office::ScriptWriter& writer)
    : m_styles(styles), m_numbering(numbering), m_writer(writer)
{}

void DocxBody::read(XmlPart& xml)
{
    while (xml.next()) {
        if (xml.isStart() && xml.name() == u"body") {
            blocks(xml);
            return;
        }
    }
    office::damaged(QStringLiteral("word/document.xml has no body"));
}

bool DocxBody::showingText() const
{
    for (bool inResult : m_fields)
        if (!inResult)
            return false;
    return true;
}

// Paragraphs and tables, in the body, a cell or a content control.
void DocxBody::blocks(XmlPart& xml)
{
    while (xml.next() && !xml.isEnd()) {
        if (!xml.isStart())
            continue;
        const QStringView name = xml.name();
        if (name == u"p")
            paragraph(xml);
        else if (name == u"tbl")
            table(xml);
        else if (name == u"bookmarkStart")
            bookmark(xml);
        else if (isWrapper(name))
            blocks(xml);
        else
            xml.skipElement();
    }
}

RunLook DocxBody::runLook(const RunProperties& direct) const
{
    RunLook look = m_paraStyle ? m_paraStyle->run : RunLook();
    if (!direct.style.isEmpty())
        look.take(m_styles.character(direct.style).run);
    RunLook own = direct.look;
    if (!own.font && !direct.themeFont.isEmpty()) {
        const QString font = m_styles.themeFont(direct.themeFont);
        if (!font.isEmpty())
            own.font = font;
    }
    look.take(own);
    return look;
}

void DocxBody::startParagraph(const ParagraphProperties& props)
{
    m_started = true;
    m_paraStyle = &m_styles.paragraph(props.style);
    // Numbering: the paragraph's own, else its style's; numId 0 says "none".
    NumberingRef numbering = m_paraStyle->numbering;
    if (props.numbering.numId)
        numbering.numId = props.numbering.numId;
    if (props.numbering.level)
        numbering.level = props.numbering.level;

    m_paraLook = m_paraStyle->para;
    std::optional<DocxNumbering::Label> label;
    if (numbering.numId && *numbering.numId != 0)
        label = m_numbering.next(*numbering.numId, numbering.level.value_or(0));
    if (label)
        m_paraLook.take(label->indents);
    m_paraLook.take(props.look);
    // In a right-to-left paragraph "left" (the start) is the right edge, as the office suites show it.
    if (props.rightToLeft.value_or(m_paraStyle->rightToLeft.value_or(false))) {
        const rtf::Align align = m_paraLook.align.value_or(rtf::Align::Left);
        if (align == rtf::Align::Left)
            m_paraLook.align = rtf::Align::Right;
        else if (align == rtf::Align::Right)
            m_paraLook.align = rtf::Align::Left;
    }

    m_markLook = m_paraStyle->run;
    m_markLook.take(props.mark);
    m_plainRunLook = runLook(RunProperties());

    const std::optional<int> outline = props.outlineLevel ? props.outlineLevel : m_paraStyle->outlineLevel;
    if (outline && !m_joining)
        m_writer.heading(*outline + 1);

    if (label && !label->text.isEmpty() && showingText() && !m_joining) {
        RunLook look = m_paraStyle->run;
        look.take(props.mark);
        look.take(label->look);
        look.hidden = false;
        m_writer.text(label->text, look);
    }
}

void DocxBody::paragraph(XmlPart& xml)
{
    m_started = false;
    ParagraphProperties props;
    while (xml.next() && !xml.isEnd()) {
        if (xml.isStart() && xml.name() == u"pPr") {
            props = readParagraphProperties(xml);
            continue;
        }
        if (!m_started)
            startParagraph(props);
        if (xml.isStart())
            paragraphContent(xml);
    }
    if (!m_started)
        startParagraph(props);
    // A paragraph mark deleted as a tracked change: accepted, this paragraph's text runs on into
    // the next one's (outside tables, where a cell's last mark cannot go).
    if (props.markDeleted && !m_writer.inTable()) {
        m_joining = true;
        return;
    }
    m_joining = false;
    m_writer.endParagraph(m_paraLook, m_markLook);
    m_paraStyle = nullptr;
}

// One element of a paragraph's content, the reader standing on its start.
void DocxBody::paragraphContent(XmlPart& xml)
{
    const QStringView name = xml.name();
    if (name == u"r") {
        run(xml);
    } else if (name == u"bookmarkStart") {
        bookmark(xml);
    } else if (isWrapper(name)) {
        while (xml.next() && !xml.isEnd())
            if (xml.isStart())
                paragraphContent(xml);
    } else {
        xml.skipElement();
    }
}

// Bookmarks of the program's own (a table of contents' targets, "_GoBack") start with "_".
void DocxBody::bookmark(XmlPart& xml)
{
    const QStringView name = xml.attribute(u"name");
    if (!name.startsWith(u'_'))
        m_writer.bookmark(name.toString());
    xml.skipElement();
}

void DocxBody::field(XmlPart& xml)
{
    const QStringView type = xml.attribute(u"fldCharType");
    if (type == u"begin") {
        if (m_fields.size() < MaxOpenFields)
            m_fields.push_back(false);
        else
            ++m_fieldsTooDeep;
    } else if (type == u"separate") {
        if (m_fieldsTooDeep == 0 && !m_fields.empty())
            m_fields.back() = true;
    } else if (type == u"end") {
        if (m_fieldsTooDeep > 0)
            --m_fieldsTooDeep;
        else if (!m_fields.empty())
            m_fields.pop_back();
    }
}

void DocxBody::run(XmlPart& xml)
{
    // Most runs of a long document state nothing of their own: they take the paragraph's look.
    RunLook look = m_plainRunLook;
    while (xml.next() && !xml.isEnd()) {
        if (!xml.isStart())
            continue;
        const QStringView name = xml.name();
        if (name == u"rPr") {
            look = runLook(readRunProperties(xml));
            continue;
        }
        if (name == u"fldChar") {
            field(xml);
            xml.skipElement();
            continue;
        }
        const bool shown = showingText();
        if (name == u"t") {
            while (xml.next() && !xml.isEnd())
                if (xml.isText() && shown)
                    m_writer.text(xml.text(), look);
            continue;
        }
        if (shown) {
            if (name == u"tab" || name == u"ptab") {
                m_writer.tab(look);
            } else if (name == u"br") {
                const QStringView type = xml.attribute(u"type");
                if (type.isEmpty() || type == u"textWrapping")
                    m_writer.lineBreak(look);
            } else if (name == u"cr") {
                m_writer.lineBreak(look);
            } else if (name == u"noBreakHyphen") {
                m_writer.text(u"\u2011", look);
            } else if (name == u"sym") {
                bool ok = false;
                const uint code = xml.attribute(u"char").toUInt(&ok, 16);
                if (ok && code > 0x20 && code < 0xFFFE) {
                    const QString stored{QChar(char16_t(code))};
                    const QString shown = office::visibleBullet(stored);
                    RunLook symbolLook = look;
                    if (shown != stored)
                        symbolLook.font = m_plainRunLook.font; // see DocxNumbering: no symbol font for it
                    m_writer.text(shown, symbolLook);
                }
            }
        }
        xml.skipElement();
    }
}

// Rows may stand in content controls of the table; those are looked into.
static bool wrapsRows(QStringView name) { return name == u"sdt" || name == u"sdtContent" || name == u"customXml"; }

void DocxBody::table(XmlPart& xml)
{
    m_writer.enterTable();
    const int depth = xml.depth();
    while (xml.next() && !(xml.isEnd() && xml.depth() == depth)) {
        if (!xml.isStart())
            continue;
        if (xml.name() == u"tr")
            row(xml);
        else if (!wrapsRows(xml.name()))
            xml.skipElement();
    }
    m_writer.leaveTable();
}

void DocxBody::row(XmlPart& xml)
{
    const int depth = xml.depth();
    while (xml.next() && !(xml.isEnd() && xml.depth() == depth)) {
        if (!xml.isStart())
            continue;
        if (xml.name() == u"tc") {
            cell(xml);
            m_writer.endCell();
        } else if (!wrapsRows(xml.name())) {
            xml.skipElement();
        }
    }
    m_writer.endRow(RunLook());
}

void DocxBody::cell(XmlPart& xml) { blocks(xml); }

} // namespace docx
