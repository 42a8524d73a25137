#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace platform {

// Files larger than this are refused rather than read into memory.
inline constexpr qint64 maxScriptFileBytes = qint64(256) * 1024 * 1024;

// What a script file holds, told by its content: the zip packages by what they contain, never by
// their name; only Markdown, which is plain text to look at, by its name.
enum class ScriptFileKind { Text, Rtf, Package, Html, Markdown };

// A script file as it was found on disk: the bytes for the RTF reader or the package readers,
// decoded text for plain text, HTML and Markdown.
struct ScriptFile {
    ScriptFileKind kind = ScriptFileKind::Text;
    QByteArray bytes;
    QString text;
    bool isRtf() const { return kind == ScriptFileKind::Rtf; }
};

// Reads the file at `path`. RTF when its bytes start with "{\rtf", white space allowed before and
// after the brace (and an optional UTF-8 byte order mark before it); a package (DOCX, ODT, any
// zip) when they start as a zip archive does; HTML when they start as a web page does (or start
// with a tag and the name ends in .html or .htm); Markdown when the name ends in .md or
// .markdown; anything else is plain text. A file named as a DOCX or ODT that is no zip is refused
// as damaged.
// Throws AppError with a sentence naming the file when it is missing, a folder, unreadable or too
// large. `progress(bytes read, bytes in all)`, when given, hears of each slice read; when it
// returns false the reading stops with the AppError of a cancelled operation.
ScriptFile readScriptFile(const QString& path, const std::function<bool(qint64, qint64)>& progress = {});

// Plain text from bytes: UTF-8 (with or without a byte order mark, as long as it is valid), UTF-16
// with a byte order mark, otherwise Windows-1252. Line ends of any convention become "\n".
QString decodePlainText(const QByteArray& bytes);

// Throws the AppError that says the file at `path` cannot be opened, and why: "Cannot open
// <path>: <reason>.", the path as the system writes it.
[[noreturn]] void cannotOpen(int number, const QString& path, const QString& reason);

// Whether `bytes` hold RTF; `start` receives the offset of its opening brace.
bool isRtf(const QByteArray& bytes, qsizetype* start = nullptr);

// Whether `bytes` start as an HTML page: a document type or an <html> tag first.
bool looksLikeHtml(QByteArrayView bytes);

// The kind of script a file of these bytes and this name holds (see readScriptFile).
ScriptFileKind scriptFileKind(const QByteArray& bytes, const QString& path);

} // namespace platform
