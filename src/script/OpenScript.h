#pragma once

class QString;
class QWidget;

namespace platform {
class CommonDialog;
class RichTextBox;
} // namespace platform

namespace script {

// The part every Open shares: shows the Open dialog over `owner` with the name it last held, loads
// the chosen file into the script control and makes sure the script ends with its marker.
// Returns false when no file was chosen; a failure throws an AppError that names the file.
bool openScript(platform::RichTextBox& script, platform::CommonDialog& dialog, QWidget* owner);

// Opens `path` as an Open that chose it would, without showing the dialog: the same load and
// marker, and the dialog left holding the file's full name.
void openScriptFile(platform::RichTextBox& script, platform::CommonDialog& dialog, const QString& path);

} // namespace script
