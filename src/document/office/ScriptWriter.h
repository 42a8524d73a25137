#pragma once

#include "Looks.h"
#include "platform/rtf/DocumentBuilder.h"
#include "platform/rtf/Tables.h"

#include <QFont>
#include <QHash>
#include <QString>
#include <vector>

class QTextDocument;

namespace office {

// A font's kind of face as its name suggests: most fonts of today's documents are sans serif.
QFont::StyleHint fontKindByName(const QString& name);

// A place a reader found worth jumping to: a heading or a bookmark, by the paragraph it stands in.
struct Landmark {
    enum class Kind { Heading, Bookmark };
    Kind kind;
    int paragraph; // block number in the document built
    QString name;  // the bookmark's name, or the heading's text
    int level = 0; // a heading's outline level, 1 the highest
};

// Writes what a reader found into a document, keeping what a saved script can hold (the RTF
// reader's own builder does the writing, so a DOCX or ODT script holds exactly what the same
// script read from RTF would). Tables: a row is one paragraph with its cells separated by tabs;
// the paragraphs of a cell are lines of it.
class ScriptWriter {
public:
    explicit ScriptWriter(QTextDocument& document);

    // The kind of face a font is (from the file's font declarations), for the fallback where it
    // is missing. Fonts never declared are taken by their names (see fontKindByName).
    void declareFont(const QString& name, QFont::StyleHint kind);

    void text(QStringView text, const RunLook& look);
    void tab(const RunLook& look) { text(u"\t", look); }
    void lineBreak(const RunLook& look);
    void endParagraph(const ParaLook& para, const RunLook& mark);

    // Inside a table, paragraph ends become line breaks of the cell; a row ends as a paragraph.
    void enterTable() { ++m_tableDepth; }
    void leaveTable() { --m_tableDepth; }
    bool inTable() const { return m_tableDepth > 0; }
    void endCell();
    void endRow(const RunLook& mark);

    void heading(int level);
    void bookmark(const QString& name);

    void finish();
    const std::vector<Landmark>& landmarks() const { return m_landmarks; }

private:
    rtf::CharProps props(const RunLook& look);
    static rtf::ParaProps paraProps(const ParaLook& look);
    int colourIndex(QRgb rgb);

    QTextDocument& m_document;
    rtf::FontTable m_fonts;
    rtf::ColourTable m_colours;
    QHash<QString, int> m_fontNumbers;
    QHash<QString, QFont::StyleHint> m_fontKinds;
    QHash<QRgb, int> m_colourNumbers;
    rtf::DocumentBuilder m_builder;
    int m_paragraphs = 0;
    int m_tableDepth = 0;
    std::vector<Landmark> m_landmarks;
};

} // namespace office
