/*
 * Turns the loaded contents of a script file into a QTextDocument, with one route for each kind of
 * file. readScriptDocument picks the route: RTF and zip packages are parsed from the file's bytes,
 * HTML, Markdown and plain text from its text. Each route empties the buffer it used once parsing
 * is done, so a ScriptFile serves for one successful read. Packages and markup pages also get
 * paragraph markers through the shared markPlaces step, which needs the finished document because
 * it finds paragraphs by number.
 */
#include "document/ScriptDocument.h"

#include "document/AppError.h"
#include "document/PastedContent.h"
#include "document/ScriptLoad.h"
#include "document/docx/Docx.h"
#include "document/odt/Odt.h"
#include "document/office/Unreadable.h"
#include "document/office/ZipPackage.h"
#include "document/rtf/ParagraphMarker.h"
#include "document/rtf/Rtf.h"

#include <QDir>
#include <QTextBlock>
#include <QTextCursor>
#include <new>

namespace platform {

namespace {

std::unique_ptr<QTextDocument> rtfDocument(ScriptFile& file, const QString& path)
{
    rtf::Faults faults;
    std::unique_ptr<QTextDocument> document;
    try {
        document = readRtfDocument(file.bytes, &faults);
    } catch (const AppError& e) {
        // Keeps the reader's error number and puts the path in front of its description. Both
        // values go into one arg call, so a "%2" inside the path is not taken for a placeholder.
        throw AppError(e.number, QStringLiteral("Cannot open %1. %2").arg(QDir::toNativeSeparators(path), e.description));
    }
    file.bytes.clear();
    // Damage that left nothing to show is a file the control cannot load, not an empty script;
    // damage after readable text loads what was read.
    if (!faults.empty() && document->toPlainText().trimmed().isEmpty())
        cannotOpen(errors::BadFileFormat, path,
                   QStringLiteral("no text could be read from it, because %1").arg(rtf::describe(faults.front())));
    return document;
}

// Markers where the file had headings and bookmarks, declared as every reader declares them: on
// the paragraph's block format. A document just read has no history to keep.
void markPlaces(QTextDocument& document, const std::vector<office::MarkerPlace>& places)
{
    if (places.empty())
        return;
    document.setUndoRedoEnabled(false);
    // A place past the last paragraph gives an invalid block and is passed over, as are empty and
    // hidden names.
    for (const office::MarkerPlace& place : places) {
        const QTextBlock block = document.findBlockByNumber(place.paragraph);
        if (!block.isValid() || place.name.isEmpty() || rtf::isHiddenBookmarkName(place.name))
            continue;
        // Holds the marker property alone, so the merge leaves the paragraph's alignment, margins
        // and spacing as they were.
        QTextBlockFormat marked;
        marked.setProperty(rtf::ParagraphMarkerName, place.name);
        QTextCursor(block).mergeBlockFormat(marked);
    }
    document.setUndoRedoEnabled(true);
}

// The reader is chosen by what the package contains, not by the path. The document is still null
// in the last branch, so that call must not return.
std::unique_ptr<QTextDocument> packageDocument(ScriptFile& file, const QString& path)
{
    try {
        office::ZipPackage package(file.bytes);
        std::unique_ptr<QTextDocument> document;
        std::vector<office::Landmark> landmarks;
        if (docx::isDocx(package))
            document = docx::read(package, &landmarks);
        else if (odt::isOdt(package))
            document = odt::read(package, &landmarks);
        else
            office::damaged(QStringLiteral("it is a zip archive, but no Word or OpenDocument text"));
        file.bytes.clear();
        markPlaces(*document, office::markerPlaces(landmarks));
        return document;
    } catch (const office::Unreadable& e) {
        if (e.kind == office::Unreadable::Kind::TooLarge)
            cannotOpen(errors::OutOfMemory, path, QStringLiteral("the file is too large to open (%1)").arg(e.reason));
        cannotOpen(errors::BadFileFormat, path, QStringLiteral("the file is damaged (%1)").arg(e.reason));
    }
}

std::unique_ptr<QTextDocument> markupDocument(ScriptFile& file, const QFont& font)
{
    PageWithoutResources page;
    // Set before parsing, because relative sizes in the page are measured against this font.
    page.setDefaultFont(font);
    if (file.kind == ScriptFileKind::Html)
        page.setHtml(file.text);
    else
        page.setMarkdown(file.text);
    file.text.clear();
    // The page's headings (<h1>…, "#" lines of Markdown) become markers, named by their text: the
    // kept document has the same paragraphs in the same order, less empty ones.
    QStringList headings;
    // Heading levels have to be read from the page, since the kept document's block formats do not
    // carry them.
    for (QTextBlock block = page.begin(); block.isValid(); block = block.next())
        if (block.blockFormat().headingLevel() > 0 && !block.text().trimmed().isEmpty())
            headings << block.text().trimmed();
    std::unique_ptr<QTextDocument> kept = keptDocument(page, font);
    std::vector<office::MarkerPlace> places;
    qsizetype next = 0;
    // Walks both sequences in step, moving to the next heading only on a match. With headings
    // "Intro" and "Notes" and kept paragraphs "Intro", "Hello", "Notes", the markers land on
    // blocks 0 and 2.
    for (QTextBlock block = kept->begin(); block.isValid() && next < headings.size(); block = block.next()) {
        // The whole trimmed text is compared; only the marker's name is cut to 256 characters.
        if (block.text().trimmed() == headings[next])
            places.push_back({block.blockNumber(), headings[next++].left(256)});
    }
    markPlaces(*kept, places);
    return kept;
}

} // namespace

std::unique_ptr<QTextDocument> readScriptDocument(ScriptFile& file, const QString& path, const QFont& font)
{
    try {
        switch (file.kind) {
        case ScriptFileKind::Rtf:
            return rtfDocument(file, path);
        case ScriptFileKind::Package:
            return packageDocument(file, path);
        case ScriptFileKind::Html:
        case ScriptFileKind::Markdown:
            return markupDocument(file, font);
        case ScriptFileKind::Text:
            break;
        }
    } catch (const std::bad_alloc&) {
        cannotOpen(errors::OutOfMemory, path, QStringLiteral("there is not enough memory to read it"));
    }
    // Reached by plain text alone, as the other kinds have returned or thrown.
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(font);
    document->setPlainText(file.text);
    file.text.clear();
    rtf::markHashParagraphs(*document);
    return document;
}

} // namespace platform
