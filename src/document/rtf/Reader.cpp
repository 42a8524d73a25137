#include "Reader.h"

#include "Keywords.h"
#include "Lengths.h"
#include "ParagraphMarker.h"

#include <QTextDocument>
#include <algorithm>

namespace rtf {
namespace {

// Real font names are short; a "name" of picture data is cut here.
constexpr qsizetype MaxFontName = 255;
// Word allows 40 characters in a bookmark's name; anything longer is cut here.
constexpr qsizetype MaxBookmarkName = 255;

int clampTwips(int v) { return std::clamp(v, -MaxLengthTwips, MaxLengthTwips); }

// The character a word stands for (\tab, \emdash, \lquote ...); 0 for any other word.
char16_t characterOfWord(Keyword k)
{
    switch (k) {
    case Keyword::Line:
        return QChar::LineSeparator;
    case Keyword::Tab:
        return u'\t';
    case Keyword::EmDash:
        return 0x2014;
    case Keyword::EnDash:
        return 0x2013;
    case Keyword::EmSpace:
        return 0x2003;
    case Keyword::EnSpace:
        return 0x2002;
    case Keyword::QuarterEmSpace:
        return 0x2005;
    case Keyword::Bullet:
        return 0x2022;
    case Keyword::LeftQuote:
        return 0x2018;
    case Keyword::RightQuote:
        return 0x2019;
    case Keyword::LeftDoubleQuote:
        return 0x201C;
    case Keyword::RightDoubleQuote:
        return 0x201D;
    case Keyword::ZeroWidthJoiner:
        return 0x200D;
    case Keyword::ZeroWidthNonJoiner:
        return 0x200C;
    case Keyword::ZeroWidthBreak:
        return 0x200B;
    case Keyword::ZeroWidthNoBreak:
        return 0x2060;
    case Keyword::LeftToRightMark:
        return 0x200E;
    case Keyword::RightToLeftMark:
        return 0x200F;
    default:
        return 0;
    }
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// The kind of face a font is, so that a machine without it shows one of the same kind.
QFont::StyleHint styleHintOf(Keyword family)
{
    switch (family) {
    case Keyword::FontFamilyRoman:
        return QFont::Serif;
    case Keyword::FontFamilySwiss:
        return QFont::SansSerif;
    case Keyword::FontFamilyModern:
        return QFont::Monospace;
    case Keyword::FontFamilyScript:
        return QFont::Cursive;
    case Keyword::FontFamilyDecorative:
        return QFont::Fantasy;
    case Keyword::FontFamilyTechnical:
        return QFont::System;
    default:
        return QFont::AnyStyle;
    }
}

} // namespace

Reader::Reader(const QByteArray& bytes, qsizetype start, QTextDocument& document)
    : m_bytes(bytes), m_tokenizer(bytes.constData(), bytes.size(), start), m_builder(document, m_fonts, m_colours),
      m_pictures(document)
{
    m_lastMarkup = std::max(bytes.lastIndexOf('\\'), bytes.lastIndexOf('{'));
    m_pendingBytes.reserve(4096);
    m_decoded.reserve(4096);
    updateCodePage();
}

void Reader::run()
{
    // White space between the document's brace and \rtf is layout of the file, not text.
    const Token open = m_tokenizer.next();
    m_groupOpenedAt = open.offset;
    groupOpen();
    qsizetype blanks = 0;
    for (qsizetype i = m_tokenizer.position(); i < m_bytes.size() && isBlank(m_bytes[i]); ++i)
        ++blanks;
    m_tokenizer.skipBytes(blanks);

    for (;;) {
        Token t = m_tokenizer.next();
        if (m_fallbackToSkip > 0 && skipFallback(t))
            continue;
        const bool atGroupStart = m_groupStart;
        m_groupStart = false;
        if (m_starred && t.kind != TokenKind::Word)
            m_starred = false;

        switch (t.kind) {
        case TokenKind::End:
            fault(FaultKind::CutOff, t.offset);
            flushText();
            m_builder.finish(m_stack.top().para, m_stack.top().chars);
            return;
        case TokenKind::GroupOpen:
            m_groupOpenedAt = t.offset;
            groupOpen();
            break;
        case TokenKind::GroupClose:
            if (!groupClose())
                return;
            break;
        case TokenKind::Word:
            m_wordOpensGroup = atGroupStart;
            word(t);
            break;
        case TokenKind::Symbol:
            if (t.symbol == '*' && atGroupStart) {
                m_starred = true;
                break;
            }
            symbol(t);
            break;
        case TokenKind::Hex:
            m_bodyStarted = m_bodyStarted || m_stack.top().destination == Destination::Text;
            if (m_stack.top().destination == Destination::Text || m_stack.top().destination == Destination::FontTable ||
                m_stack.top().destination == Destination::Bookmark)
                m_pendingBytes.append(static_cast<char>(t.byte));
            break;
        case TokenKind::Text:
            text(t.text);
            break;
        }
    }
}

// The characters after \uN stand in for it in readers without Unicode: a \'hh escape, a control
// word or one byte of text counts as one, a brace ends the fallback. Returns true when the token
// is used up by that; a text token may lose only its first bytes.
bool Reader::skipFallback(Token& t)
{
    switch (t.kind) {
    case TokenKind::GroupOpen:
    case TokenKind::GroupClose:
    case TokenKind::End:
        m_fallbackToSkip = 0;
        return false;
    case TokenKind::Text: {
        const size_t n = std::min(static_cast<size_t>(m_fallbackToSkip), t.text.size());
        t.text.remove_prefix(n);
        m_fallbackToSkip -= static_cast<int>(n);
        return t.text.empty();
    }
    case TokenKind::Word:
        if (t.text == "bin" && t.hasParameter)
            m_tokenizer.skipBytes(t.parameter);
        --m_fallbackToSkip;
        return true;
    default:
        --m_fallbackToSkip;
        return true;
    }
}

void Reader::fault(FaultKind kind, qsizetype offset)
{
    for (const Fault& f : m_faults)
        if (f.kind == kind)
            return;
    m_faults.push_back({kind, offset});
}

Faults Reader::faults() const
{
    // Data that ran past the end explains the rest: it comes first.
    Faults all;
    if (m_tokenizer.binPastEnd() >= 0)
        all.push_back({FaultKind::BinaryPastEnd, m_tokenizer.binPastEnd()});
    all.insert(all.end(), m_faults.begin(), m_faults.end());
    return all;
}

void Reader::groupOpen()
{
    flushText();
    if (!m_stack.push()) {
        // Nesting this deep is no real document: the group is skipped whole.
        fault(FaultKind::NestedTooDeep, m_groupOpenedAt);
        m_tokenizer.skipGroup();
        return;
    }
    m_groupStart = true;
}

bool Reader::groupClose()
{
    flushText();
    const Destination closing = m_stack.top().destination;
    // A font entry's name ends with its group, whether or not a ";" ended it; subgroups of the
    // entry (\*\panose, or a name spelt in \u groups) do not end it.
    if (closing == Destination::FontTable && m_stack.depth() <= m_fontEntryDepth)
        endFontName();
    if (closing == Destination::Bookmark && m_stack.depth() <= m_bookmarkDepth)
        endBookmarkName();
    if (m_stack.depth() <= 1) {
        if (strayBrace())
            return true;
        // The brace that closes the document. Whatever follows it is not read.
        m_builder.finish(m_stack.top().para, m_stack.top().chars);
        return false;
    }
    m_stack.pop();
    const Destination now = m_stack.top().destination;
    if (closing == Destination::FontTable && now != Destination::FontTable) {
        m_fontEntry = -1;
        m_builder.tablesChanged();
    }
    if (closing == Destination::ColourTable && now != Destination::ColourTable) {
        if (m_red || m_green || m_blue)
            m_colours.add(qRgb(m_red.value_or(0), m_green.value_or(0), m_blue.value_or(0)));
        m_red = m_green = m_blue = std::nullopt;
        m_builder.tablesChanged();
    }
    updateCodePage();
    return true;
}

// Files with one closing brace too many in the middle are common: when more RTF follows the brace
// that would close the document, the brace is a stray one and reading goes on, so that the rest of
// the script is not lost.
// A second closing brace, or nothing but plain text after it, ends the document there.
bool Reader::strayBrace() const
{
    qsizetype next = m_tokenizer.position();
    while (next < m_bytes.size() &&
           (m_bytes[next] == ' ' || m_bytes[next] == '\r' || m_bytes[next] == '\n' || m_bytes[next] == '\t'))
        ++next;
    return next < m_bytes.size() && m_bytes[next] != '}' && next <= m_lastMarkup;
}

// A picture: read whole, shown in the text where it stands.
void Reader::pictureGroup()
{
    std::optional<Picture> picture = readPicture(m_tokenizer, m_bytes, m_groupOpenedAt);
    if (!picture)
        return; // the file ends inside the picture: the end of the file is read next
    m_stack.pop();
    if (!m_stack.top().chars.hidden)
        m_builder.appendPicture(m_pictures.format(*picture), m_stack.top().chars);
    m_bodyStarted = true;
    updateCodePage();
}

void Reader::skipCurrentGroup()
{
    if (m_stack.depth() <= 1)
        return; // never the document itself
    flushText();
    m_tokenizer.skipGroup();
    m_stack.pop();
    updateCodePage();
}

int Reader::fontCodePage(int font) const
{
    const FontEntry* e = m_fonts.find(font);
    if (!e)
        return 0;
    return e->codePage ? e->codePage : codePageForCharset(e->charset);
}

void Reader::updateCodePage()
{
    const GroupState& s = m_stack.top();
    int cp = 0;
    if (s.destination == Destination::FontTable) {
        // A symbol font's name is ordinary text in the document's code page.
        cp = m_fontEntry >= 0 ? fontCodePage(m_fontEntry) : 0;
        if (cp == SymbolCodePage)
            cp = 0;
    } else
        cp = fontCodePage(s.chars.font >= 0 ? s.chars.font : m_defaultFont);
    if (cp <= 0)
        cp = m_documentCodePage;
    if (!m_page || m_page->number() != cp) {
        flushText();
        m_page = &m_codePages.get(cp);
    }
    m_tokenizer.setLeadBytes(m_page->leadBytes());
}

void Reader::flushText()
{
    if (m_pendingBytes.isEmpty())
        return;
    m_decoded.truncate(0);
    m_page->decode(m_pendingBytes.constData(), m_pendingBytes.size(), m_decoded);
    m_pendingBytes.truncate(0);
    GroupState& s = m_stack.top();
    if (s.destination == Destination::Text)
        m_builder.appendText(m_decoded, s.chars);
    else if (s.destination == Destination::FontTable && m_fontEntry >= 0)
        m_fontName.append(QStringView(m_decoded).left(MaxFontName - m_fontName.size()));
    else if (s.destination == Destination::Bookmark)
        m_bookmarkName.append(QStringView(m_decoded).left(MaxBookmarkName - m_bookmarkName.size()));
}

void Reader::endBookmarkName()
{
    flushText();
    m_bookmarkName.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
    const QString name = m_bookmarkName.trimmed();
    m_bookmarkName.clear();
    m_bookmarkDepth = -1;
    if (!name.isEmpty() && !isHiddenBookmarkName(name))
        m_builder.markParagraph(name);
}

void Reader::endFontName()
{
    flushText();
    if (m_fontEntry >= 0) {
        FontEntry& e = m_fonts.entry(m_fontEntry);
        if (!e.named) {
            // Control characters in a name are damage, not part of it.
            m_fontName.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
            e.name = m_fontName.trimmed();
            e.named = true;
        }
    }
    m_fontName.clear();
}

void Reader::text(std::string_view bytes)
{
    GroupState& s = m_stack.top();
    switch (s.destination) {
    case Destination::Text:
        if (!m_bodyStarted) {
            // Spaces between the groups of the header ("}} {\colortbl") are layout of the file,
            // not text of the first paragraph.
            if (bytes.find_first_not_of(' ') == std::string_view::npos)
                break;
            m_bodyStarted = true;
        }
        m_pendingBytes.append(bytes.data(), static_cast<qsizetype>(bytes.size()));
        break;
    case Destination::FontTable:
        for (;;) {
            const size_t semi = bytes.find(';');
            m_pendingBytes.append(bytes.data(), static_cast<qsizetype>(std::min(semi, bytes.size())));
            if (semi == std::string_view::npos)
                break;
            endFontName();
            bytes.remove_prefix(semi + 1);
        }
        break;
    case Destination::ColourTable:
        for (char c : bytes) {
            if (c != ';')
                continue;
            if (m_red || m_green || m_blue)
                m_colours.add(qRgb(m_red.value_or(0), m_green.value_or(0), m_blue.value_or(0)));
            else
                m_colours.add(std::nullopt);
            m_red = m_green = m_blue = std::nullopt;
        }
        break;
    case Destination::Bookmark:
        m_pendingBytes.append(bytes.data(), static_cast<qsizetype>(bytes.size()));
        break;
    case Destination::Discard:
        break;
    }
}

void Reader::character(char16_t c)
{
    flushText();
    const GroupState& s = m_stack.top();
    if (s.destination == Destination::Text) {
        m_bodyStarted = true;
        m_builder.appendChar(c, s.chars);
    } else if (s.destination == Destination::FontTable && m_fontEntry >= 0 && m_fontName.size() < MaxFontName)
        m_fontName.append(QChar(c));
    else if (s.destination == Destination::Bookmark && m_bookmarkName.size() < MaxBookmarkName)
        m_bookmarkName.append(QChar(c));
}

void Reader::unicode(int value)
{
    int v = value < 0 ? value + 65536 : value;
    if (v < 0 || v > 0xFFFF)
        v = QChar::ReplacementCharacter;
    if (m_page->number() == SymbolCodePage && v >= 0xF020 && v <= 0xF0FF) {
        // Symbol fonts put their characters in the private use area; show what they draw.
        const char b = static_cast<char>(v - 0xF000);
        m_decoded.truncate(0);
        m_page->decode(&b, 1, m_decoded);
        v = m_decoded.at(0).unicode();
    }
    character(static_cast<char16_t>(v));
    m_fallbackToSkip = m_stack.top().unicodeSkip;
}

void Reader::symbol(const Token& t)
{
    switch (t.symbol) {
    case '\\':
    case '{':
    case '}':
        if (m_stack.top().destination == Destination::Text || m_stack.top().destination == Destination::FontTable ||
            m_stack.top().destination == Destination::Bookmark) {
            m_bodyStarted = m_bodyStarted || m_stack.top().destination == Destination::Text;
            m_pendingBytes.append(t.symbol);
        } else
            text(std::string_view(&t.symbol, 1));
        break;
    case '~':
        character(0x00A0);
        break;
    case '-':
        character(0x00AD);
        break;
    case '_':
        character(0x2011);
        break;
    case '\n': {
        Token par;
        par.kind = TokenKind::Word;
        par.text = "par";
        word(par);
        break;
    }
    default:
        break; // \: \| and the like mark index entries and formulas: nothing to show
    }
}

void Reader::word(const Token& t)
{
    flushText();
    const Keyword k = lookupKeyword(t.text);
    if (m_starred) {
        m_starred = false;
        // An ignorable destination we know nothing of: skip it whole.
        if (k != Keyword::UnicodeAlternative && k != Keyword::ShapePicture && k != Keyword::BookmarkStart) {
            skipCurrentGroup();
            return;
        }
    }
    if (destinationWord(k, t) || documentWord(k, t))
        return;
    switch (m_stack.top().destination) {
    case Destination::FontTable:
        fontTableWord(k, t);
        return;
    case Destination::ColourTable:
        colourTableWord(k, t.parameter);
        return;
    case Destination::Text:
    case Destination::Discard:
        bodyWord(k, t);
        return;
    case Destination::Bookmark:
        return; // a name is text alone
    }
}

bool Reader::destinationWord(Keyword k, const Token& t)
{
    GroupState& s = m_stack.top();
    const int p = t.parameter;
    switch (k) {
    case Keyword::Unicode:
        if (t.hasParameter)
            unicode(p);
        return true;
    case Keyword::UnicodeSkip:
        s.unicodeSkip = t.hasParameter ? std::clamp(p, 0, 255) : 1;
        return true;
    case Keyword::Bin:
        if (t.hasParameter)
            m_tokenizer.skipBytes(p);
        return true;
    case Keyword::SkippedDestination:
        skipCurrentGroup();
        return true;
    case Keyword::Picture:
        // Only a group that is a picture from its opening brace can be kept whole.
        if (s.destination == Destination::Text && m_wordOpensGroup && m_stack.depth() > 1)
            pictureGroup();
        else
            skipCurrentGroup();
        return true;
    case Keyword::ShapePicture:
        return true; // the picture in it is read like any other
    case Keyword::BookmarkStart:
        // A bookmark of the body names the paragraph it begins in; elsewhere (a header, a
        // footnote) it names no place of the script.
        if (s.destination == Destination::Text && m_bookmarkDepth < 0) {
            s.destination = Destination::Bookmark;
            m_bookmarkName.clear();
            m_bookmarkDepth = m_stack.depth();
        } else {
            skipCurrentGroup();
        }
        return true;
    case Keyword::FontTable:
        s.destination = Destination::FontTable;
        m_fontEntry = -1;
        m_fontName.clear();
        updateCodePage();
        return true;
    case Keyword::ColourTable:
        s.destination = Destination::ColourTable;
        m_red = m_green = m_blue = std::nullopt;
        return true;
    case Keyword::Object:
    case Keyword::UnicodePair:
        if (s.destination == Destination::Text)
            s.destination = Destination::Discard;
        return true;
    case Keyword::ObjectResult:
    case Keyword::UnicodeAlternative:
        if (s.destination == Destination::Discard)
            s.destination = Destination::Text;
        return true;
    default:
        return false;
    }
}

bool Reader::documentWord(Keyword k, const Token& t)
{
    const int p = t.parameter;
    switch (k) {
    case Keyword::Ansi:
        m_documentCodePage = 1252;
        break;
    case Keyword::Mac:
        m_documentCodePage = 10000;
        break;
    case Keyword::Pc:
        m_documentCodePage = 437;
        break;
    case Keyword::Pca:
        m_documentCodePage = 850;
        break;
    case Keyword::AnsiCodePage:
        m_documentCodePage = t.hasParameter && p > 0 ? p : 1252;
        break;
    case Keyword::DefaultFont:
        if (!t.hasParameter)
            return true;
        m_defaultFont = p;
        m_builder.setDefaultFont(p);
        break;
    default:
        return false;
    }
    updateCodePage();
    return true;
}

void Reader::fontTableWord(Keyword k, const Token& t)
{
    const int p = t.parameter;
    switch (k) {
    case Keyword::Font:
        if (t.hasParameter) {
            endFontName();
            m_fontEntry = p;
            m_fontEntryDepth = m_stack.depth();
            m_fonts.entry(p);
            updateCodePage();
        }
        break;
    case Keyword::FontCharset:
        if (m_fontEntry >= 0) {
            m_fonts.entry(m_fontEntry).charset = p;
            updateCodePage();
        }
        break;
    case Keyword::FontCodePage:
        if (m_fontEntry >= 0) {
            m_fonts.entry(m_fontEntry).codePage = std::max(p, 0);
            updateCodePage();
        }
        break;
    case Keyword::FontFamilyNil:
    case Keyword::FontFamilyRoman:
    case Keyword::FontFamilySwiss:
    case Keyword::FontFamilyModern:
    case Keyword::FontFamilyScript:
    case Keyword::FontFamilyDecorative:
    case Keyword::FontFamilyTechnical:
        if (m_fontEntry >= 0)
            m_fonts.entry(m_fontEntry).kind = styleHintOf(k);
        break;
    default:
        break;
    }
}

void Reader::colourTableWord(Keyword k, int p)
{
    switch (k) {
    case Keyword::Red:
        m_red = std::clamp(p, 0, 255);
        break;
    case Keyword::Green:
        m_green = std::clamp(p, 0, 255);
        break;
    case Keyword::Blue:
        m_blue = std::clamp(p, 0, 255);
        break;
    default:
        break;
    }
}

void Reader::bodyWord(Keyword k, const Token& t)
{
    const bool body = m_stack.top().destination == Destination::Text;
    // Formatting belongs to the body; spaces after it are text, even when they come alone.
    if (body && k != Keyword::Unknown)
        m_bodyStarted = true;
    if (characterFormatWord(k, t) || paragraphFormatWord(k, t) || breakWord(k, body))
        return;
    if (const char16_t c = characterOfWord(k))
        character(c);
}

bool Reader::characterFormatWord(Keyword k, const Token& t)
{
    CharProps& chars = m_stack.top().chars;
    const int p = t.parameter;
    const bool on = !t.hasParameter || p != 0;
    switch (k) {
    case Keyword::Plain:
        chars = CharProps{};
        updateCodePage();
        return true;
    case Keyword::Font:
        if (t.hasParameter) {
            chars.font = std::max(p, 0);
            updateCodePage();
        }
        return true;
    case Keyword::FontSize:
        chars.halfPoints = t.hasParameter && p > 0 ? std::min(p, MaxFontPoints * 2) : 24;
        return true;
    case Keyword::Bold:
        chars.bold = on;
        return true;
    case Keyword::Italic:
        chars.italic = on;
        return true;
    case Keyword::Underline:
        chars.underline = on;
        return true;
    case Keyword::UnderlineNone:
        chars.underline = false;
        return true;
    case Keyword::Strike:
    case Keyword::StrikeDouble:
        chars.strike = on;
        return true;
    case Keyword::Hidden:
        chars.hidden = on;
        return true;
    case Keyword::Colour:
        chars.colour = std::max(p, 0);
        return true;
    case Keyword::Highlight:
        chars.highlight = std::max(p, 0);
        return true;
    default:
        return false;
    }
}

bool Reader::paragraphFormatWord(Keyword k, const Token& t)
{
    ParaProps& para = m_stack.top().para;
    const int p = t.parameter;
    switch (k) {
    case Keyword::Pard:
        para = ParaProps{};
        return true;
    case Keyword::AlignLeft:
        para.align = Align::Left;
        return true;
    case Keyword::AlignCenter:
        para.align = Align::Center;
        return true;
    case Keyword::AlignRight:
        para.align = Align::Right;
        return true;
    case Keyword::AlignJustify:
        para.align = Align::Justify;
        return true;
    case Keyword::LeftIndent:
        para.leftIndent = clampTwips(p);
        return true;
    case Keyword::RightIndent:
        para.rightIndent = clampTwips(p);
        return true;
    case Keyword::FirstIndent:
        para.firstIndent = clampTwips(p);
        return true;
    case Keyword::SpaceBefore:
        para.spaceBefore = std::clamp(p, 0, MaxLengthTwips);
        return true;
    case Keyword::SpaceAfter:
        para.spaceAfter = std::clamp(p, 0, MaxLengthTwips);
        return true;
    case Keyword::InTable:
        para.inTable = true;
        return true;
    default:
        return false;
    }
}

bool Reader::breakWord(Keyword k, bool body)
{
    GroupState& s = m_stack.top();
    switch (k) {
    case Keyword::Par:
        if (!body)
            return true;
        m_bodyStarted = true;
        if (s.para.inTable)
            m_builder.lineBreakInCell();
        else
            m_builder.endParagraph(s.para, s.chars);
        return true;
    case Keyword::Row:
        if (body)
            m_builder.endParagraph(s.para, s.chars);
        return true;
    case Keyword::Cell:
    case Keyword::NestCell:
        if (body)
            m_builder.cellEnd();
        return true;
    case Keyword::Page:
    case Keyword::Section:
        // A break that ends a paragraph with text in it; after a \par it adds nothing.
        if (body && !m_builder.paragraphEmpty())
            m_builder.endParagraph(s.para, s.chars);
        return true;
    default:
        return false;
    }
}

} // namespace rtf
