#pragma once

#include "document/office/ListLabels.h"
#include "document/office/Looks.h"

#include "document/office/XmlPart.h"
#include <QByteArray>
#include <QHash>
#include <QString>
#include <array>
#include <optional>

namespace docx {

// The lists of word/numbering.xml and how far each has counted: gives each numbered paragraph
// the label it shows, in the order the paragraphs come.
class DocxNumbering {
public:
    DocxNumbering() = default;
    explicit DocxNumbering(const QByteArray& numbering);

    struct Label {
        QString text; // the number or bullet and what follows it (a tab, a space)
        office::RunLook look;
        office::ParaLook indents;
    };
    // The next label of list `numId` at `level`; nothing when the list is unknown or shows none.
    std::optional<Label> next(int numId, int level);

private:
    struct Level {
        int start = 1;
        office::NumberStyle style = office::NumberStyle::Decimal;
        QString text = QStringLiteral("%1.");
        QString suffix = QStringLiteral("\t");
        office::RunLook look;
        office::ParaLook indents;
        bool defined = false;
    };
    using Levels = std::array<Level, 9>;
    struct List {
        int abstractId = -1;
        std::array<std::optional<int>, 9> startOverride;
        std::array<int, 9> counters{};
        std::array<bool, 9> started{};
    };
    static Level readLevel(office::XmlPart& xml);

    QHash<int, Levels> m_abstract;
    QHash<int, List> m_lists;
};

} // namespace docx
