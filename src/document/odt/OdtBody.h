#pragma once

#include "OdtStyles.h"
#include "document/office/ScriptWriter.h"

#include <QHash>
#include <array>
#include <memory>

namespace odt {

// Reads the body of content.xml (office:text) into the writer: paragraphs and headings with their
// styles resolved, spans, list labels, tables, fields as the text they show, tracked changes
// accepted (the deleted text kept aside in text:tracked-changes is left there). Notes,
// annotations, frames and drawings are left out.
class OdtBody {
public:
    OdtBody(OdtStyles& styles, office::ScriptWriter& writer) : m_styles(styles), m_writer(writer) {}
    // The reader stands on office:text's start; it reads to its end.
    void read(office::XmlPart& xml);

private:
    struct Counters {
        std::array<int, 10> value{};
        std::array<bool, 10> started{};
    };
    // Where the reader is in nested lists.
    struct ListContext {
        const ListStyle* style = nullptr;
        std::shared_ptr<Counters> counters;
        int level = -1;        // 0 for the outermost list
        bool labelDue = false; // the first paragraph of an item shows the item's label
        bool header = false;   // a list header: no label
    };

    void blocks(office::XmlPart& xml);
    void paragraph(office::XmlPart& xml, bool heading);
    void inlineContent(office::XmlPart& xml, const office::RunLook& look);
    void text(QStringView text, const office::RunLook& look);
    void list(office::XmlPart& xml);
    void table(office::XmlPart& xml);
    void row(office::XmlPart& xml);
    QString label(const ListLevel& level, Counters& counters, int at);

    OdtStyles& m_styles;
    office::ScriptWriter& m_writer;
    ListContext m_list;
    QHash<QString, std::shared_ptr<Counters>> m_listsById, m_lastListByStyle;
    Counters m_outlineCounters;
    bool m_afterSpace = true; // white space collapses: a space right after one is not shown
};

} // namespace odt
