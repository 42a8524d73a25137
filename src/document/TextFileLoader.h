#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace platform {

// Files larger than this are refused rather than read into memory.
inline constexpr qint64 maxScriptFileBytes = qint64(256) * 1024 * 1024;

// A script file as it was found on disk: RTF bytes for the RTF reader, or decoded plain text.
struct ScriptFile {
    bool isRtf = false;
    QByteArray rtf;
    QString text;
};

// Reads the file at `path`. RTF when its bytes start with "{\rtf", white space allowed before and
// after the brace (and an optional UTF-8 byte order mark before it); anything else is plain text.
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

} // namespace platform
