#include "app/frmMain.h"
#include "script/ScriptSession.h"

void frmMain::OpenScript()
{
    // This window stays in front; the prompt is shown when the operator asks.
    if (m_script.open(&form()))
        enableScriptCommands();
}

void frmMain::OpenScriptFile(const QString& path)
{
    if (m_script.openFile(path))
        enableScriptCommands();
}

void frmMain::enableScriptCommands()
{
    cmdPrompt().setEnabled(true);
    mnuShowPrompt().setEnabled(true);
    mnuClearPrompt().setEnabled(true);
}
