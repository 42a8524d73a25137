#pragma once

#include <QByteArray>
#include <memory>

class QTextDocument;

namespace rtf {

// Reads RTF bytes into a new document. Never crashes, never hangs, and takes memory in proportion
// to its input whatever the bytes; input that cannot be read as RTF throws platform::AppError with
// a description that says what is wrong and at which byte.
std::unique_ptr<QTextDocument> read(const QByteArray& bytes);

// Writes a document as RTF: ASCII only, a font table of the fonts used, a colour table whose entry
// 0 is the automatic colour. The output ends with the last paragraph, a line break, "}" and a line
// break, so no text stands directly before the final brace.
QByteArray write(const QTextDocument& document);

} // namespace rtf
