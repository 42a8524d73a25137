#pragma once

#include "document/TextFileLoader.h"

#include <QFont>
#include <QTextDocument>
#include <memory>

namespace platform {

// Builds the document a script file shows, by its kind: RTF through the RTF reader, DOCX and ODT
// through their readers, HTML and Markdown through the toolkit's readers and then the rules a
// paste follows, so that what is shown is what a save keeps; plain text in `font`. A file that
// cannot be read throws the AppError that names `path` and says why ("Cannot open talk.docx: the
// file is damaged (…)."). `file`'s contents are released on the way.
std::unique_ptr<QTextDocument> readScriptDocument(ScriptFile& file, const QString& path, const QFont& font);

} // namespace platform
