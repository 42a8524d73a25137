#include "script/SaveScript.h"

#include "platform/WaitCursor.h"
#include "prompt/frmPrompt.h"
#include "script/FileOperation.h"
#include "script/ScriptFile.h"

#include <QApplication>

namespace script {

QString proposedSaveName(const QString& loadedPath)
{
    const qsizetype at = loadedPath.lastIndexOf(QStringLiteral(".txt"), Qt::CaseSensitive);
    if (at < 0)
        return loadedPath;
    return loadedPath.left(at) + QStringLiteral(".rtf");
}

} // namespace script

namespace Module1 {

void SaveScript()
{
    frmPrompt& prompt = frmPrompt::instance();
    const QString proposed = script::proposedSaveName(prompt.RichTextBox1().FileName());
    script::runFileOperation([&prompt, &proposed] {
        platform::CommonDialog& dialog = prompt.CommonDialog1;
        dialog.CancelError = true;
        dialog.Filter = QStringLiteral("RTF Files|*.rtf");
        dialog.FileName = proposed;
        dialog.ShowSave(QApplication::activeWindow());
        if (dialog.FileName.isEmpty())
            return;
        const platform::WaitCursor busy; // a long script takes seconds to turn into RTF and write
        // The control's RTF is plain ASCII: its characters are the file's bytes.
        script::writeFileReplacing(dialog.FileName, prompt.RichTextBox1().TextRTF().toLatin1());
    });
}

} // namespace Module1

void frmPrompt::cmdSave_Click() { Module1::SaveScript(); }
