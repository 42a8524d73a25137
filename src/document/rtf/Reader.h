#pragma once

#include "CodePages.h"
#include "DocumentBuilder.h"
#include "Faults.h"
#include "GroupState.h"
#include "Keywords.h"
#include "Pictures.h"
#include "Tables.h"
#include "Tokenizer.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

class QTextDocument;

namespace rtf {

// Reads one RTF document: drives the tokenizer, keeps the group states, fills the tables and
// hands text with its formatting to the builder.
class Reader {
public:
    // start: the byte offset of the document's opening brace.
    Reader(const QByteArray& bytes, qsizetype start, QTextDocument& document);
    void run();
    // The damage met on the way, each kind once.
    Faults faults() const;

private:
    bool skipFallback(Token& t);
    void groupOpen();
    bool groupClose(); // false when the document's outermost group has closed
    void word(const Token& t);
    // Each of these reads the words of one kind; those returning bool return false for a word
    // of another kind.
    bool destinationWord(Keyword k, const Token& t); // where the group's content goes
    bool documentWord(Keyword k, const Token& t);    // the document's code page and default font
    void fontTableWord(Keyword k, const Token& t);
    void colourTableWord(Keyword k, int parameter);
    void bodyWord(Keyword k, const Token& t);
    bool characterFormatWord(Keyword k, const Token& t);
    bool paragraphFormatWord(Keyword k, const Token& t);
    bool breakWord(Keyword k, bool body); // paragraph, row, cell, page and section ends
    void symbol(const Token& t);
    void text(std::string_view bytes);
    void unicode(int value);
    void character(char16_t c);
    void flushText();
    void skipCurrentGroup();
    void pictureGroup();
    void fault(FaultKind kind, qsizetype offset);
    bool strayBrace() const;
    void updateCodePage();
    int fontCodePage(int font) const;
    void endFontName();
    void endBookmarkName();

    const QByteArray& m_bytes;
    qsizetype m_lastMarkup = -1; // the last backslash or opening brace in the input
    Tokenizer m_tokenizer;
    GroupStack m_stack;
    FontTable m_fonts;
    ColourTable m_colours;
    CodePages m_codePages;
    DocumentBuilder m_builder;
    PictureFormats m_pictures;
    Faults m_faults;
    qsizetype m_groupOpenedAt = 0; // where the last opening brace stands
    bool m_wordOpensGroup = false; // the word being read came right after an opening brace

    int m_documentCodePage = 1252;
    int m_defaultFont = 0;
    CodePage* m_page = nullptr;
    QByteArray m_pendingBytes; // text bytes not yet decoded: a double-byte character may span tokens
    QString m_decoded;
    int m_fallbackToSkip = 0;   // bytes still to skip after \uN
    bool m_groupStart = false;  // the last token opened a group: \* may follow
    bool m_starred = false;     // the group began with \*: skip it unless its destination is known
    bool m_bodyStarted = false; // text or a paragraph end has been read

    int m_fontEntry = -1;     // the font table entry being read
    int m_fontEntryDepth = 0; // the group depth at which that entry began
    QString m_fontName;
    std::optional<int> m_red, m_green, m_blue;

    QString m_bookmarkName;   // the name of the bookmark being read
    int m_bookmarkDepth = -1; // the group depth at which it began; -1 outside one
};

} // namespace rtf
