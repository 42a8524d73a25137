#pragma once

#include <QString>

class QWidget;

namespace platform {
class CommonDialog;
class RichTextBox;
} // namespace platform

namespace script {

// The proposed save name: the loaded path with a final ".txt" extension of its file name (in any
// case) replaced by ".rtf"; any other name as it is.
QString proposedSaveName(const QString& loadedPath);

// Shows the Save dialog over `owner` with the name proposed from the file last loaded, and writes
// the script there as RTF (".rtf" added to a name typed without an extension). Replacing a file
// other than the script's own, or its own file changed on disk since, is asked first; No writes
// nothing. Choosing no name writes nothing; a failure throws an AppError.
void saveScript(platform::RichTextBox& script, platform::CommonDialog& dialog, QWidget* owner);

} // namespace script
