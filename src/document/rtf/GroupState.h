#pragma once

#include <QtGlobal>
#include <cstdint>
#include <vector>

namespace rtf {

// Character formatting as RTF states it. Font and colour are table indexes, resolved when text is
// added, so that tables and formatting may come in any order.
struct CharProps {
    int font = -1;       // \fN; -1: the document's default font (\deffN)
    int halfPoints = 24; // \fsN
    int colour = 0;      // \cfN; 0: the automatic colour
    int highlight = 0;   // \highlightN (or \cbN, \chcbpatN); 0: none
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false; // \v: text that is not shown, so not read

    friend bool operator==(const CharProps&, const CharProps&) = default;
};

enum class Align : std::uint8_t { Left, Center, Right, Justify };

// Paragraph formatting; lengths in twips.
struct ParaProps {
    Align align = Align::Left;
    int leftIndent = 0;
    int rightIndent = 0;
    int firstIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    bool inTable = false; // \intbl: \par separates lines within a table row

    friend bool operator==(const ParaProps&, const ParaProps&) = default;
};

// Where the text of a group goes.
enum class Destination : std::uint8_t {
    Text,        // the document body
    FontTable,   // \fonttbl: font entries, names end with ";"
    ColourTable, // \colortbl
    Discard,     // read for structure only; a subgroup may return to the body (\fldrslt, \result, \ud)
    Bookmark,    // \*\bkmkstart: the name of a bookmark that begins in the paragraph being read
};

struct GroupState {
    CharProps chars;
    ParaProps para;
    Destination destination = Destination::Text;
    int unicodeSkip = 1; // \ucN: bytes of fallback after each \uN
    int codePage = 0;    // code page of the current font; 0: the document's
};

// The stack of group states. Depth is bounded: groups nested deeper than MaxDepth are read as
// content to skip, so hostile nesting costs neither stack nor memory.
class GroupStack {
public:
    static constexpr int MaxDepth = 1000;

    GroupStack()
    {
        m_states.reserve(64);
        m_states.emplace_back();
    }

    GroupState& top() { return m_states.back(); }
    const GroupState& top() const { return m_states.back(); }
    int depth() const { return static_cast<int>(m_states.size()) - 1; }

    // False when the group would be too deep; the caller skips it then.
    bool push()
    {
        if (depth() >= MaxDepth)
            return false;
        m_states.push_back(m_states.back());
        return true;
    }
    // False at the outermost level: the closing brace of the document.
    bool pop()
    {
        if (m_states.size() <= 1)
            return false;
        m_states.pop_back();
        return true;
    }

private:
    std::vector<GroupState> m_states;
};

} // namespace rtf
