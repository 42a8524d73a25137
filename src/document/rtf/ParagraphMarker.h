#pragma once

// A marker of a script is a named place at the start of a paragraph. It lives in the document
// itself, as a property of the paragraph's block format, so that every way a document is made or
// changed keeps it: an edit, Ctrl+Z, a script written as RTF and read again. Any reader of a file
// declares one the same way: it sets the property on the paragraph's block format (a bookmark,
// an anchor or a heading of its format, named as that format names it).

#include <QString>
#include <QTextFormat>

class QTextBlock;
class QTextDocument;

namespace rtf {

// QString: the name of the marker that begins at this paragraph.
inline constexpr int ParagraphMarkerName = QTextFormat::UserProperty + 0x5300;

// The marker that begins at `block`, or an empty string. A paragraph split in two (Enter) hands
// its block format to both halves: a run of neighbouring paragraphs with the same name is one
// marker, at the first of them.
QString paragraphMarker(const QTextBlock& block);

// Bookmark names that word processors keep for themselves (Word's "_GoBack", "_Toc…", "_Ref…")
// begin with an underscore: they mark no place the author chose.
bool isHiddenBookmarkName(const QString& name);

// Plain text has no bookmarks: a paragraph that begins with "#" is a marker, named by the rest of
// its line (the "#" signs and the spaces around them left out); the text stays as written. For a
// document just read: its undo history is let go.
void markHashParagraphs(QTextDocument& document);

} // namespace rtf
