#include "ScriptWriter.h"

#include <QTextBlock>
#include <QTextDocument>

namespace office {

namespace {

// A hostile file can name any number of fonts and colours; the tables stop growing here and
// further ones fall back to the default font and the automatic colour.
constexpr int MaxFonts = 4096;
constexpr int MaxColours = 4096;
constexpr int MaxLandmarks = 100000;

} // namespace

QFont::StyleHint fontKindByName(const QString& name)
{
    static const char* const serif[] = {"serif", "times",    "roman",  "georgia",     "cambria",    "garamond",
                                        "book",  "palatino", "minion", "baskerville", "constantia", "mincho",
                                        "song",  "batang",   "david",  "naskh"};
    static const char* const mono[] = {"mono", "courier", "consolas", "code", "typewriter", "menlo", "fixed"};
    const QString lower = name.toLower();
    for (const char* word : mono)
        if (lower.contains(QLatin1String(word)))
            return QFont::TypeWriter;
    if (lower.contains(QLatin1String("sans")))
        return QFont::SansSerif;
    for (const char* word : serif)
        if (lower.contains(QLatin1String(word)))
            return QFont::Serif;
    return QFont::SansSerif;
}

void ScriptWriter::declareFont(const QString& name, QFont::StyleHint kind)
{
    if (!name.isEmpty() && m_fontKinds.size() < MaxFonts)
        m_fontKinds.insert(name, kind);
}

ScriptWriter::ScriptWriter(QTextDocument& document) : m_document(document), m_builder(document, m_fonts, m_colours)
{
    m_colours.add(std::nullopt); // entry 0: the automatic colour
}

int ScriptWriter::colourIndex(QRgb rgb)
{
    auto it = m_colourNumbers.constFind(rgb);
    if (it != m_colourNumbers.constEnd())
        return *it;
    if (m_colourNumbers.size() >= MaxColours)
        return 0;
    const int index = int(m_colourNumbers.size()) + 1;
    m_colours.add(rgb);
    m_colourNumbers.insert(rgb, index);
    return index;
}

rtf::CharProps ScriptWriter::props(const RunLook& look)
{
    rtf::CharProps p;
    if (look.font && !look.font->isEmpty()) {
        auto it = m_fontNumbers.constFind(*look.font);
        if (it != m_fontNumbers.constEnd()) {
            p.font = *it;
        } else if (m_fontNumbers.size() < MaxFonts) {
            const int number = int(m_fontNumbers.size()) + 1;
            rtf::FontEntry& entry = m_fonts.entry(number);
            entry.name = *look.font;
            entry.named = true;
            // As the RTF reader gives its fonts their family: where the font is missing, a face of
            // the same kind stands in; and the layout skips shaping Latin text.
            entry.kind = m_fontKinds.value(*look.font, fontKindByName(*look.font));
            m_fontNumbers.insert(*look.font, number);
            p.font = number;
        }
    }
    p.halfPoints = look.halfPoints.value_or(24);
    p.bold = look.bold.value_or(false);
    p.italic = look.italic.value_or(false);
    p.underline = look.underline.value_or(false);
    p.strike = look.strike.value_or(false);
    p.hidden = look.hidden.value_or(false);
    if (look.colour && !look.colour->none)
        p.colour = colourIndex(look.colour->rgb);
    if (look.highlight && !look.highlight->none)
        p.highlight = colourIndex(look.highlight->rgb);
    return p;
}

rtf::ParaProps ScriptWriter::paraProps(const ParaLook& look)
{
    rtf::ParaProps p;
    p.align = look.align.value_or(rtf::Align::Left);
    p.leftIndent = look.left.value_or(0);
    p.rightIndent = look.right.value_or(0);
    p.firstIndent = look.first.value_or(0);
    p.spaceBefore = look.before.value_or(0);
    p.spaceAfter = look.after.value_or(0);
    return p;
}

void ScriptWriter::text(QStringView text, const RunLook& look) { m_builder.appendText(text, props(look)); }

void ScriptWriter::lineBreak(const RunLook& look) { m_builder.appendChar(QChar::LineSeparator, props(look)); }

void ScriptWriter::endParagraph(const ParaLook& para, const RunLook& mark)
{
    if (inTable()) {
        m_builder.lineBreakInCell();
        return;
    }
    m_builder.endParagraph(paraProps(para), props(mark));
    ++m_paragraphs;
}

void ScriptWriter::endCell() { m_builder.cellEnd(); }

void ScriptWriter::endRow(const RunLook& mark)
{
    if (m_tableDepth > 1) {
        // A table in a cell: its rows are lines of that cell.
        m_builder.lineBreakInCell();
        return;
    }
    m_builder.endParagraph(rtf::ParaProps(), props(mark));
    ++m_paragraphs;
}

void ScriptWriter::heading(int level)
{
    if (inTable() || m_landmarks.size() >= MaxLandmarks)
        return;
    if (!m_landmarks.empty() && m_landmarks.back().paragraph == m_paragraphs &&
        m_landmarks.back().kind == Landmark::Kind::Heading)
        return;
    m_landmarks.push_back({Landmark::Kind::Heading, m_paragraphs, QString(), level});
}

void ScriptWriter::bookmark(const QString& name)
{
    if (name.isEmpty() || m_landmarks.size() >= MaxLandmarks)
        return;
    m_landmarks.push_back({Landmark::Kind::Bookmark, m_paragraphs, name.left(256)});
}

void ScriptWriter::finish()
{
    m_builder.finish(rtf::ParaProps(), rtf::CharProps());
    const int blocks = m_document.blockCount();
    for (Landmark& mark : m_landmarks) {
        mark.paragraph = std::min(mark.paragraph, blocks - 1);
        if (mark.kind == Landmark::Kind::Heading)
            mark.name = m_document.findBlockByNumber(mark.paragraph).text().trimmed().left(256);
    }
}

} // namespace office
