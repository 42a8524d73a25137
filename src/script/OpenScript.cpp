#include "script/OpenScript.h"

#include "platform/CommonDialog.h"
#include "script/EndMarker.h"
#include "script/FileOperation.h"

namespace script {

namespace {

const QString openFilter = QStringLiteral("RTF Files|*.rtf|Text Files|*.txt");

// Shows the Open dialog with the name it last held. Returns the chosen path, "" for none.
QString askForScript(platform::CommonDialog& dialog, QWidget* owner)
{
    dialog.CancelError = true;
    dialog.Filter = openFilter;
    dialog.ShowOpen(owner);
    return dialog.FileName;
}

} // namespace

bool openScript(platform::RichTextBox& script, platform::CommonDialog& dialog, QWidget* owner)
{
    const QString path = askForScript(dialog, owner);
    if (path.isEmpty())
        return false;
    loadScriptFile(script, path);
    appendEndMarker(script);
    return true;
}

} // namespace script
