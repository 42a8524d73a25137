/*
 * Turns a text document into RTF bytes. run() walks the blocks and writes paragraph settings,
 * format changes and escaped text into body_, while lookOf() collects the fonts and colours it
 * meets. The header holds those two tables, so it is built after the body and put in front of it.
 * Two pieces of state run through the whole body: current_, the format a reader has at that point,
 * and delimiterNeeded_, which says that the last thing written was a control word still open to
 * following text.
 */
#include "Writer.h"

#include "CodePages.h"

#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <cmath>

namespace rtf {
namespace {

constexpr double TwipsPerPixel = 15.0;

// 20 pixels give 300 twips, and 3000 pixels give 45000, cut to 31680. NaN and infinity become 0,
// since converting them to int would be undefined.
int twips(double pixels)
{
    const double t = std::round(pixels * TwipsPerPixel);
    return std::isfinite(t) ? static_cast<int>(std::clamp(t, -31680.0, 31680.0)) : 0;
}

constexpr char hexDigits[] = "0123456789abcdef";

} // namespace

Writer::Writer(const QTextDocument& document) : document_(document), defaultFont_(document.defaultFont())
{
    // The state a reader starts the body in: font 0, 12 points, no styles, automatic colour.
    // Font 0 is whatever the first run uses, so that first switch is always written.
    current_.font = -1;
}

// The index is the family's place in fonts_, which header() writes as its \f number, so entries
// must not be reordered or removed once handed out.
int Writer::fontIndex(const QString& family)
{
    auto it = fontIndexes_.constFind(family);
    if (it != fontIndexes_.constEnd())
        return *it;
    const int index = static_cast<int>(fonts_.size());
    fonts_.append(family);
    fontIndexes_.insert(family, index);
    return index;
}

int Writer::colourIndex(QRgb rgb)
{
    // Drops the alpha value, so colours that differ only in transparency share one table entry.
    rgb = qRgb(qRed(rgb), qGreen(rgb), qBlue(rgb));
    auto it = colourIndexes_.constFind(rgb);
    if (it != colourIndexes_.constEnd())
        return *it;
    colours_.push_back(rgb);
    const int index = static_cast<int>(colours_.size()); // entry 0 is the automatic colour
    colourIndexes_.insert(rgb, index);
    return index;
}

// Resolves a format to the few properties the body can express; whatever the format leaves unset,
// except the colour, comes from the document's default font. It also enters the font and colour in
// the tables, so it must run before header().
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
        family = defaultFont_.family();
    look.font = fontIndex(family);

    double points = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : defaultFont_.pointSizeF();
    // A font sized in pixels reports -1 points. The negated test catches NaN as well.
    if (!(points > 0))
        points = 12;
    // RTF counts font sizes in half points: 10.5 points become 21.
    look.halfPoints = static_cast<int>(std::clamp(std::round(points * 2), 1.0, 3276.0));

    // Medium itself stays plain; only heavier weights become bold.
    look.bold = (f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() : defaultFont_.weight()) > QFont::Medium;
    look.italic = f.hasProperty(QTextFormat::FontItalic) ? f.fontItalic() : defaultFont_.italic();
    look.underline = (f.hasProperty(QTextFormat::FontUnderline) || f.hasProperty(QTextFormat::TextUnderlineStyle))
                         ? f.fontUnderline()
                         : defaultFont_.underline();
    look.strike = f.hasProperty(QTextFormat::FontStrikeOut) ? f.fontStrikeOut() : defaultFont_.strikeOut();
    const QBrush fg = f.foreground();
    look.colour = fg.style() == Qt::NoBrush ? 0 : colourIndex(fg.color().rgb());
    return look;
}

// Leaves the space after the word to literal(), because a following backslash or line break ends
// the word anyway. A parameter of 0 is still written, as in \f0.
void Writer::controlWord(const char* word, std::optional<int> parameter)
{
    body_.append('\\');
    body_.append(word);
    if (parameter)
        body_.append(QByteArray::number(*parameter));
    delimiterNeeded_ = true;
}

void Writer::literal(char c)
{
    if (delimiterNeeded_) {
        body_.append(' ');
        delimiterNeeded_ = false;
    }
    body_.append(c);
}

// Writes only what differs from current_, which carries over from one paragraph to the next
// because \pard resets paragraph settings but not character ones.
void Writer::switchTo(const Look& look)
{
    if (look.font != current_.font)
        controlWord("f", look.font);
    if (look.halfPoints != current_.halfPoints)
        controlWord("fs", look.halfPoints);
    if (look.bold != current_.bold)
        controlWord(look.bold ? "b" : "b0");
    if (look.italic != current_.italic)
        controlWord(look.italic ? "i" : "i0");
    if (look.underline != current_.underline)
        controlWord(look.underline ? "ul" : "ulnone");
    if (look.strike != current_.strike)
        controlWord(look.strike ? "strike" : "strike0");
    if (look.colour != current_.colour)
        controlWord("cf", look.colour);
    current_ = look;
}

void Writer::paragraphFormat(const QTextBlockFormat& f)
{
    // Clears the previous paragraph's settings, so left alignment and zero distances need no word
    // of their own below.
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
                body_.append('\\');
                body_.append(char(c));
                // The escape's own backslash has already ended any control word before it.
                delimiterNeeded_ = false;
            } else {
                literal(char(c));
            }
        } else if (c == '\t') {
            controlWord("tab");
        } else if (c == QChar::LineSeparator) {
            controlWord("line");
        } else if (const unsigned char b = cp1252ByteFor(c)) {
            body_.append("\\'");
            // Two hex digits, high half first: byte 0xE9 goes out as \'e9.
            body_.append(hexDigits[b >> 4]);
            body_.append(hexDigits[b & 15]);
            delimiterNeeded_ = false;
        } else {
            controlWord("u", c > 32767 ? int(c) - 65536 : int(c));
            body_.append('?'); // the fallback that \uc1 announces
            delimiterNeeded_ = false;
        }
    }
}

void Writer::escapedName(QByteArray& out, const QString& name)
{
    // ";" ends a name in the table, so it goes as an escape like every byte outside ASCII.
    for (const QChar qc : name) {
        const char16_t c = qc.unicode();
        if (c >= 0x20 && c < 0x80 && c != ';' && c != '\\' && c != '{' && c != '}') {
            // Appends straight to the table text, without literal(), as delimiterNeeded_ belongs
            // to the body alone.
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

QByteArray Writer::header() const
{
    QByteArray h = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
    for (qsizetype i = 0; i < fonts_.size(); ++i) {
        h.append("{\\f");
        h.append(QByteArray::number(i));
        h.append("\\fnil\\fcharset0 ");
        escapedName(h, fonts_.at(i));
        h.append(";}");
    }
    // The lone semicolon is entry 0, the automatic colour, which is why colourIndex() starts
    // counting at 1.
    h.append("}\r\n{\\colortbl ;");
    for (QRgb c : colours_) {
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

QByteArray Writer::run()
{
    body_.reserve(document_.characterCount() + 1024);
    for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
        paragraphFormat(block.blockFormat());
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            switchTo(lookOf(fragment.charFormat()));
            text(fragment.text());
        }
        // The paragraph mark's own format: it gives an empty line its height.
        switchTo(lookOf(block.charFormat()));
        controlWord("par");
        body_.append("\r\n");
        // The line break has ended \par, so the next text needs no space.
        delimiterNeeded_ = false;
    }
    // Each block adds a font through lookOf(), so this applies only when the loop met none; \deff0
    // in the header refers to font 0 regardless.
    if (fonts_.isEmpty())
        fonts_.append(defaultFont_.family());
    QByteArray out = header();
    out.reserve(out.size() + body_.size() + 3);
    out += body_;
    // Closes the group that header() opened with {\rtf1; these are the 3 bytes reserved above.
    out += "}\r\n";
    return out;
}

} // namespace rtf
