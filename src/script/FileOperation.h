#pragma once

#include "document/ScriptLoad.h"

#include <QString>
#include <functional>

namespace platform {
class RichTextBox;
}

namespace script {

// Runs the failing part of a file operation. Cancelling the file dialog ends it silently; any
// other failure ends it with the "Error" message box showing what went wrong. Nothing escapes.
void runFileOperation(const std::function<void()>& steps);

// Loads a script file into the script control, with `rewrite` applied to the script before it is
// shown (none when empty). A failure always names the file.
void loadScriptFile(platform::RichTextBox& script, const QString& path, const platform::ScriptRewrite& rewrite = {});

} // namespace script
