#include "script/OpenScript.h"
#include "app/frmMain.h"
#include "prompt/frmPrompt.h"
#include "script/FileOperation.h"

void frmMain::OpenScript()
{
    script::runFileOperation([this] {
        frmPrompt& prompt = frmPrompt::instance();
        if (!script::openScript(prompt.RichTextBox1(), prompt.CommonDialog1, &form()))
            return;
        cmdPrompt().setEnabled(true);
        mnuShowPrompt().setEnabled(true);
        mnuClearPrompt().setEnabled(true);
    });
}
