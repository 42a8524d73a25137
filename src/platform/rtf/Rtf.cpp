#include "Rtf.h"

#include "Reader.h"
#include "Writer.h"
#include "platform/AppError.h"

#include <QTextDocument>

namespace rtf {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

} // namespace

std::unique_ptr<QTextDocument> read(const QByteArray& bytes)
{
    using platform::AppError;
    qsizetype start = 0;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        start = 3;
    while (start < bytes.size() && isSpace(bytes.at(start)))
        ++start;
    if (start >= bytes.size())
        throw AppError(platform::errors::BadFileFormat, QStringLiteral("Not an RTF file: it is empty (byte %1).").arg(start));
    // Pretty-printed files put white space between the brace and \rtf; Word's files never do.
    qsizetype word = start + 1;
    while (word < bytes.size() && isSpace(bytes.at(word)))
        ++word;
    if (bytes.at(start) != '{' || !QByteArrayView(bytes).sliced(word).startsWith("\\rtf"))
        throw AppError(platform::errors::BadFileFormat,
                       QStringLiteral("Not an RTF file: it does not begin with {\\rtf (byte %1).").arg(start));

    auto document = std::make_unique<QTextDocument>();
    // Undo steps for the load would only cost memory: nobody undoes opening a file.
    document->setUndoRedoEnabled(false);
    Reader(bytes, start, *document).run();
    document->setUndoRedoEnabled(true);
    document->setModified(false);
    return document;
}

QByteArray write(const QTextDocument& document) { return Writer(document).run(); }

} // namespace rtf
