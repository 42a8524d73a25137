#include "app/frmMain.h"
#include "platform/WaitCursor.h"
#include "prompt/frmPrompt.h"
#include "script/EndMarker.h"
#include "script/FileOperation.h"

#include <QFileInfo>

namespace {

const QString openFilter = QStringLiteral("RTF Files|*.rtf|Text Files|*.txt");

platform::CommonDialog& openDialog()
{
    platform::CommonDialog& dialog = frmPrompt::instance().CommonDialog1;
    dialog.CancelError = true;
    dialog.Filter = openFilter;
    return dialog;
}

// Shows the Open dialog with the name it last held. Returns the chosen path, "" for none.
QString askForScript(QWidget* owner)
{
    platform::CommonDialog& dialog = openDialog();
    dialog.ShowOpen(owner);
    return dialog.FileName;
}

// What every Open does with the chosen file: load it and make sure the script ends with its marker.
void loadChosenScript(const QString& path)
{
    const platform::WaitCursor busy; // a long script takes seconds to read
    script::loadScriptFile(path);
    Module1::AppendEndMarker();
}

// The part both Opens share: ask, load, and make sure the script ends with its marker.
// Returns false when no file was chosen.
bool openChosenScript(QWidget* owner)
{
    const QString path = askForScript(owner);
    if (path.isEmpty())
        return false;
    loadChosenScript(path);
    return true;
}

} // namespace

void frmMain::OpenScript()
{
    script::runFileOperation([this] {
        if (!openChosenScript(&form()))
            return;
        enableScriptCommands();
    });
}

void frmMain::OpenScriptFile(const QString& path)
{
    script::runFileOperation([this, &path] {
        // The dialog is left as an Open that chose this file would leave it, so the next Open
        // starts from it.
        openDialog().FileName = QFileInfo(path).absoluteFilePath();
        loadChosenScript(openDialog().FileName);
        enableScriptCommands();
    });
}

void frmMain::enableScriptCommands()
{
    cmdPrompt().setEnabled(true);
    mnuShowPrompt().setEnabled(true);
    mnuClearPrompt().setEnabled(true);
}

void frmPrompt::cmdOpen_Click()
{
    // The prompt stops first, whatever the operator then does in the dialog.
    stopScrollDirectly();
    script::runFileOperation([this] {
        if (!openChosenScript(&form()))
            return;
        cmdScroll().setEnabled(true);
        cmdScroll().setText(startScrollCaption);
        cmdTop().setEnabled(true);
        cmdEnd().setEnabled(true);
        ScrollPoint.y = 0;
        sendScrollPoint();
    });
}
