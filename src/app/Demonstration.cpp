#include "app/frmMain.h"
#include "prompt/Display.h"
#include "script/ScriptSession.h"

void frmMain::LoadDemonstration()
{
    if (!m_script.loadDemonstration())
        return;
    enableScriptCommands();
    // Save File, then the prompt in place of this window, its toolbar hidden, ready to scroll.
    ShowPrompt();
    Module1::SetToolbarHidden(true);
}
