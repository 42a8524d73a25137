#include "script/OpenScript.h"

#include "platform/CommonDialog.h"
#include "platform/WaitCursor.h"
#include "script/EndMarker.h"
#include "script/FileOperation.h"
#include "script/ScriptRecovery.h"

#include <QFileInfo>
#include <QTextDocument>

namespace script {

namespace {

// RTF and text first, as they always stood; the other formats a script is read from after them:
// all of them at once, then each on its own.
const QString openFilter = QStringLiteral("RTF Files|*.rtf|Text Files|*.txt"
                                          "|All Scripts|*.rtf;*.txt;*.docx;*.odt;*.html;*.htm;*.md;*.markdown"
                                          "|Word Documents|*.docx|OpenDocument Text|*.odt|Web Pages|*.html;*.htm"
                                          "|Markdown|*.md;*.markdown");

void prepareOpenDialog(platform::CommonDialog& dialog)
{
    dialog.CancelError = true;
    dialog.Filter = openFilter;
}

// What every Open does with the chosen file: load it and make sure the script ends with its marker.
// The marker goes onto the script as it loads, off the user-interface thread with the rest of the
// loading, and as the rule on the script's RTF puts it there.
void loadChosenScript(platform::RichTextBox& script, const QString& path)
{
    const platform::WaitCursor busy; // a long script takes seconds to read
    recovery::keepBeforeReplacing();
    loadScriptFile(script, path, [](std::unique_ptr<QTextDocument> document) { return withEndMarker(std::move(document)); });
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
