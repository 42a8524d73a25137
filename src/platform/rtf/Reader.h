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

    const QByteArray& bytes_;
    qsizetype lastMarkup_ = -1; // the last backslash or opening brace in the input
    Tokenizer tokenizer_;
    GroupStack stack_;
    FontTable fonts_;
    ColourTable colours_;
    CodePages codePages_;
    DocumentBuilder builder_;
    PictureFormats pictures_;
    Faults faults_;
    qsizetype groupOpenedAt_ = 0; // where the last opening brace stands
    bool wordOpensGroup_ = false; // the word being read came right after an opening brace

    int documentCodePage_ = 1252;
    int defaultFont_ = 0;
    CodePage* page_ = nullptr;
    QByteArray pendingBytes_; // text bytes not yet decoded: a double-byte character may span tokens
    QString decoded_;
    int fallbackToSkip_ = 0;   // bytes still to skip after \uN
    bool groupStart_ = false;  // the last token opened a group: \* may follow
    bool starred_ = false;     // the group began with \*: skip it unless its destination is known
    bool bodyStarted_ = false; // text or a paragraph end has been read

    int fontEntry_ = -1;     // the font table entry being read
    int fontEntryDepth_ = 0; // the group depth at which that entry began
    QString fontName_;
    std::optional<int> red_, green_, blue_;
};

} // namespace rtf
