#include "script/RecoveryStore.h"

#include "document/AppError.h"
#include "document/rtf/Rtf.h"
#include "platform/RichTextBox.h"
#include "script/ScriptFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextDocument>
#include <algorithm>
#include <atomic>

namespace script {

namespace {

// Naming and listing share these two; after a change, copies under the old names are neither
// listed nor pruned.
const QString copyPrefix = QStringLiteral("unsaved-");
const QString copySuffix = QStringLiteral(".rtf");

// How many words of a copy's script name it in a list, and at most how many characters.
constexpr int summaryWords = 6;
constexpr int summaryChars = 40;
// Larger copies are named by time and size alone: opening the menu must not wait on a long read.
constexpr qint64 summaryMaxBytes = qint64(8) * 1024 * 1024;

QString gone(const QString& path)
{
    return QStringLiteral("Cannot open %1: the recovery copy is gone.").arg(QDir::toNativeSeparators(path));
}

} // namespace

const qint64 RecoveryStore::maxCopyBytes = platform::maxScriptFileBytes;

RecoveryStore::RecoveryStore(QString folder) : m_folder(std::move(folder)) {}

QString RecoveryStore::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/recovery");
}

bool RecoveryStore::isCopyName(const QString& fileName)
{
    // As newCopyPath() makes them: the time to the millisecond, the process and a count.
    static const QRegularExpression own(QStringLiteral("^unsaved-[0-9]{8}-[0-9]{6}-[0-9]{3}-[0-9]{1,10}-[0-9]{1,10}\\.rtf$"));
    return own.match(fileName).hasMatch();
}

QList<RecoveryStore::Copy> RecoveryStore::allCopies() const
{
    QList<Copy> found;
    const QDir dir(m_folder);
    const QFileInfoList entries =
        dir.entryInfoList({copyPrefix + QLatin1Char('*') + copySuffix}, QDir::Files | QDir::NoSymLinks | QDir::Hidden);
    for (const QFileInfo& info : entries) {
        // A FIFO or device given this name is not read: reading it could block for good.
        if (!info.isFile() || info.isSymLink() || !isCopyName(info.fileName()))
            continue;
        // The store writes nothing larger: such a file is not a copy, and is never read.
        if (info.size() > maxCopyBytes)
            continue;
        found.append({info.absoluteFilePath(), info.lastModified(), info.size()});
    }
    std::sort(found.begin(), found.end(),
              [](const Copy& a, const Copy& b) { return a.kept != b.kept ? a.kept > b.kept : a.path > b.path; });
    return found;
}

QList<RecoveryStore::Copy> RecoveryStore::copies() const
{
    QList<Copy> found = allCopies();
    // More than the store keeps were put there by something else, or by runs at the same moment:
    // the newest are the ones worth offering.
    if (found.size() > maxCopies)
        found.resize(maxCopies);
    return found;
}

QString RecoveryStore::newCopyPath() const
{
    // Shared by all stores in the process and atomic, so two threads in the same millisecond still
    // get different numbers; the process id separates running programs.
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
    // What could not be read back is not kept either.
    if (rtf.size() > maxCopyBytes)
        throw platform::AppError(
            platform::errors::OutOfMemory,
            QStringLiteral("The script is larger than %1 MB, too large for a recovery copy.").arg(maxCopyBytes / (1024 * 1024)));
    if (!QDir().mkpath(m_folder))
        throw platform::AppError(platform::errors::PathAccess,
                                 QStringLiteral("Cannot make the folder %1.").arg(QDir::toNativeSeparators(m_folder)));
    writeFileReplacing(path, rtf);
    dropOldest(path);
}

void RecoveryStore::dropOldest(const QString& keep)
{
    const QString kept = QFileInfo(keep).absoluteFilePath();
    QList<Copy> all = allCopies();
    int left = static_cast<int>(all.size());
    for (auto it = all.crbegin(); it != all.crend() && left > maxCopies; ++it) {
        if (it->path == kept)
            continue;
        QFile::remove(it->path);
        m_summaries.remove(it->path);
        --left;
    }
}

QByteArray RecoveryStore::read(const QString& path) const
{
    const QFileInfo info(path);
    if (!info.isFile())
        throw platform::AppError(platform::errors::FileNotFound, gone(path));
    // Refused by its size alone: a file this large is none of ours, and reading it would hold
    // the program for seconds and take memory many times its size.
    if (info.size() > maxCopyBytes)
        throw platform::AppError(platform::errors::OutOfMemory,
                                 QStringLiteral("Cannot recover %1: at %2 MB it is larger than a recovery copy can be.")
                                     .arg(QDir::toNativeSeparators(path))
                                     .arg(info.size() / (1024 * 1024)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::AppError(platform::errors::FileNotFound, gone(path));
    // The file may have grown since it was looked at: never more than the bound is read.
    QByteArray bytes = file.read(maxCopyBytes + 1);
    if (bytes.size() > maxCopyBytes)
        throw platform::AppError(
            platform::errors::OutOfMemory,
            QStringLiteral("Cannot recover %1: it is larger than a recovery copy can be.").arg(QDir::toNativeSeparators(path)));
    if (!rtf::documentStart(bytes))
        throw platform::AppError(
            platform::errors::BadFileFormat,
            QStringLiteral("Cannot recover %1: it is not a recovery copy (no RTF).").arg(QDir::toNativeSeparators(path)));
    return bytes;
}

void RecoveryStore::remove(const QString& path)
{
    QFile::remove(path);
    m_summaries.remove(path);
}

QString RecoveryStore::firstWords(const Copy& copy) const
{
    const auto cached = m_summaries.constFind(copy.path);
    if (cached != m_summaries.cend() && cached->kept == copy.kept && cached->bytes == copy.bytes)
        return cached->words;
    QString words;
    if (copy.bytes > summaryMaxBytes)
        return words;
    try {
        const std::unique_ptr<QTextDocument> document = rtf::read(read(copy.path));
        const QStringList all = document->toPlainText().simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        words = all.mid(0, summaryWords).join(QLatin1Char(' '));
        if (words.size() > summaryChars)
            words = words.left(summaryChars).trimmed();
        if (all.size() > summaryWords || words.size() < all.mid(0, summaryWords).join(QLatin1Char(' ')).size())
            words += QChar(0x2026);
    } catch (const platform::AppError&) {
        words.clear();
    }
    m_summaries.insert(copy.path, {copy.kept, copy.bytes, words});
    return words;
}

} // namespace script
