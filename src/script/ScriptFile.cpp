#include "script/ScriptFile.h"

#include "platform/AppError.h"

#include <QDir>
#include <QSaveFile>

namespace script {

namespace {

QString& injectedFailure()
{
    static QString reason;
    return reason;
}

std::function<void()>& writeObserver()
{
    static std::function<void()> observer;
    return observer;
}

[[noreturn]] void fail(int number, const QString& path, QString reason)
{
    while (reason.endsWith(QLatin1Char('.')))
        reason.chop(1);
    if (reason.isEmpty())
        reason = QStringLiteral("the file could not be written");
    throw platform::AppError(number, QStringLiteral("Cannot save %1: %2.").arg(QDir::toNativeSeparators(path), reason));
}

} // namespace

void setWriteFailureForTesting(const QString& reason) { injectedFailure() = reason; }
void setWriteObserverForTesting(std::function<void()> observer) { writeObserver() = std::move(observer); }

void writeFileReplacing(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // A folder that takes no new files (shared or managed) leaves no room for the temporary file;
    // only there is a file the user may change written in place instead.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        fail(platform::errors::PathAccess, path, file.errorString());
    if (writeObserver())
        writeObserver()();

    if (!injectedFailure().isEmpty()) {
        file.write(bytes.left(bytes.size() / 2));
        file.cancelWriting();
        fail(platform::errors::DeviceIO, path, injectedFailure());
    }

    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        fail(platform::errors::DeviceIO, path, reason);
    }
    // Commit flushes, syncs and renames; any failure on the way discards the temporary file.
    if (!file.commit())
        fail(platform::errors::DeviceIO, path, file.errorString());
}

} // namespace script
