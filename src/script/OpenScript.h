#pragma once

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

} // namespace script
