#include "platform/RichTextBox.h"

#include "document/rtf/Lengths.h"
#include "platform/Color.h"
#include "platform/RichTextBoxAttributes.h"

#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

CharAttributes attributesOf(const QTextCharFormat& format, const QFont& defaultFont)
{
    const QFont font = format.font().resolve(defaultFont);
    CharAttributes a;
    a.family = font.family();
    a.points = font.pointSizeF();
    if (a.points <= 0 && font.pixelSize() > 0)
        a.points = font.pixelSize() * 72.0 / 96.0;
    a.bold = font.bold();
    a.italic = font.italic();
    // Any underline style counts, not only the single line.
    if (format.hasProperty(QTextFormat::TextUnderlineStyle))
        a.underline = format.underlineStyle() != QTextCharFormat::NoUnderline;
    else
        a.underline = font.underline();
    a.strike = font.strikeOut();
    const QBrush foreground = format.foreground();
    if (format.hasProperty(QTextFormat::ForegroundBrush) && foreground.style() != Qt::NoBrush)
        a.color = valueFromColor(foreground.color());
    return a;
}

} // namespace

// Walks the fragments the selection touches and reads each distinct format once, so a selection
// over a long script costs in proportion to its runs of formatting, not its characters.
SelectionAttributes selectionAttributes(const QTextCursor& cursor, const QTextDocument& document)
{
    SelectionAttributes result;
    const QFont defaultFont = document.defaultFont();
    if (cursor.hasSelection()) {
        const int start = cursor.selectionStart();
        const int end = cursor.selectionEnd();
        QSet<int> seen;
        int lastIndex = -1;
        for (QTextBlock block = document.findBlock(start); block.isValid(); block = block.next()) {
            const int blockStart = block.position();
            if (blockStart >= end)
                break;
            // Only the first and the last paragraph can be partly selected; a fragment's position
            // costs a walk of the document's tree, so it is asked for there alone.
            const bool whole = blockStart >= start && blockStart + block.length() - 1 <= end;
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (!whole) {
                    if (fragment.position() >= end)
                        break;
                    if (fragment.position() + fragment.length() <= start)
                        continue;
                }
                const int index = fragment.charFormatIndex();
                if (index == lastIndex)
                    continue;
                lastIndex = index;
                if (seen.contains(index))
                    continue;
                seen.insert(index);
                result.add(attributesOf(fragment.charFormat(), defaultFont));
                if (result.allMixed())
                    return result;
            }
        }
    }
    // A caret, or a selection of nothing but paragraph breaks: what typing there would use.
    if (result.empty())
        result.add(attributesOf(cursor.charFormat(), defaultFont));
    return result;
}

namespace {

int lastPosition(const QTextDocument& document) { return std::max(0, document.characterCount() - 1); }

// The same one-for-one mapping as the document's plain text, so that SelText is always the
// piece of Text that SelStart and SelLength describe.
void toPlainCharacters(QString& text)
{
    for (QChar& c : text) {
        switch (c.unicode()) {
        case 0x2029: // paragraph separator
        case 0x2028: // line separator
        case 0xFDD0: // start of a frame
        case 0xFDD1: // end of a frame
            c = QLatin1Char('\n');
            break;
        case 0x00A0:
            c = QLatin1Char(' ');
            break;
        default:
            break;
        }
    }
}

// The format of the first selected character, or of the caret.
QTextCharFormat formatAtSelectionStart(const QTextCursor& cursor)
{
    if (!cursor.hasSelection())
        return cursor.charFormat();
    const int start = cursor.selectionStart();
    const QTextDocument& document = *cursor.document();
    const QTextBlock block = document.findBlock(start);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        if (it.fragment().contains(start))
            return it.fragment().charFormat();
    }
    // The selection starts on a paragraph break, whose format is that of the paragraph after it.
    return document.findBlock(start + 1).charFormat();
}

} // namespace

RichTextBox::~RichTextBox() = default;

const RichTextBox::SelectionSummary& RichTextBox::selectionSummary() const
{
    const QTextCursor cursor = textCursor();
    const QFont defaultFont = document()->defaultFont();
    // A caret's format may change without any change of text (a format chosen for typing), and
    // reading it costs nothing: only selections are kept.
    if (m_summary && cursor.hasSelection() && m_summary->anchor == cursor.anchor() && m_summary->position == cursor.position() &&
        m_summary->generation == m_contentGeneration && m_summary->defaultFont == defaultFont)
        return *m_summary;
    if (!m_summary)
        m_summary = std::make_unique<SelectionSummary>();
    m_summary->attributes = selectionAttributes(cursor, *document());
    m_summary->anchor = cursor.anchor();
    m_summary->position = cursor.position();
    m_summary->generation = m_contentGeneration;
    m_summary->defaultFont = defaultFont;
    return *m_summary;
}

int RichTextBox::SelStart() const { return textCursor().selectionStart(); }

int RichTextBox::SelLength() const
{
    const QTextCursor cursor = textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

void RichTextBox::setSelStart(int start)
{
    QTextCursor cursor = textCursor();
    const int position = std::clamp(start, 0, lastPosition(*document()));
    // Leaving an unchanged caret alone keeps the format chosen for it.
    if (cursor.anchor() == position && cursor.position() == position)
        return;
    cursor.setPosition(position);
    ensureFullLayout();
    setTextCursor(cursor);
}

void RichTextBox::setSelLength(int length)
{
    QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    const int end = int(std::clamp<qint64>(qint64(start) + std::max(0, length), start, lastPosition(*document())));
    if (cursor.anchor() == start && cursor.position() == end)
        return;
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    ensureFullLayout();
    setTextCursor(cursor);
}

QString RichTextBox::SelText() const
{
    QString text = textCursor().selectedText();
    toPlainCharacters(text);
    return text;
}

void RichTextBox::setSelText(const QString& text)
{
    QTextCursor cursor = textCursor();
    const QTextCharFormat format = formatAtSelectionStart(cursor);
    QString inserted = text;
    inserted.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    inserted.replace(QLatin1Char('\r'), QLatin1Char('\n'));

    cursor.beginEditBlock();
    if (cursor.hasSelection())
        cursor.removeSelectedText();
    if (!inserted.isEmpty())
        cursor.insertText(inserted, format);
    cursor.endEditBlock();
    // What is typed next at the caret carries on in the same format. A paragraph left empty keeps
    // it as its own, so that the caret may move (Home, the arrows, a letter typed and deleted)
    // before the first letter without losing it.
    cursor.setCharFormat(format);
    if (cursor.block().length() == 1)
        cursor.setBlockCharFormat(format);
    ensureFullLayout();
    setTextCursor(cursor);
}

std::optional<QString> RichTextBox::SelFontName() const { return selectionSummary().attributes.family.value; }

std::optional<double> RichTextBox::SelFontSize() const { return selectionSummary().attributes.points.value; }

std::optional<bool> RichTextBox::SelBold() const { return selectionSummary().attributes.bold.value; }

std::optional<bool> RichTextBox::SelItalic() const { return selectionSummary().attributes.italic.value; }

std::optional<bool> RichTextBox::SelUnderline() const { return selectionSummary().attributes.underline.value; }

std::optional<bool> RichTextBox::SelStrikeThru() const { return selectionSummary().attributes.strike.value; }

std::optional<std::int32_t> RichTextBox::SelColor() const { return selectionSummary().attributes.color.value; }

void RichTextBox::applyToSelection(const QTextCharFormat& format)
{
    // The selection, or with none the caret's format for what is typed next (in an empty
    // paragraph also the paragraph's own, which a click there falls back to). A change that would
    // make the script too tall to lay out is refused before anything changes.
    if (!formatFitsTheLayout(format))
        return refuseTooTallLayout();
    mergeCurrentCharFormat(format);
}

void RichTextBox::setSelFontName(const QString& name)
{
    if (name.trimmed().isEmpty())
        return;
    QTextCharFormat format;
    format.setFontFamilies({name});
    applyToSelection(format);
}

void RichTextBox::setSelFontSize(double points)
{
    // Sizes the control cannot show are ignored rather than turned into something else.
    if (!std::isfinite(points) || points <= 0)
        return;
    QTextCharFormat format;
    format.setFontPointSize(std::min(points, double(rtf::MaxFontPoints)));
    applyToSelection(format);
}

void RichTextBox::setSelBold(bool on)
{
    QTextCharFormat format;
    format.setFontWeight(on ? QFont::Bold : QFont::Normal);
    applyToSelection(format);
}

void RichTextBox::setSelItalic(bool on)
{
    QTextCharFormat format;
    format.setFontItalic(on);
    applyToSelection(format);
}

void RichTextBox::setSelUnderline(bool on)
{
    QTextCharFormat format;
    format.setFontUnderline(on);
    applyToSelection(format);
}

void RichTextBox::setSelStrikeThru(bool on)
{
    QTextCharFormat format;
    format.setFontStrikeOut(on);
    applyToSelection(format);
}

void RichTextBox::setSelColor(std::int32_t color)
{
    if (color >= 0) {
        QTextCharFormat format;
        format.setForeground(colorFromValue(color));
        applyToSelection(format);
        return;
    }
    clearSelectionForeground();
}

void RichTextBox::clearSelectionForeground()
{
    // A merge can only add properties, so each run of the selection gets its format again
    // without a foreground.
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection()) {
        QTextCharFormat format = cursor.charFormat();
        format.clearForeground();
        setCurrentCharFormat(format);
        return;
    }
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    struct Run {
        int from;
        int to;
        QTextCharFormat format;
    };
    std::vector<Run> runs;
    QTextDocument& doc = *document();
    for (QTextBlock block = doc.findBlock(start); block.isValid() && block.position() < end; block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int from = std::max(start, fragment.position());
            const int to = std::min(end, fragment.position() + fragment.length());
            if (from >= to || !fragment.charFormat().hasProperty(QTextFormat::ForegroundBrush))
                continue;
            QTextCharFormat format = fragment.charFormat();
            format.clearForeground();
            runs.push_back({from, to, format});
        }
    }
    QTextCursor editor(&doc);
    editor.beginEditBlock();
    for (const Run& run : runs) {
        editor.setPosition(run.from);
        editor.setPosition(run.to, QTextCursor::KeepAnchor);
        editor.setCharFormat(run.format);
    }
    editor.endEditBlock();
}

int RichTextBox::Find(const QString& text)
{
    if (text.isEmpty())
        return -1;
    const QTextCursor found = document()->find(text, 0, QTextDocument::FindCaseSensitively);
    if (found.isNull())
        return -1;
    ensureFullLayout();
    setTextCursor(found);
    return found.selectionStart();
}

} // namespace platform
