#pragma once

#include <QString>

class QWidget;

namespace platform {
class CommonDialog;
class RichTextBox;
} // namespace platform

namespace script {

// The proposed save name: the loaded path with everything from its last ".txt" replaced by ".rtf".
QString proposedSaveName(const QString& loadedPath);

// Shows the Save dialog over `owner` with the name proposed from the file last loaded, and writes
// the script there as RTF. Choosing no name writes nothing; a failure throws an AppError.
void saveScript(platform::RichTextBox& script, platform::CommonDialog& dialog, QWidget* owner);

} // namespace script
