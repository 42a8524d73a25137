#include "script/SaveScript.h"

#include "platform/CommonDialog.h"
#include "platform/RichTextBox.h"
#include "platform/WaitCursor.h"
#include "script/ScriptFile.h"

namespace script {

QString proposedSaveName(const QString& loadedPath)
{
    const qsizetype at = loadedPath.lastIndexOf(QStringLiteral(".txt"), Qt::CaseSensitive);
    if (at < 0)
        return loadedPath;
    return loadedPath.left(at) + QStringLiteral(".rtf");
}

void saveScript(platform::RichTextBox& script, platform::CommonDialog& dialog, QWidget* owner)
{
    dialog.CancelError = true;
    dialog.Filter = QStringLiteral("RTF Files|*.rtf");
    dialog.FileName = proposedSaveName(script.FileName());
    dialog.ShowSave(owner);
    if (dialog.FileName.isEmpty())
        return;
    const platform::WaitCursor busy; // a long script takes seconds to turn into RTF and write
    // The control's RTF is plain ASCII: its characters are the file's bytes.
    writeFileReplacing(dialog.FileName, script.TextRTF().toLatin1());
}

} // namespace script
