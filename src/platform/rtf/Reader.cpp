#include "Reader.h"

#include "Keywords.h"
#include "Lengths.h"

#include <QTextDocument>
#include <algorithm>

namespace rtf {
namespace {

// Real font names are short; a "name" of picture data is cut here.
constexpr qsizetype MaxFontName = 255;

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
    : bytes_(bytes), tokenizer_(bytes.constData(), bytes.size(), start), builder_(document, fonts_, colours_), pictures_(document)
{
    lastMarkup_ = std::max(bytes.lastIndexOf('\\'), bytes.lastIndexOf('{'));
    pendingBytes_.reserve(4096);
    decoded_.reserve(4096);
    updateCodePage();
}

void Reader::run()
{
    // White space between the document's brace and \rtf is layout of the file, not text.
    const Token open = tokenizer_.next();
    groupOpenedAt_ = open.offset;
    groupOpen();
    qsizetype blanks = 0;
    for (qsizetype i = tokenizer_.position(); i < bytes_.size() && isBlank(bytes_[i]); ++i)
        ++blanks;
    tokenizer_.skipBytes(blanks);

    for (;;) {
        Token t = tokenizer_.next();
        if (fallbackToSkip_ > 0 && skipFallback(t))
            continue;
        const bool atGroupStart = groupStart_;
        groupStart_ = false;
        if (starred_ && t.kind != TokenKind::Word)
            starred_ = false;

        switch (t.kind) {
        case TokenKind::End:
            fault(FaultKind::CutOff, t.offset);
            flushText();
            builder_.finish(stack_.top().para, stack_.top().chars);
            return;
        case TokenKind::GroupOpen:
            groupOpenedAt_ = t.offset;
            groupOpen();
            break;
        case TokenKind::GroupClose:
            if (!groupClose())
                return;
            break;
        case TokenKind::Word:
            wordOpensGroup_ = atGroupStart;
            word(t);
            break;
        case TokenKind::Symbol:
            if (t.symbol == '*' && atGroupStart) {
                starred_ = true;
                break;
            }
            symbol(t);
            break;
        case TokenKind::Hex:
            bodyStarted_ = bodyStarted_ || stack_.top().destination == Destination::Text;
            if (stack_.top().destination == Destination::Text || stack_.top().destination == Destination::FontTable)
                pendingBytes_.append(static_cast<char>(t.byte));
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
        fallbackToSkip_ = 0;
        return false;
    case TokenKind::Text: {
        const size_t n = std::min(static_cast<size_t>(fallbackToSkip_), t.text.size());
        t.text.remove_prefix(n);
        fallbackToSkip_ -= static_cast<int>(n);
        return t.text.empty();
    }
    case TokenKind::Word:
        if (t.text == "bin" && t.hasParameter)
            tokenizer_.skipBytes(t.parameter);
        --fallbackToSkip_;
        return true;
    default:
        --fallbackToSkip_;
        return true;
    }
}

void Reader::fault(FaultKind kind, qsizetype offset)
{
    for (const Fault& f : faults_)
        if (f.kind == kind)
            return;
    faults_.push_back({kind, offset});
}

Faults Reader::faults() const
{
    // Data that ran past the end explains the rest: it comes first.
    Faults all;
    if (tokenizer_.binPastEnd() >= 0)
        all.push_back({FaultKind::BinaryPastEnd, tokenizer_.binPastEnd()});
    all.insert(all.end(), faults_.begin(), faults_.end());
    return all;
}

void Reader::groupOpen()
{
    flushText();
    if (!stack_.push()) {
        // Nesting this deep is no real document: the group is skipped whole.
        fault(FaultKind::NestedTooDeep, groupOpenedAt_);
        tokenizer_.skipGroup();
        return;
    }
    groupStart_ = true;
}

bool Reader::groupClose()
{
    flushText();
    const Destination closing = stack_.top().destination;
    // A font entry's name ends with its group, whether or not a ";" ended it; subgroups of the
    // entry (\*\panose, or a name spelt in \u groups) do not end it.
    if (closing == Destination::FontTable && stack_.depth() <= fontEntryDepth_)
        endFontName();
    if (stack_.depth() <= 1) {
        if (strayBrace())
            return true;
        // The brace that closes the document. Whatever follows it is not read.
        builder_.finish(stack_.top().para, stack_.top().chars);
        return false;
    }
    stack_.pop();
    const Destination now = stack_.top().destination;
    if (closing == Destination::FontTable && now != Destination::FontTable) {
        fontEntry_ = -1;
        builder_.tablesChanged();
    }
    if (closing == Destination::ColourTable && now != Destination::ColourTable) {
        if (red_ || green_ || blue_)
            colours_.add(qRgb(red_.value_or(0), green_.value_or(0), blue_.value_or(0)));
        red_ = green_ = blue_ = std::nullopt;
        builder_.tablesChanged();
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
    qsizetype next = tokenizer_.position();
    while (next < bytes_.size() && (bytes_[next] == ' ' || bytes_[next] == '\r' || bytes_[next] == '\n' || bytes_[next] == '\t'))
        ++next;
    return next < bytes_.size() && bytes_[next] != '}' && next <= lastMarkup_;
}

// A picture: read whole, shown in the text where it stands.
void Reader::pictureGroup()
{
    std::optional<Picture> picture = readPicture(tokenizer_, bytes_, groupOpenedAt_);
    if (!picture)
        return; // the file ends inside the picture: the end of the file is read next
    stack_.pop();
    if (!stack_.top().chars.hidden)
        builder_.appendPicture(pictures_.format(*picture), stack_.top().chars);
    bodyStarted_ = true;
    updateCodePage();
}

void Reader::skipCurrentGroup()
{
    if (stack_.depth() <= 1)
        return; // never the document itself
    flushText();
    tokenizer_.skipGroup();
    stack_.pop();
    updateCodePage();
}

int Reader::fontCodePage(int font) const
{
    const FontEntry* e = fonts_.find(font);
    if (!e)
        return 0;
    return e->codePage ? e->codePage : codePageForCharset(e->charset);
}

void Reader::updateCodePage()
{
    const GroupState& s = stack_.top();
    int cp = 0;
    if (s.destination == Destination::FontTable) {
        // A symbol font's name is ordinary text in the document's code page.
        cp = fontEntry_ >= 0 ? fontCodePage(fontEntry_) : 0;
        if (cp == SymbolCodePage)
            cp = 0;
    } else
        cp = fontCodePage(s.chars.font >= 0 ? s.chars.font : defaultFont_);
    if (cp <= 0)
        cp = documentCodePage_;
    if (!page_ || page_->number() != cp) {
        flushText();
        page_ = &codePages_.get(cp);
    }
    tokenizer_.setLeadBytes(page_->leadBytes());
}

void Reader::flushText()
{
    if (pendingBytes_.isEmpty())
        return;
    decoded_.truncate(0);
    page_->decode(pendingBytes_.constData(), pendingBytes_.size(), decoded_);
    pendingBytes_.truncate(0);
    GroupState& s = stack_.top();
    if (s.destination == Destination::Text)
        builder_.appendText(decoded_, s.chars);
    else if (s.destination == Destination::FontTable && fontEntry_ >= 0)
        fontName_.append(QStringView(decoded_).left(MaxFontName - fontName_.size()));
}

void Reader::endFontName()
{
    flushText();
    if (fontEntry_ >= 0) {
        FontEntry& e = fonts_.entry(fontEntry_);
        if (!e.named) {
            // Control characters in a name are damage, not part of it.
            fontName_.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
            e.name = fontName_.trimmed();
            e.named = true;
        }
    }
    fontName_.clear();
}

void Reader::text(std::string_view bytes)
{
    GroupState& s = stack_.top();
    switch (s.destination) {
    case Destination::Text:
        if (!bodyStarted_) {
            // Spaces between the groups of the header ("}} {\colortbl") are layout of the file,
            // not text of the first paragraph.
            if (bytes.find_first_not_of(' ') == std::string_view::npos)
                break;
            bodyStarted_ = true;
        }
        pendingBytes_.append(bytes.data(), static_cast<qsizetype>(bytes.size()));
        break;
    case Destination::FontTable:
        for (;;) {
            const size_t semi = bytes.find(';');
            pendingBytes_.append(bytes.data(), static_cast<qsizetype>(std::min(semi, bytes.size())));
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
            if (red_ || green_ || blue_)
                colours_.add(qRgb(red_.value_or(0), green_.value_or(0), blue_.value_or(0)));
            else
                colours_.add(std::nullopt);
            red_ = green_ = blue_ = std::nullopt;
        }
        break;
    case Destination::Discard:
        break;
    }
}

void Reader::character(char16_t c)
{
    flushText();
    const GroupState& s = stack_.top();
    if (s.destination == Destination::Text) {
        bodyStarted_ = true;
        builder_.appendChar(c, s.chars);
    } else if (s.destination == Destination::FontTable && fontEntry_ >= 0 && fontName_.size() < MaxFontName)
        fontName_.append(QChar(c));
}

void Reader::unicode(int value)
{
    int v = value < 0 ? value + 65536 : value;
    if (v < 0 || v > 0xFFFF)
        v = QChar::ReplacementCharacter;
    if (page_->number() == SymbolCodePage && v >= 0xF020 && v <= 0xF0FF) {
        // Symbol fonts put their characters in the private use area; show what they draw.
        const char b = static_cast<char>(v - 0xF000);
        decoded_.truncate(0);
        page_->decode(&b, 1, decoded_);
        v = decoded_.at(0).unicode();
    }
    character(static_cast<char16_t>(v));
    fallbackToSkip_ = stack_.top().unicodeSkip;
}

void Reader::symbol(const Token& t)
{
    switch (t.symbol) {
    case '\\':
    case '{':
    case '}':
        if (stack_.top().destination == Destination::Text || stack_.top().destination == Destination::FontTable) {
            bodyStarted_ = bodyStarted_ || stack_.top().destination == Destination::Text;
            pendingBytes_.append(t.symbol);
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
    if (starred_) {
        starred_ = false;
        // An ignorable destination we know nothing of: skip it whole.
        if (k != Keyword::UnicodeAlternative && k != Keyword::ShapePicture) {
            skipCurrentGroup();
            return;
        }
    }
    if (destinationWord(k, t) || documentWord(k, t))
        return;
    switch (stack_.top().destination) {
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
    }
}

bool Reader::destinationWord(Keyword k, const Token& t)
{
    GroupState& s = stack_.top();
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
            tokenizer_.skipBytes(p);
        return true;
    case Keyword::SkippedDestination:
        skipCurrentGroup();
        return true;
    case Keyword::Picture:
        // Only a group that is a picture from its opening brace can be kept whole.
        if (s.destination == Destination::Text && wordOpensGroup_ && stack_.depth() > 1)
            pictureGroup();
        else
            skipCurrentGroup();
        return true;
    case Keyword::ShapePicture:
        return true; // the picture in it is read like any other
    case Keyword::FontTable:
        s.destination = Destination::FontTable;
        fontEntry_ = -1;
        fontName_.clear();
        updateCodePage();
        return true;
    case Keyword::ColourTable:
        s.destination = Destination::ColourTable;
        red_ = green_ = blue_ = std::nullopt;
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
        documentCodePage_ = 1252;
        break;
    case Keyword::Mac:
        documentCodePage_ = 10000;
        break;
    case Keyword::Pc:
        documentCodePage_ = 437;
        break;
    case Keyword::Pca:
        documentCodePage_ = 850;
        break;
    case Keyword::AnsiCodePage:
        documentCodePage_ = t.hasParameter && p > 0 ? p : 1252;
        break;
    case Keyword::DefaultFont:
        if (!t.hasParameter)
            return true;
        defaultFont_ = p;
        builder_.setDefaultFont(p);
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
            fontEntry_ = p;
            fontEntryDepth_ = stack_.depth();
            fonts_.entry(p);
            updateCodePage();
        }
        break;
    case Keyword::FontCharset:
        if (fontEntry_ >= 0) {
            fonts_.entry(fontEntry_).charset = p;
            updateCodePage();
        }
        break;
    case Keyword::FontCodePage:
        if (fontEntry_ >= 0) {
            fonts_.entry(fontEntry_).codePage = std::max(p, 0);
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
        if (fontEntry_ >= 0)
            fonts_.entry(fontEntry_).kind = styleHintOf(k);
        break;
    default:
        break;
    }
}

void Reader::colourTableWord(Keyword k, int p)
{
    switch (k) {
    case Keyword::Red:
        red_ = std::clamp(p, 0, 255);
        break;
    case Keyword::Green:
        green_ = std::clamp(p, 0, 255);
        break;
    case Keyword::Blue:
        blue_ = std::clamp(p, 0, 255);
        break;
    default:
        break;
    }
}

void Reader::bodyWord(Keyword k, const Token& t)
{
    const bool body = stack_.top().destination == Destination::Text;
    // Formatting belongs to the body; spaces after it are text, even when they come alone.
    if (body && k != Keyword::Unknown)
        bodyStarted_ = true;
    if (characterFormatWord(k, t) || paragraphFormatWord(k, t) || breakWord(k, body))
        return;
    if (const char16_t c = characterOfWord(k))
        character(c);
}

bool Reader::characterFormatWord(Keyword k, const Token& t)
{
    CharProps& chars = stack_.top().chars;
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
    ParaProps& para = stack_.top().para;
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
    GroupState& s = stack_.top();
    switch (k) {
    case Keyword::Par:
        if (!body)
            return true;
        bodyStarted_ = true;
        if (s.para.inTable)
            builder_.lineBreakInCell();
        else
            builder_.endParagraph(s.para, s.chars);
        return true;
    case Keyword::Row:
        if (body)
            builder_.endParagraph(s.para, s.chars);
        return true;
    case Keyword::Cell:
    case Keyword::NestCell:
        if (body)
            builder_.cellEnd();
        return true;
    case Keyword::Page:
    case Keyword::Section:
        // A break that ends a paragraph with text in it; after a \par it adds nothing.
        if (body && !builder_.paragraphEmpty())
            builder_.endParagraph(s.para, s.chars);
        return true;
    default:
        return false;
    }
}

} // namespace rtf
