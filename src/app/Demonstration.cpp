#include "app/frmMain.h"
#include "platform/Shell.h"
#include "prompt/Display.h"
#include "prompt/ScriptOperations.h"
#include "prompt/frmPrompt.h"
#include "script/DemoScript.h"
#include "script/ScriptOwnFiles.h"
#include "script/ScriptRecovery.h"

#include <QCoreApplication>
#include <QDir>

void frmMain::LoadDemonstration()
{
    const QString document = script::demonstrationRtf();
    try {
        frmPrompt& prompt = frmPrompt::instance();
        script::recovery::keepBeforeReplacing();
        script::forgetScriptFiles();
        prompt.RichTextBox1().setFileName(QString());
        prompt.RichTextBox1().setTextRTF(document);
        Module1::AppendEndMarker();
        script::recovery::scriptLoaded();
        cmdSave().setEnabled(true);
        cmdPrompt().setEnabled(true);
        mnuShowPrompt().setEnabled(true);
        mnuClearPrompt().setEnabled(true);
        Hide();
        Module1::ApplyDisplaySettings(true);
        prompt.Show();
        Module1::SetToolbarHidden(true);
    } catch (...) {
        // The message names a Demo.rtf beside the program, though the document is built in and no
        // such file is read: operators and support know the failure by that name.
        const QString place = QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QStringLiteral("/Demo.rtf"));
        platform::messageBox(QStringLiteral("Error loading ") + place, platform::MessageIcon::None,
                             QStringLiteral("Lectavo 2.0"));
    }
}
