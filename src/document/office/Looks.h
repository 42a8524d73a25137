#pragma once

#include "document/rtf/GroupState.h"

#include <QRgb>
#include <QString>
#include <optional>

namespace office {

// A colour as a document states it: a value, or the "automatic" colour / no highlight.
struct Paint {
    bool none = true;
    QRgb rgb = 0;
    friend bool operator==(const Paint&, const Paint&) = default;
};

// Character formatting as a style or a run states it: what it leaves unset comes from below
// (the style it is based on, the paragraph's style, the document's defaults).
struct RunLook {
    std::optional<QString> font;
    std::optional<int> halfPoints;
    std::optional<bool> bold, italic, underline, strike, hidden;
    std::optional<Paint> colour, highlight;

    // What `over` sets replaces what this sets.
    void take(const RunLook& over)
    {
        if (over.font)
            font = over.font;
        if (over.halfPoints)
            halfPoints = over.halfPoints;
        if (over.bold)
            bold = over.bold;
        if (over.italic)
            italic = over.italic;
        if (over.underline)
            underline = over.underline;
        if (over.strike)
            strike = over.strike;
        if (over.hidden)
            hidden = over.hidden;
        if (over.colour)
            colour = over.colour;
        if (over.highlight)
            highlight = over.highlight;
    }
};

// Paragraph formatting the same way; lengths in twips, as the script keeps them.
struct ParaLook {
    std::optional<rtf::Align> align;
    std::optional<int> left, right, first, before, after;

    void take(const ParaLook& over)
    {
        if (over.align)
            align = over.align;
        if (over.left)
            left = over.left;
        if (over.right)
            right = over.right;
        if (over.first)
            first = over.first;
        if (over.before)
            before = over.before;
        if (over.after)
            after = over.after;
    }
};

} // namespace office
