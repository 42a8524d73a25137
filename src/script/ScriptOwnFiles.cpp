#include "script/ScriptOwnFiles.h"

#include <QDateTime>
#include <QFileInfo>
#include <QString>

namespace script {

namespace {

// How a file stood on disk: another program that writes it changes at least its time or size.
struct Stamp {
    qint64 size = -1;
    qint64 modified = 0;
    bool operator==(const Stamp&) const = default;
};

struct KnownFile {
    QString key;
    Stamp stamp;
};

Stamp stampOf(const QFileInfo& info) { return {info.size(), info.lastModified().toMSecsSinceEpoch()}; }

// A link and the file it names are one file.
QString keyOf(const QFileInfo& info)
{
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

KnownFile knownFile(const QString& path)
{
    const QFileInfo info(path);
    return {keyOf(info), stampOf(info)};
}

struct OwnFiles {
    KnownFile loaded;
    KnownFile saved;
};

OwnFiles& ownFiles()
{
    static OwnFiles files;
    return files;
}

} // namespace

void noteScriptLoaded(const QString& path) { ownFiles() = {knownFile(path), {}}; }
void noteScriptSaved(const QString& path)
{
    OwnFiles& files = ownFiles();
    files.saved = knownFile(path);
    // Saved over the file it was loaded from: that file's new state is the one to compare with.
    if (files.loaded.key == files.saved.key)
        files.loaded = files.saved;
}
void forgetScriptFiles() { ownFiles() = {}; }

SaveTarget saveTargetOf(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return SaveTarget::NothingToReplace;
    const QString key = keyOf(info);
    const OwnFiles& files = ownFiles();
    for (const KnownFile* own : {&files.loaded, &files.saved}) {
        if (!own->key.isEmpty() && own->key == key)
            return own->stamp == stampOf(info) ? SaveTarget::OwnFile : SaveTarget::OwnFileChangedOnDisk;
    }
    return SaveTarget::OtherFile;
}

} // namespace script
