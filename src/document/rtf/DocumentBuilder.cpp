/*
 * Gathers one paragraph at a time as text plus runs that record where each formatting starts, then
 * writes it into the document when the paragraph ends. Text and pictures first release the cell
 * and line separators waiting before them, so separators with nothing after them are dropped.
 * Writing a paragraph sets up its block, inserts the runs at the tracked position and empties the
 * paragraph's state. Formats are cached by their properties, since looking them up in the
 * document's collection for each run would be costly. The constructor opens an edit block that
 * finish closes, so finish must be the last call.
 */
#include "DocumentBuilder.h"

#include "Lengths.h"
#include "ParagraphMarker.h"

#include <QColor>
#include <QFont>
#include <QTextDocument>
#include <private/qtextdocument_p.h>

namespace rtf {

// Equal properties must hash alike, so whatever is mixed in here has to take part in the
// comparison of CharProps too. The flags take one bit each: bold with underline gives 1 | 4 = 5.
size_t DocumentBuilder::PropsHash::operator()(const CharProps& p) const noexcept
{
    size_t h = static_cast<size_t>(p.font) * 1000003u;
    h ^= static_cast<size_t>(p.halfPoints) * 7919u;
    h ^= static_cast<size_t>(p.colour) * 104729u;
    h ^= static_cast<size_t>(p.highlight) * 15485863u;
    h ^= (p.bold ? 1u : 0u) | (p.italic ? 2u : 0u) | (p.underline ? 4u : 0u) | (p.strike ? 8u : 0u) | (p.hidden ? 16u : 0u);
    return h;
}

// The font and colour tables are kept by reference: they must outlive the builder, and a change to
// them has to be followed by tablesChanged.
DocumentBuilder::DocumentBuilder(QTextDocument& document, const FontTable& fonts, const ColourTable& colours)
    : m_document(QTextDocumentPrivate::get(&document)), m_fonts(fonts), m_colours(colours)
{
    m_runs.reserve(16);
    // In one edit block the document tells of its change once, at the end.
    m_document->beginEditBlock();
}

void DocumentBuilder::setDefaultFont(int font)
{
    m_defaultFont = font;
    // Formats cached for text without a font of its own (font below 0) were made with the previous
    // default.
    m_formats.clear();
}

// Finds the format or makes it. The reference lasts until the cache is next emptied, which a later
// call for new properties may do, so use it before asking for another.
const DocumentBuilder::KnownFormat& DocumentBuilder::charFormat(const CharProps& props)
{
    auto it = m_formats.find(props);
    if (it != m_formats.end())
        return it->second;
    QTextCharFormat f;
    const FontEntry* font = m_fonts.find(props.font >= 0 ? props.font : m_defaultFont);
    if (font && !font->name.isEmpty())
        f.setFontFamilies(QStringList{font->name});
    // Where the named font is missing, the hint picks a face of the same kind. A hint always
    // carries a strategy with it; Latin text needs no shaping, and skipping it halves the time a
    // long script takes to lay out (scripts that need shaping are shaped all the same).
    if (font && font->kind != QFont::AnyStyle)
        f.setFontStyleHint(font->kind, QFont::PreferNoShaping);
    // RTF sizes are half points: 23 gives 11.5 points. Dividing by 2.0 keeps the half.
    f.setFontPointSize(props.halfPoints / 2.0);
    if (props.bold)
        f.setFontWeight(QFont::Bold);
    if (props.italic)
        f.setFontItalic(true);
    if (props.underline)
        f.setFontUnderline(true);
    if (props.strike)
        f.setFontStrikeOut(true);
    // Where the table has no colour for the number, the property stays unset and the document's
    // own colour shows.
    if (std::optional<QRgb> c = m_colours.at(props.colour))
        f.setForeground(QColor(*c));
    if (std::optional<QRgb> c = m_colours.at(props.highlight))
        f.setBackground(QColor(*c));
    if (m_formats.size() > 4096)
        m_formats.clear(); // a file that keeps changing its formatting cannot grow the cache
    // Taken before the format is moved into the cache on the next line.
    const int index = m_document->formatCollection()->indexForFormat(f);
    return m_formats.emplace(props, KnownFormat{std::move(f), index}).first->second;
}

// Remembers one paragraph format only. An index of -1 means that there is none yet. The comparison
// knows nothing of markers, so marked paragraphs must not come through here.
int DocumentBuilder::blockFormatIndex(const ParaProps& para)
{
    if (m_lastParaIndex < 0 || !(para == m_lastPara)) {
        m_lastPara = para;
        m_lastParaIndex = m_document->formatCollection()->indexForFormat(blockFormat(para));
    }
    return m_lastParaIndex;
}

QTextBlockFormat DocumentBuilder::blockFormat(const ParaProps& para)
{
    QTextBlockFormat f;
    switch (para.align) {
    case Align::Left:
        break;
    case Align::Center:
        f.setAlignment(Qt::AlignHCenter);
        break;
    case Align::Right:
        f.setAlignment(Qt::AlignRight);
        break;
    case Align::Justify:
        f.setAlignment(Qt::AlignJustify);
        break;
    }
    // Measures of zero are left unset, so a plain paragraph carries no margin properties.
    if (para.leftIndent)
        f.setLeftMargin(para.leftIndent / TwipsPerPixel);
    if (para.rightIndent)
        f.setRightMargin(para.rightIndent / TwipsPerPixel);
    if (para.firstIndent)
        f.setTextIndent(para.firstIndent / TwipsPerPixel);
    if (para.spaceBefore)
        f.setTopMargin(para.spaceBefore / TwipsPerPixel);
    if (para.spaceAfter)
        f.setBottomMargin(para.spaceAfter / TwipsPerPixel);
    return f;
}

void DocumentBuilder::appendText(QStringView text, const CharProps& props)
{
    // Hidden text returns before the separators are released; otherwise it would bring out tabs
    // for cells that show nothing.
    if (text.isEmpty() || props.hidden)
        return;
    flushPendingSeparators(props);
    // A picture's run is never extended, even with equal properties, because its format carries
    // the image and would apply to the text as well.
    if (m_runs.empty() || !(m_runs.back().props == props) || m_runs.back().picture >= 0)
        m_runs.push_back({m_text.size(), props});
    const qsizetype from = m_text.size();
    m_text.append(text);
    // Only the new part is cleaned. Going over the whole paragraph again would replace the object
    // characters that stand for its pictures.
    sanitize(m_text, from);
}

void DocumentBuilder::appendChar(char16_t c, const CharProps& props)
{
    const QChar ch(c);
    appendText(QStringView(&ch, 1), props);
}

void DocumentBuilder::appendPicture(const QTextImageFormat& picture, const CharProps& props)
{
    if (props.hidden)
        return;
    flushPendingSeparators(props);
    m_runs.push_back({m_text.size(), props, static_cast<int>(m_pictures.size())});
    m_pictures.push_back(picture);
    // Appended directly, since sanitize turns this character into a replacement character when it
    // comes from the file's text. The picture's run covers just this one character.
    m_text.append(QChar::ObjectReplacementCharacter);
}

// Waiting separators take the formatting of what follows them, and share its run when the
// properties match.
void DocumentBuilder::flushPendingSeparators(const CharProps& props)
{
    if (m_pendingSeparators.isEmpty())
        return;
    if (m_runs.empty() || !(m_runs.back().props == props) || m_runs.back().picture >= 0)
        m_runs.push_back({m_text.size(), props});
    m_text.append(m_pendingSeparators);
    m_pendingSeparators.clear();
}

// Cells "a", empty, "b" leave two tabs waiting, and "b" brings them out as "a\t\tb". If the row
// ends after the empty cell, the paragraph is just "a".
void DocumentBuilder::cellEnd()
{
    // A line break at the end of a cell is the cell's last paragraph end: not shown.
    while (m_pendingSeparators.endsWith(QChar::LineSeparator))
        m_pendingSeparators.chop(1);
    // The cap keeps a row of endless empty cells from growing the string; separators beyond it are
    // dropped.
    if (m_pendingSeparators.size() < 4096)
        m_pendingSeparators.append(QLatin1Char('\t'));
}

void DocumentBuilder::lineBreakInCell()
{
    if (m_pendingSeparators.size() < 4096)
        m_pendingSeparators.append(QChar::LineSeparator);
}

// Characters that a document's plain text cannot hold as they are: paragraph and frame marks would
// split blocks behind the builder's back, other control characters show as boxes.
void DocumentBuilder::sanitize(QString& text, qsizetype from)
{
    // Compacts in place: out never runs ahead of i, so no unread character is overwritten. For
    // "a", 0x01, "b" the control character is skipped, "b" moves to position 1 and the text is cut
    // to two characters.
    char16_t* p = reinterpret_cast<char16_t*>(text.data());
    const qsizetype n = text.size();
    qsizetype out = from;
    for (qsizetype i = from; i < n; ++i) {
        char16_t c = p[i];
        if (c < 0x20) {
            if (c == '\r' || c == '\n')
                c = QChar::LineSeparator;
            else if (c != '\t')
                continue;
        } else if (c == QChar::ParagraphSeparator) {
            c = QChar::LineSeparator;
        } else if (c == 0xFDD0 || c == 0xFDD1 || c == QChar::ObjectReplacementCharacter || c == 0xFFFF || c == 0xFFFE) {
            c = QChar::ReplacementCharacter;
        }
        p[out++] = c;
    }
    if (out != n)
        text.truncate(out);
}

void DocumentBuilder::endParagraph(const ParaProps& para, const CharProps& mark)
{
    // Left in place, these would come out before the first text of the next paragraph.
    m_pendingSeparators.clear();
    emitParagraph(para, mark);
    ++m_paragraphsEnded;
}

void DocumentBuilder::finish(const ParaProps& para, const CharProps& mark)
{
    m_pendingSeparators.clear();
    // With no paragraph ended yet, even an empty one is written, so that the document's first
    // block receives its formats.
    if (!m_text.isEmpty() || m_paragraphsEnded == 0)
        emitParagraph(para, mark);
    m_document->endEditBlock();
}

void DocumentBuilder::emitParagraph(const ParaProps& para, const CharProps& markIn)
{
    CharProps mark = markIn;
    // charFormat does not use this flag, but the cache key includes it. Clearing it lets a hidden
    // mark share the entry of visible text.
    mark.hidden = false;

    // Surrogates that lost their partner (a broken \u pair) would make invalid text.
    char16_t* p = reinterpret_cast<char16_t*>(m_text.data());
    // Checked only now because the two halves of a pair may arrive in separate appendChar calls; a
    // check on arrival would break good pairs.
    const qsizetype n = m_text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (QChar::isHighSurrogate(p[i])) {
            if (i + 1 < n && QChar::isLowSurrogate(p[i + 1]))
                ++i;
            else
                p[i] = QChar::ReplacementCharacter;
        } else if (QChar::isLowSurrogate(p[i])) {
            p[i] = QChar::ReplacementCharacter;
        }
    }

    if (m_firstBlock) {
        // The document's first block is there from the start: it takes the formats.
        m_firstBlock = false;
        const QTextBlock first = m_document->blocksBegin();
        m_document->setBlockFormat(first, first, markedBlockFormat(para), QTextDocumentPrivate::SetFormat);
        // Position -1 is the first block's own mark.
        m_document->setCharFormat(-1, 1, charFormat(mark).format, QTextDocumentPrivate::SetFormatAndPreserveObjectIndices);
    } else {
        // A marked paragraph goes around the remembered format, which would lose the marker's name
        // or pass it on to the next paragraph.
        const int format =
            m_marker.isEmpty() ? blockFormatIndex(para) : m_document->formatCollection()->indexForFormat(markedBlockFormat(para));
        m_document->insertBlock(m_position, format, charFormat(mark).index);
        // The new block's separator takes one position. After a first paragraph "ab" the position
        // is 2, the second block goes in there, and its text starts at 3.
        ++m_position;
    }

    for (size_t r = 0; r < m_runs.size(); ++r) {
        const qsizetype start = m_runs[r].start;
        // A run stores no length: it reaches to the start of the next one, or to the end of the
        // text.
        const qsizetype end = r + 1 < m_runs.size() ? m_runs[r + 1].start : m_text.size();
        if (end <= start)
            continue;
        const KnownFormat& known = charFormat(m_runs[r].props);
        int format = known.index;
        if (m_runs[r].picture >= 0) {
            // Merged into a copy, so that the cached format stays free of the image for later
            // text.
            QTextCharFormat picture = known.format;
            picture.merge(m_pictures[static_cast<size_t>(m_runs[r].picture)]);
            format = m_document->formatCollection()->indexForFormat(picture);
        }
        insertText(QStringView(m_text).mid(start, end - start), format);
    }
    // Unlike clear, truncate keeps the allocated memory for the next paragraph.
    m_text.truncate(0);
    m_runs.clear();
    m_pictures.clear();
    m_marker.clear();
}

void DocumentBuilder::markParagraph(const QString& name)
{
    // The first bookmark of a paragraph names its marker.
    if (m_marker.isEmpty())
        m_marker = name;
}

// The marker travels as a property of the block format under ParagraphMarkerName; without a marker
// the property is absent.
QTextBlockFormat DocumentBuilder::markedBlockFormat(const ParaProps& para) const
{
    QTextBlockFormat format = blockFormat(para);
    if (!m_marker.isEmpty())
        format.setProperty(ParagraphMarkerName, m_marker);
    return format;
}

void DocumentBuilder::insertText(QStringView text, int format)
{
    m_insertionText.resize(text.size());
    std::copy(text.begin(), text.end(), m_insertionText.begin());
    m_document->insert(m_position, m_insertionText, format);
    // Positions count UTF-16 units, as the view's size does, so the next run follows directly
    // after this one.
    m_position += int(text.size());
}

} // namespace rtf
