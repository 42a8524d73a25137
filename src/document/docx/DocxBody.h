#pragma once

#include "DocxNumbering.h"
#include "DocxStyles.h"
#include "document/office/ScriptWriter.h"

#include <QByteArray>
#include <vector>

namespace office {
class XmlPart;
}

namespace docx {

// Reads word/document.xml into the writer: paragraphs and runs with their styles resolved, list
// labels, tables, the shown result of fields, tracked changes accepted. Comments, footnotes,
// pictures and drawings are left out.
class DocxBody {
public:
    DocxBody(DocxStyles& styles, DocxNumbering& numbering, office::ScriptWriter& writer);
    // Reads word/document.xml from its start to its body's end.
    void read(office::XmlPart& document);

private:
    void blocks(office::XmlPart& xml);
    void paragraph(office::XmlPart& xml);
    void startParagraph(const ParagraphProperties& props);
    void paragraphContent(office::XmlPart& xml);
    void run(office::XmlPart& xml);
    void table(office::XmlPart& xml);
    void row(office::XmlPart& xml);
    void cell(office::XmlPart& xml);
    void field(office::XmlPart& xml);
    void bookmark(office::XmlPart& xml);
    office::RunLook runLook(const RunProperties& direct) const;
    bool showingText() const;

    DocxStyles& m_styles;
    DocxNumbering& m_numbering;
    office::ScriptWriter& m_writer;

    // The paragraph being read.
    const ResolvedStyle* m_paraStyle = nullptr;
    office::ParaLook m_paraLook;
    office::RunLook m_markLook;
    office::RunLook m_plainRunLook; // a run's look where it states nothing
    bool m_started = false;
    bool m_joining = false; // the paragraph before ended in a deleted mark: this one continues it

    // Fields open at this point, complex ones (w:fldChar) span runs and paragraphs: for each,
    // whether its result has begun (text before that is its instruction, not shown).
    std::vector<bool> m_fields;
    int m_fieldsTooDeep = 0;
};

} // namespace docx
