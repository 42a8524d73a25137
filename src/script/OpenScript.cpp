#include "script/OpenScript.h"

#include "platform/CommonDialog.h"
#include "platform/WaitCursor.h"
#include "script/EndMarker.h"
#include "script/FileOperation.h"
#include "script/ScriptRecovery.h"

#include <QFileInfo>

namespace script {

namespace {

const QString openFilter = QStringLiteral("RTF Files|*.rtf|Text Files|*.txt");

void prepareOpenDialog(platform::CommonDialog& dialog)
{
    dialog.CancelError = true;
    dialog.Filter = openFilter;
}

// What every Open does with the chosen file: load it and make sure the script ends with its marker.
// The marker goes onto the script's RTF as it loads, off the user-interface thread with the rest
// of the loading, and exactly as appendEndMarker puts it onto a script already shown.
void loadChosenScript(platform::RichTextBox& script, const QString& path)
{
    const platform::WaitCursor busy; // a long script takes seconds to read
    recovery::keepBeforeReplacing();
    loadScriptFile(script, path, [](const QString& rtf) { return withEndMarker(rtf); });
    recovery::scriptLoaded();
}

} // namespace

bool openScript(platform::RichTextBox& script, platform::CommonDialog& dialog, QWidget* owner)
{
    prepareOpenDialog(dialog);
    dialog.ShowOpen(owner);
    const QString path = dialog.FileName;
    if (path.isEmpty())
        return false;
    loadChosenScript(script, path);
    return true;
}

void openScriptFile(platform::RichTextBox& script, platform::CommonDialog& dialog, const QString& path)
{
    // The dialog is left as an Open that chose this file would leave it, so the next Open starts
    // from it.
    prepareOpenDialog(dialog);
    dialog.FileName = QFileInfo(path).absoluteFilePath();
    loadChosenScript(script, dialog.FileName);
}

} // namespace script
