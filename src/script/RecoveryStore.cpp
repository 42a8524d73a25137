#include "script/RecoveryStore.h"

#include "document/AppError.h"
#include "script/ScriptFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <atomic>

namespace script {

namespace {

const QString copyPrefix = QStringLiteral("unsaved-");
const QString copySuffix = QStringLiteral(".rtf");

} // namespace

RecoveryStore::RecoveryStore(QString folder) : m_folder(std::move(folder)) {}

QString RecoveryStore::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/recovery");
}

QList<RecoveryStore::Copy> RecoveryStore::copies() const
{
    QList<Copy> found;
    const QDir dir(m_folder);
    const QFileInfoList entries =
        dir.entryInfoList({copyPrefix + QLatin1Char('*') + copySuffix}, QDir::Files | QDir::NoSymLinks | QDir::Hidden);
    for (const QFileInfo& info : entries) {
        // A FIFO or device given this name is not read: reading it could block for good.
        if (!info.isFile() || info.isSymLink())
            continue;
        found.append({info.absoluteFilePath(), info.lastModified()});
    }
    std::sort(found.begin(), found.end(), [](const Copy& a, const Copy& b) {
        return a.kept != b.kept ? a.kept > b.kept : a.path > b.path;
    });
    return found;
}

QString RecoveryStore::newCopyPath() const
{
    static std::atomic<int> made{0};
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QString path;
    do {
        path = QStringLiteral("%1/%2%3-%4-%5%6")
                   .arg(m_folder, copyPrefix, stamp)
                   .arg(QCoreApplication::applicationPid())
                   .arg(++made)
                   .arg(copySuffix);
    } while (QFileInfo::exists(path));
    return path;
}

void RecoveryStore::write(const QString& path, const QByteArray& rtf)
{
    if (!QDir().mkpath(m_folder))
        throw platform::AppError(platform::errors::PathAccess,
                                 QStringLiteral("Cannot make the folder %1.").arg(QDir::toNativeSeparators(m_folder)));
    writeFileReplacing(path, rtf);
    dropOldest(path);
}

void RecoveryStore::dropOldest(const QString& keep)
{
    const QString kept = QFileInfo(keep).absoluteFilePath();
    QList<Copy> all = copies();
    int left = static_cast<int>(all.size());
    for (auto it = all.crbegin(); it != all.crend() && left > maxCopies; ++it) {
        if (it->path == kept)
            continue;
        QFile::remove(it->path);
        --left;
    }
}

QByteArray RecoveryStore::read(const QString& path) const
{
    QFile file(path);
    const QFileInfo info(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        throw platform::AppError(platform::errors::FileNotFound,
                                 QStringLiteral("Cannot open %1: the recovery copy is gone.").arg(QDir::toNativeSeparators(path)));
    return file.readAll();
}

void RecoveryStore::remove(const QString& path) { QFile::remove(path); }

} // namespace script
