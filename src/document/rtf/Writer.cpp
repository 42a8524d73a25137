/*
 * Walks a text document block by block and turns it into RTF. Each character format is reduced to
 * a Look, and switchTo writes what differs from the Look before it, so a switch must come ahead of
 * the text it governs. Building a Look also enters its font and colours in the tables, which is
 * why header() can be called only once the last Look has been taken. The functions that append to
 * the body share m_delimiterNeeded, which tells whether a control word still stands open at the
 * end of the buffer.
 */
#include "Writer.h"

#include "CodePages.h"
#include "Lengths.h"
#include "ParagraphMarker.h"
#include "Pictures.h"

#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <cmath>

namespace rtf {
namespace {

int twips(double pixels)
{
    const double t = std::round(pixels * TwipsPerPixel);
    // The clamp comes before the cast because converting a double outside int's range is
    // undefined. NaN and infinity become 0, which paragraphFormat() leaves out.
    return std::isfinite(t) ? static_cast<int>(std::clamp(t, double(-MaxLengthTwips), double(MaxLengthTwips))) : 0;
}

constexpr char hexDigits[] = "0123456789abcdef";

// The font family word for a kind of face; what the reader turns back into the same kind.
const char* familyWord(QFont::StyleHint kind)
{
    switch (kind) {
    case QFont::Serif:
        return "\\froman";
    case QFont::SansSerif:
        return "\\fswiss";
    case QFont::TypeWriter:
    case QFont::Monospace:
        return "\\fmodern";
    case QFont::Cursive:
        return "\\fscript";
    case QFont::Decorative:
    case QFont::Fantasy:
        return "\\fdecor";
    case QFont::System:
        return "\\ftech";
    default:
        return "\\fnil";
    }
}

// Folds together the kinds for which familyWord() gives the same word, so that one face asked for
// as TypeWriter and as Monospace gets one font table entry instead of two.
QFont::StyleHint canonicalKind(QFont::StyleHint kind)
{
    switch (kind) {
    case QFont::TypeWriter:
        return QFont::Monospace;
    case QFont::Decorative:
        return QFont::Fantasy;
    default:
        return kind;
    }
}

} // namespace

// The document is held by reference and must outlive the Writer.
Writer::Writer(const QTextDocument& document) : m_document(document), m_defaultFont(document.defaultFont())
{
    // The state a reader starts the body in: font 0, 12 points, no styles, automatic colour.
    // Font 0 is whatever the first run uses, so that first switch is always written.
    m_current.font = -1;
}

int Writer::fontIndex(const QString& family, QFont::StyleHint kind)
{
    kind = canonicalKind(kind);
    // The NUL keeps name and number apart: without it, family "A1" with kind 2 and family "A" with
    // kind 12 would both give the key "A12".
    const QString key = family + QChar(0) + QString::number(int(kind));
    auto it = m_fontIndexes.constFind(key);
    if (it != m_fontIndexes.constEnd())
        return *it;
    // Taken before the push, so the index is the entry's position in m_fonts, the same number
    // header() writes after \f.
    const int index = static_cast<int>(m_fonts.size());
    m_fonts.push_back({family, kind});
    m_fontIndexes.insert(key, index);
    return index;
}

int Writer::colourIndex(QRgb rgb)
{
    // Makes the colour opaque, so that colours differing only in alpha share one entry; the table
    // has no place for alpha.
    rgb = qRgb(qRed(rgb), qGreen(rgb), qBlue(rgb));
    auto it = m_colourIndexes.constFind(rgb);
    if (it != m_colourIndexes.constEnd())
        return *it;
    m_colours.push_back(rgb);
    const int index = static_cast<int>(m_colours.size()); // entry 0 is the automatic colour
    m_colourIndexes.insert(rgb, index);
    return index;
}

// Not a mere query: fontIndex() and colourIndex() add entries as they are met, so the order of
// calls settles the numbering. Within one format the foreground is numbered before the background.
Writer::Look Writer::lookOf(const QTextCharFormat& f)
{
    Look look;
    QString family;
    const QStringList families = f.property(QTextFormat::FontFamilies).toStringList();
    if (!families.isEmpty())
        family = families.first();
    else if (f.hasProperty(QTextFormat::FontFamily))
        family = f.property(QTextFormat::FontFamily).toString();
    if (family.isEmpty())
        family = m_defaultFont.family();
    look.font = fontIndex(family, f.hasProperty(QTextFormat::FontStyleHint) ? f.fontStyleHint() : m_defaultFont.styleHint());

    double points = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : m_defaultFont.pointSizeF();
    // Written as a negated test so that NaN fails it too. A default font sized in pixels reports
    // -1 points and also ends up at 12.
    if (!(points > 0))
        points = 12;
    // RTF counts font sizes in half points: 10.5 points become 21. The lower bound keeps a tiny
    // size from rounding to 0.
    look.halfPoints = static_cast<int>(std::clamp(std::round(points * 2), 1.0, MaxFontPoints * 2.0));

    // RTF's \b is on or off, so weights above Medium, DemiBold included, all become bold.
    look.bold = (f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() : m_defaultFont.weight()) > QFont::Medium;
    look.italic = f.hasProperty(QTextFormat::FontItalic) ? f.fontItalic() : m_defaultFont.italic();
    // Qt may hold underlining under either property. If one is present the format decides, even
    // when it says no underline, and the default font is not asked.
    look.underline = (f.hasProperty(QTextFormat::FontUnderline) || f.hasProperty(QTextFormat::TextUnderlineStyle))
                         ? f.fontUnderline()
                         : m_defaultFont.underline();
    look.strike = f.hasProperty(QTextFormat::FontStrikeOut) ? f.fontStrikeOut() : m_defaultFont.strikeOut();
    const QBrush fg = f.foreground();
    look.colour = fg.style() == Qt::NoBrush ? 0 : colourIndex(fg.color().rgb());
    const QBrush bg = f.background();
    look.highlight = bg.style() == Qt::NoBrush ? 0 : colourIndex(bg.color().rgb());
    return look;
}

// Leaves the word open instead of adding a space at once. A following backslash or brace ends it
// anyway; literal() adds the space when plain text comes next, so "b" and then "old" gives "\b
// old".
void Writer::controlWord(const char* word, std::optional<int> parameter)
{
    m_body.append('\\');
    m_body.append(word);
    if (parameter)
        m_body.append(QByteArray::number(*parameter));
    m_delimiterNeeded = true;
}

void Writer::literal(char c)
{
    // A reader swallows one space after a control word. Without this one, a letter would join the
    // word, and a real space at the start of the text would be lost.
    if (m_delimiterNeeded) {
        m_body.append(' ');
        m_delimiterNeeded = false;
    }
    m_body.append(c);
}

void Writer::switchTo(const Look& look)
{
    if (look.font != m_current.font)
        controlWord("f", look.font);
    if (look.halfPoints != m_current.halfPoints)
        controlWord("fs", look.halfPoints);
    if (look.bold != m_current.bold)
        controlWord(look.bold ? "b" : "b0");
    if (look.italic != m_current.italic)
        controlWord(look.italic ? "i" : "i0");
    if (look.underline != m_current.underline)
        controlWord(look.underline ? "ul" : "ulnone");
    if (look.strike != m_current.strike)
        controlWord(look.strike ? "strike" : "strike0");
    if (look.colour != m_current.colour)
        controlWord("cf", look.colour);
    if (look.highlight != m_current.highlight)
        controlWord("highlight", look.highlight);
    // Stays true across paragraphs, since \pard resets paragraph properties and leaves character
    // formatting alone.
    m_current = look;
}

void Writer::paragraphFormat(const QTextBlockFormat& f)
{
    // Clears what the paragraph before set. That is why left alignment and zero lengths need no
    // word below; a negative indent is not zero and is written.
    controlWord("pard");
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter)
        controlWord("qc");
    else if (a & Qt::AlignJustify)
        controlWord("qj");
    else if (a & (Qt::AlignRight | Qt::AlignTrailing))
        controlWord("qr");
    if (const int v = twips(f.leftMargin()))
        controlWord("li", v);
    if (const int v = twips(f.rightMargin()))
        controlWord("ri", v);
    if (const int v = twips(f.textIndent()))
        controlWord("fi", v);
    if (const int v = twips(f.topMargin()))
        controlWord("sb", v);
    if (const int v = twips(f.bottomMargin()))
        controlWord("sa", v);
}

void Writer::text(QStringView s)
{
    for (const QChar qc : s) {
        const char16_t c = qc.unicode();
        if (c >= 0x20 && c < 0x80) {
            if (c == '\\' || c == '{' || c == '}') {
                m_body.append('\\');
                m_body.append(char(c));
                // The backslash just written ended any open control word, and the escape is
                // complete in itself. A delimiter now would show up as a space in the text.
                m_delimiterNeeded = false;
            } else {
                literal(char(c));
            }
        } else if (c == '\t') {
            controlWord("tab");
        } else if (c == QChar::LineSeparator) {
            controlWord("line");
        } else if (const unsigned char b = cp1252ByteFor(c)) {
            m_body.append("\\'");
            m_body.append(hexDigits[b >> 4]);
            m_body.append(hexDigits[b & 15]);
            m_delimiterNeeded = false;
        } else {
            controlWord("u", c > 32767 ? int(c) - 65536 : int(c));
            m_body.append('?'); // the fallback that \uc1 announces
            m_delimiterNeeded = false;
        }
    }
}

// Each object character of an image fragment is one picture; one the writer has nothing for is left out.
void Writer::pictures(const QTextImageFormat& format, QStringView text)
{
    // Built once for the whole fragment, since neighbouring images with equal formats can share
    // one; two object characters then repeat the same group.
    const QByteArray group = pictureGroup(format, m_document);
    for (const QChar c : text) {
        if (c != QChar::ObjectReplacementCharacter || group.isEmpty())
            continue;
        m_body.append(group);
        m_delimiterNeeded = false;
    }
}

void Writer::escapedName(QByteArray& out, const QString& name)
{
    // ";" ends a name in the table, so it goes as an escape like every byte outside ASCII.
    for (const QChar qc : name) {
        const char16_t c = qc.unicode();
        if (c >= 0x20 && c < 0x80 && c != ';' && c != '\\' && c != '{' && c != '}') {
            out.append(char(c));
        } else if (c >= 0xA0 && c < 0x100) {
            out.append("\\'");
            out.append(hexDigits[c >> 4]);
            out.append(hexDigits[c & 15]);
        } else if (c >= 0x20) {
            out.append("\\u");
            out.append(QByteArray::number(c > 32767 ? int(c) - 65536 : int(c)));
            out.append('?');
        }
    }
}

// Leaves the outermost group open; the caller closes it with the final brace after the body.
QByteArray Writer::header() const
{
    QByteArray h = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
    for (qsizetype i = 0; i < qsizetype(m_fonts.size()); ++i) {
        h.append("{\\f");
        h.append(QByteArray::number(i));
        h.append(familyWord(m_fonts[size_t(i)].kind));
        h.append("\\fcharset0 ");
        escapedName(h, m_fonts[size_t(i)].family);
        h.append(";}");
    }
    // The lone semicolon is the empty entry 0, the automatic colour, and shifts m_colours by one:
    // its element 0 is colour 1.
    h.append("}\r\n{\\colortbl ;");
    for (QRgb c : m_colours) {
        h.append("\\red");
        h.append(QByteArray::number(qRed(c)));
        h.append("\\green");
        h.append(QByteArray::number(qGreen(c)));
        h.append("\\blue");
        h.append(QByteArray::number(qBlue(c)));
        h.append(';');
    }
    h.append("}\r\n\\viewkind4\\uc1\r\n");
    return h;
}

// The body and the current Look are not reset here or in runTail(), so a Writer serves for one
// call of either.
QByteArray Writer::run()
{
    m_body.reserve(m_document.characterCount() + 1024);
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
        paragraphFormat(block.blockFormat());
        if (const QString marker = paragraphMarker(block); !marker.isEmpty())
            bookmark(marker);
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            // A picture takes the character format around it, as the reader gives it back.
            switchTo(lookOf(format));
            if (format.isImageFormat()) {
                pictures(format.toImageFormat(), fragment.text());
                continue;
            }
            text(fragment.text());
        }
        // The paragraph mark's own format: it gives an empty line its height.
        switchTo(lookOf(block.charFormat()));
        endParagraph();
    }
    // \deff0 in the header names font 0, so the table needs an entry even if no format was looked
    // at.
    if (m_fonts.empty())
        m_fonts.push_back({m_defaultFont.family(), canonicalKind(m_defaultFont.styleHint())});
    QByteArray out = header();
    out.reserve(out.size() + m_body.size() + 3);
    out += m_body;
    out += "}\r\n";
    return out;
}

// A marker is a bookmark of no length at the start of its paragraph, as word processors write a
// bookmark set at a place rather than over text.
void Writer::bookmark(const QString& name)
{
    for (const char* word : {"bkmkstart", "bkmkend"}) {
        m_body.append("{\\*\\");
        m_body.append(word);
        m_body.append(' ');
        // The space above already ends the control word. With the flag still set, literal() would
        // add another, and it would become part of the name.
        m_delimiterNeeded = false;
        text(name);
        m_body.append('}');
        m_delimiterNeeded = false;
    }
}

void Writer::endParagraph()
{
    controlWord("par");
    // The line break ends \par and is not text to a reader, so the next paragraph needs no
    // delimiter.
    m_body.append("\r\n");
    m_delimiterNeeded = false;
}

// The colour run() gives entry 1: the first it meets, in the order it looks at formats.
void Writer::takeFirstColour()
{
    const auto take = [this](const QTextCharFormat& f) {
        // Foreground first, as in lookOf(); otherwise a format with both would give entry 1 to its
        // background.
        for (const QBrush& brush : {f.foreground(), f.background()}) {
            if (brush.style() != Qt::NoBrush) {
                colourIndex(brush.color().rgb());
                return true;
            }
        }
        return false;
    };
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().isValid() && take(it.fragment().charFormat()))
                return;
        }
        // The mark's format comes after the block's fragments, as in run().
        if (take(block.charFormat()))
            return;
    }
}

QByteArray Writer::runTail()
{
    // Font 0 is that of the first format run() looks at, and lookOf takes that format's colours
    // first too.
    const QTextBlock first = m_document.begin();
    QTextBlock::iterator it = first.begin();
    while (!it.atEnd() && !it.fragment().isValid())
        ++it;
    // Called for its entries in the tables; the Look itself is dropped and m_current stays at the
    // starting state. A first block without fragments is represented by its mark's format.
    lookOf(it.atEnd() ? first.charFormat() : it.fragment().charFormat());
    if (m_colours.empty())
        takeFirstColour();

    // After the last paragraph's end a reader of run()'s RTF holds that paragraph's formatting
    // and its mark's character format, whatever came before.
    const QTextBlock last = m_document.lastBlock();
    paragraphFormat(last.blockFormat());
    // Compared with the starting state, so the font is written even if it is font 0, along with
    // whatever differs from the defaults.
    switchTo(lookOf(last.charFormat()));
    endParagraph();
    QByteArray out = header();
    out += m_body;
    out += "}\r\n";
    return out;
}

} // namespace rtf
