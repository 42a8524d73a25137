/*
 * Reads run and paragraph property elements into plain structures that hold just what the XML
 * states. Both readers walk the children of one element and end on its end tag; the paragraph
 * reader calls the run reader for the formatting of the paragraph mark. Values that can't be read
 * are mostly left unset, so that whoever layers these structures can tell "not stated" from
 * "switched off". Style names and theme references are passed on unresolved.
 */
#include "DocxProperties.h"

#include "document/office/XmlPart.h"
#include "document/rtf/Lengths.h"

#include <QColor>
#include <algorithm>

namespace docx {

using office::Paint;
using office::XmlPart;

namespace {

// Two kinds of "no colour" are kept apart: an empty value or "auto" gives a default Paint, which
// counts as stated, while unreadable text gives nothing and lets the caller keep what it had.
// "FF8000" gives 255, 128, 0.
std::optional<Paint> hexColour(QStringView value)
{
    if (value.isEmpty() || value.compare(u"auto", Qt::CaseInsensitive) == 0)
        return Paint{};
    bool ok = false;
    const uint rgb = value.toUInt(&ok, 16);
    if (!ok || value.size() != 6)
        return std::nullopt;
    return Paint{false, qRgb(int(rgb >> 16) & 0xFF, int(rgb >> 8) & 0xFF, int(rgb) & 0xFF)};
}

// The named highlight colours of WordprocessingML.
std::optional<Paint> highlightColour(QStringView name)
{
    // The colours are listed without alpha; the match below sets the top byte, so yellow goes from
    // 0xFFFF00 to the opaque 0xFFFFFF00.
    static const struct {
        const char16_t* name;
        QRgb rgb;
    } table[] = {{u"yellow", 0xFFFF00},    {u"green", 0x00FF00},       {u"cyan", 0x00FFFF},     {u"magenta", 0xFF00FF},
                 {u"blue", 0x0000FF},      {u"red", 0xFF0000},         {u"darkBlue", 0x000080}, {u"darkCyan", 0x008080},
                 {u"darkGreen", 0x008000}, {u"darkMagenta", 0x800080}, {u"darkRed", 0x800000},  {u"darkYellow", 0x808000},
                 {u"darkGray", 0x808080},  {u"lightGray", 0xC0C0C0},   {u"black", 0x000000},    {u"white", 0xFFFFFF}};
    // A stated absence of highlight, unlike an unknown name, which gives nothing at the end.
    if (name == u"none")
        return Paint{};
    for (const auto& entry : table)
        if (name == QStringView(entry.name))
            return Paint{false, entry.rgb | 0xFF000000u};
    return std::nullopt;
}

// Puts no bounds on the result, so callers that need a range apply it themselves.
int number(QStringView value, int fallback = 0)
{
    bool ok = false;
    const int n = value.toInt(&ok);
    return ok ? n : fallback;
}

} // namespace

// The test is for the "off" words, so an empty value counts as on. Where a missing attribute
// should mean off, the caller has to check for the attribute as well.
bool isOn(QStringView value) { return !(value == u"0" || value == u"false" || value == u"off" || value == u"none"); }

// "720", "36pt" and "0.5in" all give 720. A number with an unknown unit fails to convert and gives
// 0.
int twips(QStringView value)
{
    // Strict files may give lengths with units; the common ones are bare twips.
    double n = value.toDouble();
    if (value.endsWith(u"pt"))
        n = value.chopped(2).toDouble() * 20;
    else if (value.endsWith(u"in"))
        n = value.chopped(2).toDouble() * rtf::TwipsPerInch;
    else if (value.endsWith(u"cm"))
        n = value.chopped(2).toDouble() * rtf::TwipsPerInch / 2.54;
    else if (value.endsWith(u"mm"))
        n = value.chopped(2).toDouble() * rtf::TwipsPerInch / 25.4;
    // The limit is applied while the value is still a double, because converting one beyond the
    // range of int is undefined. The fraction is dropped, not rounded.
    return int(std::clamp(n, -double(rtf::MaxLengthTwips), double(rtf::MaxLengthTwips)));
}

RunProperties readRunProperties(XmlPart& xml)
{
    RunProperties p;
    office::RunLook& look = p.look;
    while (xml.next() && !xml.isEnd()) {
        if (!xml.isStart())
            continue;
        const QStringView name = xml.name();
        const QStringView val = xml.attribute(u"val");
        // An element without a value, such as a bare w:b, switches the property on.
        const bool on = !xml.hasAttribute(u"val") || isOn(val);
        if (name == u"rStyle") {
            p.style = val.toString();
        } else if (name == u"rFonts") {
            // A font named outright wins over a theme reference. The theme is only noted by its
            // kind, so "minorHAnsi" becomes "minor", and is turned into a font name later.
            QStringView font = xml.attribute(u"ascii");
            if (font.isEmpty())
                font = xml.attribute(u"hAnsi");
            if (!font.isEmpty())
                look.font = font.left(256).toString();
            else if (xml.attribute(u"asciiTheme").startsWith(u"major"))
                p.themeFont = QStringLiteral("major");
            else if (xml.attribute(u"asciiTheme").startsWith(u"minor"))
                p.themeFont = QStringLiteral("minor");
        } else if (name == u"b") {
            look.bold = on;
        } else if (name == u"i") {
            look.italic = on;
        } else if (name == u"u") {
            // The value here names a line style, so only "none" switches underlining off.
            look.underline = !xml.hasAttribute(u"val") || val != u"none";
        } else if (name == u"strike" || name == u"dstrike") {
            // Single and double strike share one flag. An "off" from one must not undo an "on"
            // from the other, in whichever order they come.
            if (on || !look.strike)
                look.strike = on;
        } else if (name == u"vanish") {
            look.hidden = on;
        } else if (name == u"color") {
            if (std::optional<Paint> c = hexColour(val))
                look.colour = c;
        } else if (name == u"sz") {
            // Sizes are in half points: 24 is 12 pt. Zero, negative and unreadable sizes leave the
            // size unset.
            const int half = number(val, -1);
            if (half > 0)
                look.halfPoints = std::clamp(half, 1, rtf::MaxFontPoints * 2);
        } else if (name == u"highlight") {
            // A highlight replaces shading read earlier, while shading below only fills an empty
            // place, so a readable highlight wins in either order.
            if (std::optional<Paint> c = highlightColour(val))
                look.highlight = c;
        } else if (name == u"del" || name == u"moveFrom") {
            p.deleted = true;
        } else if (name == u"shd") {
            // Shading shows as the run's background, where no highlight is given.
            if (!look.highlight)
                if (std::optional<Paint> c = hexColour(xml.attribute(u"fill")))
                    look.highlight = c;
        }
        // Moves past the child's content, so that the next end tag the loop sees is that of the
        // properties element itself.
        xml.skipElement();
    }
    return p;
}

ParagraphProperties readParagraphProperties(XmlPart& xml)
{
    ParagraphProperties p;
    office::ParaLook& look = p.look;
    while (xml.next() && !xml.isEnd()) {
        if (!xml.isStart())
            continue;
        const QStringView name = xml.name();
        const QStringView val = xml.attribute(u"val");
        if (name == u"pStyle") {
            p.style = val.toString();
        } else if (name == u"jc") {
            // "end" is taken as right and "start" falls through to left, whatever the paragraph's
            // direction, which is kept separately in rightToLeft.
            if (val == u"center")
                look.align = rtf::Align::Center;
            else if (val == u"right" || val == u"end")
                look.align = rtf::Align::Right;
            else if (val == u"both" || val == u"distribute" || val == u"justify")
                look.align = rtf::Align::Justify;
            else
                look.align = rtf::Align::Left;
        } else if (name == u"ind") {
            // Both spellings of the same side are accepted; if an element has both, the second one
            // tried wins.
            for (const char16_t* attr : {u"left", u"start"})
                if (xml.hasAttribute(attr))
                    look.left = twips(xml.attribute(attr));
            for (const char16_t* attr : {u"right", u"end"})
                if (xml.hasAttribute(attr))
                    look.right = twips(xml.attribute(attr));
            if (xml.hasAttribute(u"firstLine"))
                look.first = twips(xml.attribute(u"firstLine"));
            // A hanging indent is a negative first line and is read last, so it wins: firstLine
            // 360 with hanging 720 gives -720.
            if (xml.hasAttribute(u"hanging"))
                look.first = -twips(xml.attribute(u"hanging"));
        } else if (name == u"spacing") {
            if (xml.hasAttribute(u"before"))
                look.before = std::max(0, twips(xml.attribute(u"before")));
            if (xml.hasAttribute(u"after"))
                look.after = std::max(0, twips(xml.attribute(u"after")));
        } else if (name == u"bidi") {
            p.rightToLeft = !xml.hasAttribute(u"val") || isOn(val);
        } else if (name == u"outlineLvl") {
            // Only 0 to 8 are heading levels; the fallback of 9 lies outside them and leaves the
            // level unset.
            const int level = number(val, 9);
            if (level >= 0 && level < 9)
                p.outlineLevel = level;
        } else if (name == u"numPr") {
            while (xml.next() && !xml.isEnd()) {
                if (!xml.isStart())
                    continue;
                // A missing or unreadable value becomes 0, which takes numbering away, whereas a
                // missing element leaves numId unset. The level is held to the nine that
                // DocxNumbering keeps.
                if (xml.name() == u"numId")
                    p.numbering.numId = number(xml.attribute(u"val"));
                else if (xml.name() == u"ilvl")
                    p.numbering.level = std::clamp(number(xml.attribute(u"val")), 0, 8);
                xml.skipElement();
            }
            // The inner loop has stopped on the end tag of w:numPr, so nothing is left to skip.
            continue;
        } else if (name == u"rPr") {
            const RunProperties mark = readRunProperties(xml);
            p.mark = mark.look;
            p.markDeleted = mark.deleted;
            continue;
        }
        xml.skipElement();
    }
    return p;
}

} // namespace docx
