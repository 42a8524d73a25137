#pragma once

#include <QFont>
#include <QHash>
#include <QRgb>
#include <QString>
#include <optional>
#include <vector>

namespace rtf {

struct FontEntry {
    QString name;
    int charset = -1;                        // \fcharsetN; -1 when not given
    int codePage = 0;                        // \cpgN; 0 when not given
    QFont::StyleHint kind = QFont::AnyStyle; // \froman, \fswiss, ...: the face to fall back on
    bool named = false;                      // the name has ended with ";"
};

// The font table, by the numbers the document gives its fonts (they need not be dense).
class FontTable {
public:
    FontEntry& entry(int number) { return m_fonts[number]; }
    const FontEntry* find(int number) const
    {
        auto it = m_fonts.constFind(number);
        return it == m_fonts.constEnd() ? nullptr : &*it;
    }

private:
    QHash<int, FontEntry> m_fonts;
};

// The colour table. An entry without components is the automatic colour.
class ColourTable {
public:
    void add(std::optional<QRgb> colour)
    {
        // A hostile table cannot grow it past what its own bytes allow; this bound only keeps the
        // index arithmetic small.
        if (m_colours.size() < 1u << 20)
            m_colours.push_back(colour);
    }
    std::optional<QRgb> at(int index) const
    {
        if (index <= 0 || static_cast<size_t>(index) >= m_colours.size())
            return std::nullopt;
        return m_colours[static_cast<size_t>(index)];
    }

private:
    std::vector<std::optional<QRgb>> m_colours;
};

} // namespace rtf
