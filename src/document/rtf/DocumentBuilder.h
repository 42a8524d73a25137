#pragma once

#include "GroupState.h"
#include "Tables.h"

#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextImageFormat>
#include <unordered_map>
#include <vector>

class QTextDocument;
class QTextDocumentPrivate;

namespace rtf {

// Collects the text of each paragraph with its formatting and puts it into the document.
//
// A paragraph's own formatting and that of its paragraph mark are known only at its end (\par),
// so the builder keeps the current paragraph until then. The mark's character format becomes the
// block's character format, which gives an empty line its height.
//
// The text goes in through the document's own insertion calls, not a text cursor: while a cursor
// is on the document, every insertion walks the whole table the document keeps its cursors in, and
// with one cursor there that walk was a quarter of the time a long script took to build. The
// builder keeps the insertion point itself.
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
    // A bookmark begins in the paragraph being read: the paragraph begins a marker of that name.
    void markParagraph(const QString& name);
    // Ends the document. The paragraph still open is kept unless it is empty and follows a
    // paragraph end: a final \par before the closing brace makes no extra empty paragraph.
    void finish(const ParaProps& para, const CharProps& mark);

private:
    struct Run {
        qsizetype start;
        CharProps props;
        int picture = -1; // a picture's run: its index in m_pictures
    };
    struct PropsHash {
        size_t operator()(const CharProps& p) const noexcept;
    };
    // A character format and its number in the document's format collection.
    struct KnownFormat {
        QTextCharFormat format;
        int index;
    };

    const KnownFormat& charFormat(const CharProps& props);
    int blockFormatIndex(const ParaProps& para);
    void flushPendingSeparators(const CharProps& props);
    void emitParagraph(const ParaProps& para, const CharProps& mark);
    void insertText(QStringView text, int format);
    static QTextBlockFormat blockFormat(const ParaProps& para);
    QTextBlockFormat markedBlockFormat(const ParaProps& para) const;
    static void sanitize(QString& text, qsizetype from);

    QTextDocumentPrivate* m_document;
    const FontTable& m_fonts;
    const ColourTable& m_colours;
    int m_defaultFont = 0;
    std::unordered_map<CharProps, KnownFormat, PropsHash> m_formats;

    // The paragraph being read.
    QString m_text;
    std::vector<Run> m_runs;
    QString m_marker;                         // the marker the paragraph being read begins, if any
    QString m_pendingSeparators;              // cell and line separators waiting for text after them in the row
    std::vector<QTextImageFormat> m_pictures; // the pictures of the paragraph being read

    bool m_firstBlock = true;
    qsizetype m_paragraphsEnded = 0;
    int m_position = 0;      // where the next text goes: before the document's closing paragraph mark
    QString m_insertionText; // reused for each run, as the document takes its text as a QString
    // The last paragraph's formatting: consecutive paragraphs mostly share it.
    ParaProps m_lastPara;
    int m_lastParaIndex = -1;
};

} // namespace rtf
