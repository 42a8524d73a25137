#include "app/frmMain.h"
#include "platform/WaitCursor.h"
#include "prompt/frmPrompt.h"
#include "script/EndMarker.h"
#include "script/FileOperation.h"

namespace {

const QString openFilter = QStringLiteral("RTF Files|*.rtf|Text Files|*.txt");

// Shows the Open dialog with the name it last held. Returns the chosen path, "" for none.
QString askForScript(QWidget* owner)
{
    platform::CommonDialog& dialog = frmPrompt::instance().CommonDialog1;
    dialog.CancelError = true;
    dialog.Filter = openFilter;
    dialog.ShowOpen(owner);
    return dialog.FileName;
}

// The part both Opens share: ask, load, and make sure the script ends with its marker.
// Returns false when no file was chosen.
bool openChosenScript(QWidget* owner)
{
    const QString path = askForScript(owner);
    if (path.isEmpty())
        return false;
    const platform::WaitCursor busy; // a long script takes seconds to read
    script::loadScriptFile(path);
    Module1::AppendEndMarker();
    return true;
}

} // namespace

void frmMain::OpenScript()
{
    script::runFileOperation([this] {
        if (!openChosenScript(&form()))
            return;
        cmdPrompt().setEnabled(true);
        mnuShowPrompt().setEnabled(true);
        mnuClearPrompt().setEnabled(true);
    });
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
