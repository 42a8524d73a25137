/*
 * Reads a script file into memory within a fixed size limit, decides what kind it is, and returns
 * either its bytes or its decoded text. readScriptFile drives the rest: it checks and reads the
 * file, scriptFileKind looks at the content first and at the name where the content does not tell,
 * and the kind then selects whether the bytes go on as they are or through a decoder. Failures
 * leave as an AppError thrown by cannotOpen, a stopped read as one thrown in the loop.
 */
#include "document/TextFileLoader.h"

#include "document/AppError.h"
#include "document/office/ZipPackage.h"
#include "document/rtf/CodePages.h"
#include "document/rtf/Rtf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>

namespace platform {

namespace {

constexpr qint64 ReadSliceBytes = 4 * 1024 * 1024;

QString fromWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = QChar(rtf::cp1252CharFor(b));
    }
    return text;
}

QString decodeWith(QStringConverter::Encoding encoding, QByteArrayView bytes, bool* ok = nullptr)
{
    // Stateless makes a sequence cut off at the end of the bytes count as an error instead of
    // being held back for a further call.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    // The conversion happens when the result of decode is put into a QString, so the error state
    // means something only from here on.
    if (ok)
        *ok = !decoder.hasError();
    return text;
}

QString normaliseLineEnds(QString text)
{
    if (text.contains(QLatin1Char('\r'))) {
        // Pairs go before lone carriage returns; the other way round, each pair would turn into
        // two line breaks.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }
    return text;
}

} // namespace

void cannotOpen(int number, const QString& path, const QString& reason)
{
    // Both values go into one arg call, which replaces in a single pass: a path that itself
    // contains %2 is left as it is.
    throw AppError(number, QStringLiteral("Cannot open %1: %2.").arg(QDir::toNativeSeparators(path), reason));
}

bool isRtf(const QByteArray& bytes, qsizetype* start)
{
    // The reader's own test, so that what the loader takes for RTF is what the reader reads.
    const std::optional<qsizetype> found = rtf::documentStart(bytes);
    if (found && start)
        *start = *found;
    return found.has_value();
}

namespace {

QByteArrayView afterBomAndSpace(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    while (!bytes.isEmpty() && (bytes.front() == ' ' || bytes.front() == '\t' || bytes.front() == '\r' || bytes.front() == '\n'))
        bytes = bytes.sliced(1);
    return bytes;
}

bool startsWithNoCase(QByteArrayView bytes, QByteArrayView start)
{
    return bytes.size() >= start.size() && qstrnicmp(bytes.data(), start.data(), size_t(start.size())) == 0;
}

bool nameEndsWith(const QString& path, std::initializer_list<const char*> extensions)
{
    for (const char* extension : extensions)
        if (path.endsWith(QLatin1String(extension), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

bool looksLikeHtml(QByteArrayView bytes)
{
    QByteArrayView head = afterBomAndSpace(bytes.first(std::min<qsizetype>(bytes.size(), 4096)));
    // An XHTML page may open with its XML declaration and comments.
    while (startsWithNoCase(head, "<?xml") || startsWithNoCase(head, "<!--")) {
        const qsizetype end = head.indexOf(startsWithNoCase(head, "<?xml") ? QByteArrayView("?>") : QByteArrayView("-->"));
        if (end < 0)
            return false;
        // The cut at end + 2 covers the whole of ?> but only two of the three characters of -->,
        // so after a comment one > is left over for the test below to remove. For a comment whose
        // closing mark is found at offset 7, the cut falls at 9, on that >.
        head = afterBomAndSpace(head.sliced(end + 2));
        if (head.startsWith(">"))
            head = afterBomAndSpace(head.sliced(1));
    }
    return startsWithNoCase(head, "<!doctype html") || startsWithNoCase(head, "<html");
}

ScriptFileKind scriptFileKind(const QByteArray& bytes, const QString& path)
{
    // Content is asked before the name: RTF saved as page.html is still RTF, and a .md file that
    // opens with an HTML document type is HTML.
    if (isRtf(bytes))
        return ScriptFileKind::Rtf;
    if (office::ZipPackage::looksLikeZip(bytes))
        return ScriptFileKind::Package;
    if (looksLikeHtml(bytes) || (nameEndsWith(path, {".html", ".htm", ".xhtml"}) && afterBomAndSpace(bytes).startsWith("<")))
        return ScriptFileKind::Html;
    if (nameEndsWith(path, {".md", ".markdown", ".mdown", ".mkd"}))
        return ScriptFileKind::Markdown;
    return ScriptFileKind::Text;
}

QString decodePlainText(const QByteArray& bytes)
{
    const QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        return normaliseLineEnds(decodeWith(QStringConverter::Utf8, view.sliced(3)));
    if (view.startsWith("\xFF\xFE"))
        return normaliseLineEnds(decodeWith(QStringConverter::Utf16LE, view.sliced(2)));
    if (view.startsWith("\xFE\xFF"))
        return normaliseLineEnds(decodeWith(QStringConverter::Utf16BE, view.sliced(2)));
    // Without a mark, UTF-8 is tried strictly and one error sends the whole text to Windows-1252:
    // in the bytes of "caf" followed by 0xE9, that last byte opens a sequence that never
    // completes, so the text is decoded again and ends in é.
    bool valid = false;
    QString text = decodeWith(QStringConverter::Utf8, view, &valid);
    if (!valid)
        text = fromWindows1252(view);
    return normaliseLineEnds(std::move(text));
}

ScriptFile readScriptFile(const QString& path, const std::function<bool(qint64, qint64)>& progress)
{
    const QFileInfo info(path);
    if (!info.exists())
        cannotOpen(errors::FileNotFound, path, QStringLiteral("no such file"));
    if (info.isDir())
        cannotOpen(errors::PathAccess, path, QStringLiteral("it is a folder, not a file"));
    if (!info.isFile())
        cannotOpen(errors::PathAccess, path, QStringLiteral("it is not a regular file"));
    if (info.size() > maxScriptFileBytes)
        cannotOpen(errors::OutOfMemory, path,
                   QStringLiteral("the file is larger than %1 MB").arg(maxScriptFileBytes / (1024 * 1024)));

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        switch (file.error()) {
        case QFileDevice::PermissionsError:
            cannotOpen(errors::PathAccess, path, QStringLiteral("permission denied"));
        case QFileDevice::OpenError:
            if (!QFileInfo::exists(path))
                cannotOpen(errors::FileNotFound, path, QStringLiteral("no such file"));
            cannotOpen(errors::PathAccess, path, file.errorString());
        default:
            cannotOpen(errors::PathAccess, path, file.errorString());
        }
    }
    // The file may grow while it is read; never read past the bound.
    QByteArray bytes;
    bytes.reserve(info.size() + 1);
    for (;;) {
        // One byte over the limit is let in, to tell a file of exactly the limit from a larger
        // one: the first ends with room at 1 and nothing more read, the second brings room to 0
        // and is refused.
        const qint64 room = maxScriptFileBytes + 1 - bytes.size();
        if (room <= 0)
            cannotOpen(errors::OutOfMemory, path,
                       QStringLiteral("the file is larger than %1 MB").arg(maxScriptFileBytes / (1024 * 1024)));
        const qsizetype before = bytes.size();
        // The whole file (and one byte more, to see its end) in slices of a few megabytes, so that
        // the reading can be followed and stopped; then small steps should it grow.
        const qint64 wanted = std::min<qint64>({room, std::max<qint64>(info.size() + 1 - before, 64 * 1024), ReadSliceBytes});
        bytes.resize(before + wanted);
        const qint64 got = file.read(bytes.data() + before, wanted);
        if (got < 0)
            cannotOpen(errors::DeviceIO, path, file.errorString());
        bytes.resize(before + got);
        // Called before the end is tested, so an empty file is reported once too, as 0 of 0. The
        // total is never given as less than what has been read, even when the file grows.
        if (progress && !progress(bytes.size(), std::max<qint64>(info.size(), bytes.size())))
            throw AppError(errors::Cancelled, QStringLiteral("Opening %1 was cancelled.").arg(QDir::toNativeSeparators(path)));
        if (got == 0)
            break;
    }

    ScriptFile result;
    result.kind = scriptFileKind(bytes, path);
    switch (result.kind) {
    case ScriptFileKind::Rtf: {
        qsizetype start = 0;
        isRtf(bytes, &start);
        result.bytes = start == 0 ? bytes : bytes.sliced(start);
        break;
    }
    case ScriptFileKind::Package:
        result.bytes = bytes;
        break;
    case ScriptFileKind::Html: {
        // The page's own statement of its encoding, else UTF-8 as the web assumes.
        const std::optional<QStringConverter::Encoding> encoding = QStringConverter::encodingForHtml(bytes);
        // encodingForHtml gives nothing for a declared encoding the converter lacks, windows-1252
        // for one; decodePlainText then tries UTF-8 and falls back to Windows-1252.
        result.text = encoding ? decodeWith(*encoding, bytes) : decodePlainText(bytes);
        break;
    }
    case ScriptFileKind::Markdown:
    case ScriptFileKind::Text:
        // Named as a zip format, yet no zip: a damaged document, not a script of plain text.
        if (result.kind == ScriptFileKind::Text && nameEndsWith(path, {".docx", ".odt"}))
            cannotOpen(errors::BadFileFormat, path, QStringLiteral("the file is damaged (it is not a zip package)"));
        result.text = decodePlainText(bytes);
        break;
    }
    return result;
}

} // namespace platform
