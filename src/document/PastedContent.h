#pragma once

// What a paste may put into a script: only what the script can hold and a save writes back, so
// that what the operator sees after a paste is what the saved file holds.
//
// Kept: text; font family, size, bold, italic, underline, strike-through, colour and highlight;
// paragraph alignment, indents and spacing. Tables become one paragraph per row with the cells
// separated by tabs (a line break between a cell's own paragraphs), as the RTF reader makes them;
// list items become paragraphs that start with their bullet or number and a tab. Images, links'
// targets, frames and everything else the source offers are left out.

#include <QFont>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <memory>

class QMimeData;

namespace platform {

// Builds the fragment a paste of `source` inserts; sizes given relative to the text ("larger",
// "<h1>") are measured against `scriptFont`. Empty when the source offers no text.
QTextDocumentFragment pastedContent(const QMimeData& source, const QFont& scriptFont);

// The same rules applied to a whole page (an HTML or Markdown file read by the toolkit): a new
// document that holds what the script keeps of it.
std::unique_ptr<QTextDocument> keptDocument(const QTextDocument& page, const QFont& scriptFont);

// A document that loads nothing a page refers to. The toolkit's own document reads the files a
// page's pictures and style sheets name, and a name such as /dev/zero or a file on a stalled
// network share would never finish; what a script keeps has no pictures anyway.
class PageWithoutResources : public QTextDocument {
protected:
    QVariant loadResource(int, const QUrl&) override { return QVariant(); }
};

} // namespace platform
