#pragma once

// What the script control reads of a selection's formatting; shared by its source files only.
#include "platform/RichTextBox.h"

#include <QFont>
#include <QString>
#include <cstdint>
#include <optional>

class QTextCursor;
class QTextDocument;

namespace platform {

// The attributes a character shows on screen: what its format sets, the document's default font
// for the rest.
struct CharAttributes {
    QString family;
    double points = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    std::int32_t color = automaticTextColor;
};

// One attribute over a selection: its value while every character agrees, empty once two differ.
template <typename T> struct Agreement {
    std::optional<T> value;
    bool mixed = false;
    bool seen = false;

    void add(const T& v)
    {
        if (!seen) {
            value = v;
            seen = true;
        } else if (!mixed && *value != v) {
            value.reset();
            mixed = true;
        }
    }
};

struct SelectionAttributes {
    Agreement<QString> family;
    Agreement<double> points;
    Agreement<bool> bold, italic, underline, strike;
    Agreement<std::int32_t> color;

    void add(const CharAttributes& a)
    {
        family.add(a.family);
        points.add(a.points);
        bold.add(a.bold);
        italic.add(a.italic);
        underline.add(a.underline);
        strike.add(a.strike);
        color.add(a.color);
    }
    bool empty() const { return !family.seen; }
    bool allMixed() const
    {
        return family.mixed && points.mixed && bold.mixed && italic.mixed && underline.mixed && strike.mixed && color.mixed;
    }
};

// The attributes of the characters a selection covers, or of the caret without one.
SelectionAttributes selectionAttributes(const QTextCursor& cursor, const QTextDocument& document);

struct RichTextBox::SelectionSummary {
    SelectionAttributes attributes;
    int anchor = -1;
    int position = -1;
    quint64 generation = 0;
    QFont defaultFont;
};

} // namespace platform
