/*
 * Proposes the name for a save and decides whether a save may replace what is at the chosen path.
 * The caller has already worked out what the target is to the script; only the answer or the
 * question is settled here.
 */
#include "script/SaveName.h"

#include "platform/Shell.h"

#include <QFileInfo>
#include <algorithm>

namespace script {

namespace {

const QString confirmTitle = QStringLiteral("Confirm Save As");

} // namespace

bool replacingIsConfirmed(const QString& path, SaveTarget target)
{
    const QString name = QFileInfo(path).fileName();
    switch (target) {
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
    // A target without a case of its own would also end up here, and so be asked about.
    return platform::askYesNo(QStringLiteral("%1 already exists. Replace it?").arg(name), confirmTitle);
}

QString proposedSaveName(const QString& loadedPath)
{
    // With no separator both searches give -1, so the name starts at 0; in "a/b.txt" it starts at
    // 2.
    const qsizetype nameStart = std::max(loadedPath.lastIndexOf(QLatin1Char('/')), loadedPath.lastIndexOf(QLatin1Char('\\'))) + 1;
    const QStringView name = QStringView(loadedPath).mid(nameStart);
    // A script read from any format but RTF is saved as RTF: its own extension gives way.
    for (const char* extension : {".txt", ".docx", ".odt", ".html", ".htm", ".md", ".markdown"}) {
        const QLatin1String ext(extension);
        // The name must be longer than the extension: "Talk.TXT" becomes "Talk.rtf", but a file
        // named just ".txt" keeps its name.
        if (name.size() > ext.size() && name.endsWith(ext, Qt::CaseInsensitive))
            return loadedPath.chopped(ext.size()) + QStringLiteral(".rtf");
    }
    return loadedPath;
}

} // namespace script
