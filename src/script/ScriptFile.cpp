#include "script/ScriptFile.h"

#include "document/AppError.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QFileInfo>
#include <QSaveFile>
#endif

namespace script {

namespace {

struct InjectedFailure {
    WriteStep step = WriteStep::Write;
    int error = 0;
};

InjectedFailure& injectedFailure()
{
    static InjectedFailure failure;
    return failure;
}

std::function<void()>& writeObserver()
{
    static std::function<void()> observer;
    return observer;
}

// The error a step met: its own, or the one a test put there once the step has really run.
int afterStep(WriteStep step, int error)
{
    if (error == 0 && injectedFailure().error != 0 && injectedFailure().step == step)
        return injectedFailure().error;
    return error;
}

[[noreturn]] void fail(int number, const QString& path, QString reason)
{
    while (reason.endsWith(QLatin1Char('.')))
        reason.chop(1);
    if (reason.isEmpty())
        reason = QStringLiteral("the file could not be written");
    throw platform::AppError(number, QStringLiteral("Cannot save %1: %2.").arg(QDir::toNativeSeparators(path), reason));
}

[[noreturn]] void failWithSystemError(int number, const QString& path, int error)
{
    fail(number, path, QString::fromLocal8Bit(std::strerror(error)));
}

#ifdef Q_OS_UNIX

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Closes now: some file systems (NFS) report a failed write only here.
    int close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int m_fd;
};

int writeAll(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += written;
        size -= written;
    }
    return 0;
}

// Every byte to the file and the file to the disk, or the first error on the way. The bytes leave
// in two parts, as from a buffered writer: most of them at once and the rest at the flush.
int writeAndSync(Descriptor& file, const QByteArray& bytes)
{
    const qsizetype first = bytes.size() / 2;
    if (const int error = afterStep(WriteStep::Write, writeAll(file.get(), bytes.constData(), first)))
        return error;
    if (const int error = afterStep(WriteStep::Flush, writeAll(file.get(), bytes.constData() + first, bytes.size() - first)))
        return error;
    if (const int error = afterStep(WriteStep::Sync, ::fsync(file.get()) == 0 ? 0 : errno))
        return error;
    return file.close();
}

struct Target {
    QByteArray path; // where the bytes go: the file a link names, or the name itself
    bool exists = false;
    mode_t mode = 0;
};

// What stands at `path`. Only a regular file may be replaced; anything else ends the save here,
// before anything is written.
Target examineTarget(const QString& path)
{
    Target target;
    target.path = QFile::encodeName(path);
    struct stat status {};
    if (::lstat(target.path.constData(), &status) != 0) {
        if (errno != ENOENT)
            failWithSystemError(platform::errors::PathAccess, path, errno);
        return target;
    }
    if (S_ISLNK(status.st_mode)) {
        if (::stat(target.path.constData(), &status) != 0)
            failWithSystemError(platform::errors::PathAccess, path, errno);
        char* resolved = ::realpath(target.path.constData(), nullptr);
        if (!resolved)
            failWithSystemError(platform::errors::PathAccess, path, errno);
        target.path = resolved;
        std::free(resolved);
    }
    if (S_ISDIR(status.st_mode))
        fail(platform::errors::PathAccess, path, QStringLiteral("it is a folder, not a file"));
    if (!S_ISREG(status.st_mode))
        fail(platform::errors::PathAccess, path, QStringLiteral("it is a device or other special file, not a regular file"));
    target.exists = true;
    target.mode = status.st_mode & 07777;
    return target;
}

// A new file beside the target that no one else can have opened; its descriptor, or -1 with errno.
int createTemporaryBeside(const QByteArray& target, QByteArray& temporary)
{
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : (slash == 0 ? QByteArray("/") : target.left(slash));
    const QByteArray name = slash < 0 ? target : target.mid(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = folder + "/." + name + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
        const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Where the folder takes no new file: the existing file rewritten in place, cut to its new length
// only once all of it is written.
void writeInPlace(const QString& path, const Target& target, const QByteArray& bytes, int whyNotBeside)
{
    Descriptor file(::open(target.path.constData(), O_WRONLY | O_CLOEXEC));
    if (!file.valid())
        failWithSystemError(platform::errors::PathAccess, path, errno == EACCES ? whyNotBeside : errno);
    if (writeObserver())
        writeObserver()();
    const qsizetype first = bytes.size() / 2;
    int error = afterStep(WriteStep::Write, writeAll(file.get(), bytes.constData(), first));
    if (!error)
        error = afterStep(WriteStep::Flush, writeAll(file.get(), bytes.constData() + first, bytes.size() - first));
    if (!error && ::ftruncate(file.get(), bytes.size()) != 0)
        error = errno;
    if (!error)
        error = afterStep(WriteStep::Sync, ::fsync(file.get()) == 0 ? 0 : errno);
    if (!error)
        error = file.close();
    if (error)
        failWithSystemError(platform::errors::DeviceIO, path, error);
}

#endif

} // namespace

void setWriteFailureForTesting(WriteStep step, int error) { injectedFailure() = {step, error}; }
void setWriteObserverForTesting(std::function<void()> observer) { writeObserver() = std::move(observer); }

#ifdef Q_OS_UNIX

void writeFileReplacing(const QString& path, const QByteArray& bytes)
{
    const Target target = examineTarget(path);
    QByteArray temporary;
    Descriptor file(createTemporaryBeside(target.path, temporary));
    if (!file.valid()) {
        const int error = errno;
        // A shared or managed folder that takes no new files, holding a script the operator may change.
        if (target.exists && (error == EACCES || error == EPERM || error == EROFS))
            return writeInPlace(path, target, bytes, error);
        failWithSystemError(platform::errors::PathAccess, path, error);
    }
    // The replaced file keeps its permissions; a new one gets what the user's umask gives.
    if (target.exists)
        ::fchmod(file.get(), target.mode);
    if (writeObserver())
        writeObserver()();

    int error = writeAndSync(file, bytes);
    if (!error && ::rename(temporary.constData(), target.path.constData()) != 0)
        error = errno;
    if (error) {
        ::unlink(temporary.constData());
        failWithSystemError(platform::errors::DeviceIO, path, error);
    }
}

#else

void writeFileReplacing(const QString& path, const QByteArray& bytes)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        fail(platform::errors::PathAccess, path, QStringLiteral("it is not a regular file"));
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail(platform::errors::PathAccess, path, file.errorString());
    if (writeObserver())
        writeObserver()();
    if (injectedFailure().error != 0 || file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason =
            injectedFailure().error ? QString::fromLocal8Bit(std::strerror(injectedFailure().error)) : file.errorString();
        file.cancelWriting();
        fail(platform::errors::DeviceIO, path, reason);
    }
    if (!file.commit())
        fail(platform::errors::DeviceIO, path, file.errorString());
}

#endif

} // namespace script
