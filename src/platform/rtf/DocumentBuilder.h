#pragma once

#include "GroupState.h"
#include "Tables.h"

#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextImageFormat>
#include <unordered_map>
#include <vector>

class QTextDocument;

namespace rtf {

// Collects the text of each paragraph with its formatting and puts it into the document in as
// few insertions as it can: consecutive paragraphs of the same format go in as one string.
//
// A paragraph's own formatting and that of its paragraph mark are known only at its end (\par),
// so the builder keeps the current paragraph until then. The mark's character format becomes the
// block's character format, which gives an empty line its height.
//
// Tables: a table row becomes one paragraph with its cells' text separated by tabs; paragraph
// ends inside a cell become line breaks. Empty cells at the end of a row leave no trailing tabs.
class DocumentBuilder {
public:
    DocumentBuilder(QTextDocument& document, const FontTable& fonts, const ColourTable& colours);

    void setDefaultFont(int font);
    // The tables changed: formats made so far may name other fonts or colours now.
    void tablesChanged() { m_formats.clear(); }

    void appendText(QStringView text, const CharProps& props);
    void appendChar(char16_t c, const CharProps& props);
    // A picture, shown where it stands in the text; `picture` says what it shows.
    void appendPicture(const QTextImageFormat& picture, const CharProps& props);
    bool paragraphEmpty() const { return m_text.isEmpty(); }
    void cellEnd();
    void lineBreakInCell();
    void endParagraph(const ParaProps& para, const CharProps& mark);
    // Ends the document. The paragraph still open is kept unless it is empty and follows a
    // paragraph end: a final \par before the closing brace makes no extra empty paragraph.
    void finish(const ParaProps& para, const CharProps& mark);

    QTextCharFormat charFormat(const CharProps& props);

private:
    struct Run {
        qsizetype start;
        CharProps props;
        int picture = -1; // a picture's run: its index in m_pictures
    };
    struct PropsHash {
        size_t operator()(const CharProps& p) const noexcept;
    };

    void flushPendingSeparators(const CharProps& props);
    void emitParagraph(const ParaProps& para, const CharProps& mark);
    void flushInsertion();
    static QTextBlockFormat blockFormat(const ParaProps& para);
    static void sanitize(QString& text, qsizetype from);

    QTextCursor m_cursor;
    const FontTable& m_fonts;
    const ColourTable& m_colours;
    int m_defaultFont = 0;
    std::unordered_map<CharProps, QTextCharFormat, PropsHash> m_formats;

    // The paragraph being read.
    QString m_text;
    std::vector<Run> m_runs;
    QString m_pendingSeparators;              // cell and line separators waiting for text after them in the row
    std::vector<QTextImageFormat> m_pictures; // the pictures of the paragraph being read

    // What has been read but not yet inserted into the document.
    bool m_firstBlock = true;
    qsizetype m_paragraphsEnded = 0;
    ParaProps m_blockProps;
    QString m_insertion;
    CharProps m_insertionProps;
    bool m_insertionOpen = false;
};

} // namespace rtf
