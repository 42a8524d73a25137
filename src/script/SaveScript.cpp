#include "script/SaveScript.h"

#include "platform/CommonDialog.h"
#include "platform/RichTextBox.h"
#include "platform/Shell.h"
#include "platform/WaitCursor.h"
#include "script/ScriptFile.h"
#include "script/ScriptOwnFiles.h"
#include "script/ScriptRecovery.h"

#include <QFileInfo>
#include <algorithm>

namespace script {

namespace {

const QString confirmTitle = QStringLiteral("Confirm Save As");

// Whether the operator lets the save replace what is at `path`. The script's own file, as it was
// left, is replaced at once: saving again is the common case and must stay quick.
bool replacingIsConfirmed(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    switch (saveTargetOf(path)) {
    case SaveTarget::NothingToReplace:
    case SaveTarget::OwnFile:
        return true;
    case SaveTarget::OwnFileChangedOnDisk:
        return platform::askYesNo(
            QStringLiteral("%1 has been changed by another program since this script was opened or saved. Replace it?").arg(name),
            confirmTitle);
    case SaveTarget::OtherFile:
        break;
    }
    return platform::askYesNo(QStringLiteral("%1 already exists. Replace it?").arg(name), confirmTitle);
}

} // namespace

QString proposedSaveName(const QString& loadedPath)
{
    const qsizetype nameStart = std::max(loadedPath.lastIndexOf(QLatin1Char('/')), loadedPath.lastIndexOf(QLatin1Char('\\'))) + 1;
    const QStringView name = QStringView(loadedPath).mid(nameStart);
    // A script read from any format but RTF is saved as RTF: its own extension gives way.
    for (const char* extension : {".txt", ".docx", ".odt", ".html", ".htm", ".md", ".markdown"}) {
        const QLatin1String ext(extension);
        if (name.size() > ext.size() && name.endsWith(ext, Qt::CaseInsensitive))
            return loadedPath.chopped(ext.size()) + QStringLiteral(".rtf");
    }
    return loadedPath;
}

void saveScript(platform::RichTextBox& script, platform::CommonDialog& dialog, QWidget* owner)
{
    dialog.CancelError = true;
    dialog.Filter = QStringLiteral("RTF Files|*.rtf");
    dialog.DefaultExt = QStringLiteral("rtf");
    dialog.FileName = proposedSaveName(script.FileName());
    dialog.ShowSave(owner);
    const QString path = dialog.FileName;
    if (path.isEmpty() || !replacingIsConfirmed(path))
        return;
    {
        const platform::WaitCursor busy; // a long script takes seconds to turn into RTF and write
        // The control's RTF is plain ASCII: its characters are the file's bytes.
        writeFileReplacing(path, script.TextRTF().toLatin1());
    }
    noteScriptSaved(path);
    recovery::scriptSaved();
}

} // namespace script
