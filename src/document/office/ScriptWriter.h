#pragma once

#include "Looks.h"

#include <QFont>
#include <QHash>
#include <QString>
#include <memory>
#include <vector>

class QTextDocument;

namespace office {

// A font's kind of face from the family word both formats use ("roman", "swiss", "modern",
// "script", "decorative"); AnyStyle for any other.
QFont::StyleHint fontKindByFamily(QStringView family);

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

// Where a document's markers go, a paragraph and a name each, top to bottom: a heading is named by
// its text, a paragraph that is no heading by its first bookmark.
struct MarkerPlace {
    int paragraph;
    QString name;
};
std::vector<MarkerPlace> markerPlaces(const std::vector<Landmark>& landmarks);

// Writes what a reader found into a document, keeping what a saved script can hold (the RTF
// reader's own builder does the writing, so a DOCX or ODT script holds exactly what the same
// script read from RTF would). Tables: a row is one paragraph with its cells separated by tabs;
// the paragraphs of a cell are lines of it.
//
// The document is built on a thread of its own while the reader goes on with the XML: reading a
// long document's XML and building its text take about as long as each other, and side by side
// a long script opens in little more than the time of the first. What the reader hands over goes
// in batches; the writer waits for the builder only when several are queued, so its memory stays
// bounded. Calls come from one thread, the reader's.
class ScriptWriter {
public:
    explicit ScriptWriter(QTextDocument& document);
    ~ScriptWriter();
    ScriptWriter(const ScriptWriter&) = delete;
    ScriptWriter& operator=(const ScriptWriter&) = delete;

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

    // Waits for the builder and ends the document; the document is the caller's again.
    void finish();
    const std::vector<Landmark>& landmarks() const { return m_landmarks; }

    struct Command;
    struct Batch;
    class Builder;

private:
    void send(Command&& command);
    void flush();

    QTextDocument& m_document;
    std::unique_ptr<Builder> m_builder;
    std::unique_ptr<Batch> m_pending;
    Batch& m_batch;
    int m_paragraphs = 0;
    int m_tableDepth = 0;
    std::vector<Landmark> m_landmarks;
    bool m_finished = false;
};

} // namespace office
