/*
 * Turns a stream of text, pictures and cell marks into the blocks of a QTextDocument. The append
 * calls collect one paragraph in text_, with runs_ marking where the formatting changes.
 * endParagraph hands it to emitParagraph, which gathers text of equal formatting, across
 * paragraphs too, in insertion_, so that the cursor has fewer insertions to make. Whatever goes to
 * the cursor directly needs flushInsertion first, or the order would break. finish comes last: it
 * writes what is left and closes the edit block the constructor opened.
 */
#include "DocumentBuilder.h"

#include "Lengths.h"

#include <QColor>
#include <QFont>
#include <QTextDocument>

namespace rtf {
namespace {} // namespace

// Equal properties must give equal hashes. The flags take one bit each, so bold with underline
// adds 1 | 4 = 5.
size_t DocumentBuilder::PropsHash::operator()(const CharProps& p) const noexcept
{
    size_t h = static_cast<size_t>(p.font) * 1000003u;
    h ^= static_cast<size_t>(p.halfPoints) * 7919u;
    h ^= static_cast<size_t>(p.colour) * 104729u;
    h ^= static_cast<size_t>(p.highlight) * 15485863u;
    h ^= (p.bold ? 1u : 0u) | (p.italic ? 2u : 0u) | (p.underline ? 4u : 0u) | (p.strike ? 8u : 0u) | (p.hidden ? 16u : 0u);
    return h;
}

DocumentBuilder::DocumentBuilder(QTextDocument& document, const FontTable& fonts, const ColourTable& colours)
    : cursor_(&document), fonts_(fonts), colours_(colours)
{
    runs_.reserve(16);
    // Outside an edit block every insertion lays out its block again to place the cursor.
    cursor_.beginEditBlock();
}

// Cached formats of text without a font of its own were built with the old default, so they have
// to go.
void DocumentBuilder::setDefaultFont(int font)
{
    defaultFont_ = font;
    formats_.clear();
}

QTextCharFormat DocumentBuilder::charFormat(const CharProps& props)
{
    auto it = formats_.find(props);
    if (it != formats_.end())
        return it->second;
    QTextCharFormat f;
    const FontEntry* font = fonts_.find(props.font >= 0 ? props.font : defaultFont_);
    if (font && !font->name.isEmpty())
        f.setFontFamilies(QStringList{font->name});
    // Where the named font is missing, the hint picks a face of the same kind.
    if (font && font->kind != QFont::AnyStyle)
        f.setFontStyleHint(font->kind);
    // Sizes come in half points: 24 gives 12 points.
    f.setFontPointSize(props.halfPoints / 2.0);
    if (props.bold)
        f.setFontWeight(QFont::Bold);
    if (props.italic)
        f.setFontItalic(true);
    if (props.underline)
        f.setFontUnderline(true);
    if (props.strike)
        f.setFontStrikeOut(true);
    if (std::optional<QRgb> c = colours_.at(props.colour))
        f.setForeground(QColor(*c));
    if (std::optional<QRgb> c = colours_.at(props.highlight))
        f.setBackground(QColor(*c));
    if (formats_.size() > 4096)
        formats_.clear(); // a file that keeps changing its formatting cannot grow the cache
    formats_.emplace(props, f);
    return f;
}

// A zero length or left alignment is left unset, so the block keeps the document's default there.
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

// Hidden text leaves before the waiting separators are flushed, so it cannot bring out tabs that
// nothing visible follows. "ab" in bold and then "cd" in plain give runs starting at 0 and 2.
void DocumentBuilder::appendText(QStringView text, const CharProps& props)
{
    if (text.isEmpty() || props.hidden)
        return;
    flushPendingSeparators(props);
    if (runs_.empty() || !(runs_.back().props == props) || runs_.back().picture >= 0)
        runs_.push_back({text_.size(), props});
    const qsizetype from = text_.size();
    text_.append(text);
    // Only the new tail is cleaned: an object replacement character further up stands for a
    // picture and must survive.
    sanitize(text_, from);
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
    runs_.push_back({text_.size(), props, static_cast<int>(pictures_.size())});
    pictures_.push_back(picture);
    text_.append(QChar::ObjectReplacementCharacter);
}

// Separators wait until something visible follows and then take its formatting; those still
// waiting when the paragraph ends are dropped.
void DocumentBuilder::flushPendingSeparators(const CharProps& props)
{
    if (pendingSeparators_.isEmpty())
        return;
    if (runs_.empty() || !(runs_.back().props == props) || runs_.back().picture >= 0)
        runs_.push_back({text_.size(), props});
    text_.append(pendingSeparators_);
    pendingSeparators_.clear();
}

void DocumentBuilder::cellEnd()
{
    // A line break at the end of a cell is the cell's last paragraph end: not shown.
    while (pendingSeparators_.endsWith(QChar::LineSeparator))
        pendingSeparators_.chop(1);
    if (pendingSeparators_.size() < 4096)
        pendingSeparators_.append(QLatin1Char('\t'));
}

void DocumentBuilder::lineBreakInCell()
{
    if (pendingSeparators_.size() < 4096)
        pendingSeparators_.append(QChar::LineSeparator);
}

// Characters that a document's plain text cannot hold as they are: paragraph and frame marks would
// split blocks behind the builder's back, other control characters show as boxes.
void DocumentBuilder::sanitize(QString& text, qsizetype from)
{
    // Compacts in place, which works because out never passes i. "a", a control character 0x01 and
    // "b" leave out at 2, and the text is cut from 3 to 2.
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
    pendingSeparators_.clear();
    emitParagraph(para, mark);
    ++paragraphsEnded_;
}

void DocumentBuilder::finish(const ParaProps& para, const CharProps& mark)
{
    pendingSeparators_.clear();
    // Text that closed its last paragraph gets no empty one after it, while an empty document
    // still has its single block formatted.
    if (!text_.isEmpty() || paragraphsEnded_ == 0)
        emitParagraph(para, mark);
    flushInsertion();
    cursor_.endEditBlock();
}

void DocumentBuilder::emitParagraph(const ParaProps& para, const CharProps& markIn)
{
    // Runs are never hidden, so a hidden mark would fail the comparison with insertionProps_ below
    // over a flag that charFormat ignores.
    CharProps mark = markIn;
    mark.hidden = false;

    // Surrogates that lost their partner (a broken \u pair) would make invalid text.
    char16_t* p = reinterpret_cast<char16_t*>(text_.data());
    const qsizetype n = text_.size();
    // This waits until the paragraph is complete because the two halves of a pair may arrive in
    // separate appendChar calls.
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

    // A new document already has one block; inserting another would leave an empty paragraph at
    // the top.
    if (firstBlock_) {
        firstBlock_ = false;
        blockProps_ = para;
        cursor_.setBlockFormat(blockFormat(para));
        cursor_.setBlockCharFormat(charFormat(mark));
    } else if (insertionOpen_ && para == blockProps_ && mark == insertionProps_) {
        // The separator makes insertText start a new block with the same block format. Plain
        // paragraphs "a", "b" and "c" with equal marks thus grow into one insertion of five
        // characters.
        insertion_.append(QChar::ParagraphSeparator);
    } else {
        // The gathered text belongs to the blocks before this one, so it has to go in first.
        flushInsertion();
        cursor_.insertBlock(blockFormat(para), charFormat(mark));
        blockProps_ = para;
        insertionProps_ = mark;
        insertionOpen_ = true;
    }

    for (size_t r = 0; r < runs_.size(); ++r) {
        const qsizetype start = runs_[r].start;
        const qsizetype end = r + 1 < runs_.size() ? runs_[r + 1].start : text_.size();
        // A run ends where the next one starts. It is empty when sanitize dropped all its
        // characters.
        if (end <= start)
            continue;
        const CharProps& props = runs_[r].props;
        if (runs_[r].picture >= 0) {
            // The flush puts the text before the picture in place and leaves the insertion closed,
            // so text after it opens a new one without the picture's format.
            flushInsertion();
            QTextCharFormat f = charFormat(props);
            f.merge(pictures_[static_cast<size_t>(runs_[r].picture)]);
            cursor_.insertText(QString(QChar::ObjectReplacementCharacter), f);
            continue;
        }
        if (!insertionOpen_ || !(props == insertionProps_)) {
            flushInsertion();
            insertionProps_ = props;
            insertionOpen_ = true;
        }
        insertion_.append(QStringView(text_).mid(start, end - start));
    }
    // Runs hold positions in text_ and indexes into pictures_, so the three are emptied together.
    text_.truncate(0);
    runs_.clear();
    pictures_.clear();
}

void DocumentBuilder::flushInsertion()
{
    if (insertionOpen_ && !insertion_.isEmpty())
        cursor_.insertText(insertion_, charFormat(insertionProps_));
    insertion_.truncate(0);
    insertionOpen_ = false;
}

} // namespace rtf
