/*
 * Loads a script into the prompt's text box, through the dialog or from a given path, then enables
 * the prompt commands.
 */
#include "script/OpenScript.h"
#include "app/frmMain.h"
#include "prompt/frmPrompt.h"
#include "script/FileOperation.h"

void frmMain::OpenScript()
{
    script::runFileOperation([this] {
        frmPrompt& prompt = frmPrompt::instance();
        // A false result leaves the commands as they were.
        if (!script::openScript(prompt.RichTextBox1(), prompt.CommonDialog1, &form()))
            return;
        enableScriptCommands();
    });
}

void frmMain::OpenScriptFile(const QString& path)
{
    // The path is captured by reference, so the operation must finish before this call returns.
    script::runFileOperation([this, &path] {
        frmPrompt& prompt = frmPrompt::instance();
        script::openScriptFile(prompt.RichTextBox1(), prompt.CommonDialog1, path);
        enableScriptCommands();
    });
}

void frmMain::enableScriptCommands()
{
    cmdPrompt().setEnabled(true);
    mnuShowPrompt().setEnabled(true);
    mnuClearPrompt().setEnabled(true);
}
