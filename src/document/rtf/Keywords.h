#pragma once

#include <cstdint>
#include <string_view>

namespace rtf {

// The control words the reader acts on. Everything else is read and ignored.
enum class Keyword : std::uint8_t {
    Unknown,
    // document
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCodePage,
    DefaultFont,
    UnicodeSkip,
    Unicode,
    Bin,
    // destinations with content of their own
    FontTable,
    ColourTable,
    Field,
    FieldResult,
    Object,
    ObjectResult,
    UnicodePair,
    UnicodeAlternative,
    SkippedDestination,
    BookmarkStart, // \bkmkstart: a bookmark's name, where it begins
    Picture,       // \pict: a picture, read whole
    ShapePicture,  // \shppict: holds the \pict that readers of pictures use
    // font and colour tables
    Font,
    FontCharset,
    FontCodePage,
    FontFamilyNil,
    FontFamilyRoman,
    FontFamilySwiss,
    FontFamilyModern,
    FontFamilyScript,
    FontFamilyDecorative,
    FontFamilyTechnical,
    Red,
    Green,
    Blue,
    // character formatting
    Plain,
    FontSize,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Strike,
    StrikeDouble,
    Colour,
    Highlight, // \highlightN, \cbN, \chcbpatN: the background behind the text
    Hidden,
    // paragraph formatting
    Pard,
    AlignLeft,
    AlignCenter,
    AlignRight,
    AlignJustify,
    LeftIndent,
    RightIndent,
    FirstIndent,
    SpaceBefore,
    SpaceAfter,
    InTable,
    // breaks
    Par,
    Line,
    Tab,
    Cell,
    NestCell,
    Row,
    Page,
    Section,
    // characters
    EmDash,
    EnDash,
    EmSpace,
    EnSpace,
    QuarterEmSpace,
    Bullet,
    LeftQuote,
    RightQuote,
    LeftDoubleQuote,
    RightDoubleQuote,
    ZeroWidthJoiner,
    ZeroWidthNonJoiner,
    ZeroWidthBreak,
    ZeroWidthNoBreak,
    LeftToRightMark,
    RightToLeftMark,
};

Keyword lookupKeyword(std::string_view name);

} // namespace rtf
