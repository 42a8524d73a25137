/*
 * Connects callers that hold RTF bytes or a QTextDocument to the Reader and Writer classes.
 * Reading first looks for the opening brace with documentStart() and throws an AppError before a
 * document is created when there is none. Otherwise a Reader starts at that offset and fills a new
 * document, which the caller then owns. Writing hands the document to a temporary Writer.
 */
#include "Rtf.h"

#include "Reader.h"
#include "Writer.h"
#include "document/AppError.h"

#include <QTextDocument>

namespace rtf {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

qsizetype skipSpace(QByteArrayView bytes, qsizetype i)
{
    while (i < bytes.size() && isSpace(bytes.at(i)))
        ++i;
    return i;
}

qsizetype afterByteOrderMark(QByteArrayView bytes) { return bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0; }

} // namespace

std::optional<qsizetype> documentStart(QByteArrayView bytes)
{
    const qsizetype start = skipSpace(bytes, afterByteOrderMark(bytes));
    // Since start is below the size here, start + 1 is at most the size, so the slice below stays
    // in range even when the brace is the last byte.
    if (start >= bytes.size() || bytes.at(start) != '{')
        return std::nullopt;
    // Pretty-printed files put white space between the brace and \rtf; it is still an RTF file.
    if (!bytes.sliced(skipSpace(bytes, start + 1)).startsWith("\\rtf"))
        return std::nullopt;
    return start;
}

std::unique_ptr<QTextDocument> read(const QByteArray& bytes, Faults* faults)
{
    using platform::AppError;
    const std::optional<qsizetype> found = documentStart(bytes);
    if (!found) {
        // Repeats the skipping to find the byte to report: a byte order mark and two spaces with
        // nothing after them give byte 5.
        const qsizetype at = skipSpace(bytes, afterByteOrderMark(bytes));
        if (at >= bytes.size())
            throw AppError(platform::errors::BadFileFormat, QStringLiteral("Not an RTF file: it is empty (byte %1).").arg(at));
        throw AppError(platform::errors::BadFileFormat,
                       QStringLiteral("Not an RTF file: it does not begin with {\\rtf (byte %1).").arg(at));
    }
    const qsizetype start = *found;

    auto document = std::make_unique<QTextDocument>();
    // Undo steps for the load would only cost memory: nobody undoes opening a file.
    document->setUndoRedoEnabled(false);
    Reader reader(bytes, start, *document);
    reader.run();
    if (faults)
        *faults = reader.faults();
    document->setUndoRedoEnabled(true);
    document->setModified(false);
    return document;
}

QByteArray write(const QTextDocument& document) { return Writer(document).run(); }

QByteArray writeTail(const QTextDocument& document) { return Writer(document).runTail(); }

} // namespace rtf
