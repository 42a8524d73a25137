#include "script/ScriptOwnFiles.h"

#include <QDateTime>
#include <QFileInfo>

namespace script {

namespace {

// A link and the file it names are one file.
QString keyOf(const QFileInfo& info)
{
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

} // namespace

ScriptOwnFiles::KnownFile ScriptOwnFiles::knownFile(const QString& path)
{
    const QFileInfo info(path);
    return {keyOf(info), {info.size(), info.lastModified().toMSecsSinceEpoch()}};
}

void ScriptOwnFiles::noteLoaded(const QString& path)
{
    m_loaded = knownFile(path);
    m_saved = {};
}

void ScriptOwnFiles::noteSaved(const QString& path)
{
    m_saved = knownFile(path);
    // Saved over the file it was loaded from: that file's new state is the one to compare with.
    if (m_loaded.key == m_saved.key)
        m_loaded = m_saved;
}

void ScriptOwnFiles::forget()
{
    m_loaded = {};
    m_saved = {};
}

SaveTarget ScriptOwnFiles::saveTargetOf(const QString& path) const
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return SaveTarget::NothingToReplace;
    const KnownFile there = knownFile(path);
    for (const KnownFile* own : {&m_loaded, &m_saved}) {
        if (!own->key.isEmpty() && own->key == there.key)
            return own->stamp == there.stamp ? SaveTarget::OwnFile : SaveTarget::OwnFileChangedOnDisk;
    }
    return SaveTarget::OtherFile;
}

} // namespace script
