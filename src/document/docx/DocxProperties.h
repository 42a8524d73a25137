#pragma once

#include "document/office/Looks.h"

#include <QString>
#include <optional>

namespace office {
class XmlPart;
}

namespace docx {

// A paragraph's numbering as WordprocessingML states it (w:numPr): numId 0 takes numbering away.
struct NumberingRef {
    std::optional<int> numId;
    std::optional<int> level;
};

// What a w:pPr states.
struct ParagraphProperties {
    QString style;
    office::ParaLook look;
    NumberingRef numbering;
    std::optional<int> outlineLevel; // 0 for the highest heading
    std::optional<bool> rightToLeft; // w:bidi: the paragraph's start is its right edge
    office::RunLook mark;            // the paragraph mark's own formatting
    bool markDeleted = false;        // the mark is deleted as a tracked change: accepted, the paragraph joins the next
};

// What a w:rPr states.
struct RunProperties {
    QString style;
    office::RunLook look;
    // The theme's fonts, when the run names them rather than a font: "major" or "minor".
    QString themeFont;
    bool deleted = false; // w:del in a paragraph mark's properties
};

// Both read from the start of the element to its end.
RunProperties readRunProperties(office::XmlPart& xml);
ParagraphProperties readParagraphProperties(office::XmlPart& xml);

// An on/off property (w:b, w:i ...): on unless its value says otherwise.
bool isOn(QStringView value);
// A length in twips, held to what a script can keep.
int twips(QStringView value);

} // namespace docx
