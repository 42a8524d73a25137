#include "app/frmMain.h"
#include "script/ScriptSession.h"

#include "platform/RichTextBox.h"

void frmMain::NewFile()
{
    enableScriptCommands();
    m_script.startNew();
    // Save File, then the prompt in place of this window, to type the new script into at once.
    ShowPrompt();
    m_script.control().setFocus();
}
