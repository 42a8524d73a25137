#include "app/frmMain.h"
#include "prompt/Display.h"
#include "prompt/frmPrompt.h"
#include "script/ScriptOwnFiles.h"
#include "script/ScriptRecovery.h"

void frmMain::NewFile()
{
    script::recovery::keepBeforeReplacing();
    script::forgetScriptFiles();
    frmPrompt& prompt = frmPrompt::instance();
    platform::RichTextBox& script = prompt.RichTextBox1();

    cmdPrompt().setEnabled(true);
    mnuShowPrompt().setEnabled(true);
    mnuClearPrompt().setEnabled(true);
    prompt.CommonDialog1.FileName = QString();
    script.setFileName(QString());

    // The font goes onto the whole text before it is deleted, so that what is typed next takes it.
    script.setSelStart(0);
    script.setSelLength(static_cast<int>(script.Text().size()));
    script.setSelFontSize(64);
    script.setSelFontName(QStringLiteral("Times New Roman"));
    script.setSelText(QString());

    cmdSave().setEnabled(true);
    Hide();
    Module1::ApplyDisplaySettings(true);
    prompt.Show();
    script.setFocus();
}
