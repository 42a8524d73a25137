/*
 * Calls script::writeFileReplacing directly, without any forms, and checks the file's bytes, the
 * names left in its folder and the text of the AppError thrown on failure. Errors come either from
 * a failure set for a chosen write step or from real conditions: a full file system, special
 * files, links and unusable paths. Across these cases a failed write must change nothing that was
 * there before and leave no extra name. The simulated failure outlives a call, so it is reset
 * after every test.
 */
#include "ScriptTestSupport.h"
#include "document/AppError.h"
#include "script/ScriptFile.h"

#include <QDir>
#include <QScopeGuard>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using scripttest::readFile;
using scripttest::writeFile;

// Lets a WriteStep be stored in a test data column. It must stand outside any namespace and before
// the first use of the type in addColumn.
Q_DECLARE_METATYPE(script::WriteStep)

class tst_ScriptFile : public QObject {
    Q_OBJECT

    // The folder holds exactly these names: no temporary file was left behind.
    static QStringList entries(const QTemporaryDir& dir)
    {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

private slots:
    void cleanup() { script::setWriteFailureForTesting(script::WriteStep::Write, 0); }

    void createsANewFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("new.rtf"));
        script::writeFileReplacing(path, "{\\rtf1 new}\r\n");
        QCOMPARE(readFile(path), QByteArray("{\\rtf1 new}\r\n"));
        QCOMPARE(entries(dir), QStringList{QStringLiteral("new.rtf")});
    }

    void replacesALongerFileCompletely()
    {
        QTemporaryDir dir;
        // The old file has 10000 bytes and the new one 5. Writing over it without cutting it off
        // would leave 9995 old bytes behind the new text.
        const QString path = writeFile(dir, QStringLiteral("talk.rtf"), QByteArray(10000, 'x'));
        script::writeFileReplacing(path, "short");
        QCOMPARE(readFile(path), QByteArray("short"));
        QCOMPARE(entries(dir), QStringList{QStringLiteral("talk.rtf")});
    }

    // Whichever step of the write meets the error, the old file stays as it was, no temporary file
    // is left, and the message gives the system's reason.
    void failedWriteKeepsTheOldFile_data()
    {
        // The rows vary both the step and the error, so a message with one fixed reason could not
        // pass them all.
        QTest::addColumn<script::WriteStep>("step");
        QTest::addColumn<int>("error");
        QTest::newRow("disk full while writing") << script::WriteStep::Write << ENOSPC;
        QTest::newRow("disk full at the flush") << script::WriteStep::Flush << ENOSPC;
        QTest::newRow("disk full at the sync") << script::WriteStep::Sync << ENOSPC;
        QTest::newRow("device error at the sync") << script::WriteStep::Sync << EIO;
        QTest::newRow("quota at the flush") << script::WriteStep::Flush << EDQUOT;
    }
    void failedWriteKeepsTheOldFile()
    {
        QFETCH(script::WriteStep, step);
        QFETCH(int, error);
        QTemporaryDir dir;
        const QByteArray old = "{\\rtf1 the script as it was\\par }\r\n";
        const QString path = writeFile(dir, QStringLiteral("talk.rtf"), old);
        script::setWriteFailureForTesting(step, error);
        try {
            script::writeFileReplacing(path, QByteArray(4096, 'n'));
            // Reached only when nothing was thrown, which would mean that the simulated failure
            // was ignored.
            QFAIL("the write did not fail");
        } catch (const platform::AppError& e) {
            QCOMPARE(e.description, QStringLiteral("Cannot save %1: %2.")
                                        .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(strerror(error))));
            // A failed write must not carry the error number of a cancelled dialog, so that
            // callers can tell the two apart.
            QVERIFY(e.number != platform::errors::Cancelled);
        }
        QCOMPARE(readFile(path), old);
        QCOMPARE(entries(dir), QStringList{QStringLiteral("talk.rtf")});
    }

    // A real full file system: a small tmpfs mounted for the test (root only). The old file is
    // never emptied, a new name is never left behind, and the reason is the system's.
    void fullFileSystem_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("scriptBytes");
        // A 5 KB script would fit into the 20 KB that emptying the old file gives back. That the
        // save must still fail shows the old file was not emptied to make room.
        QTest::newRow("5 KB over a 20 KB file") << QStringLiteral("talk.rtf") << 5 * 1024;
        QTest::newRow("5 KB under a new name") << QStringLiteral("new.rtf") << 5 * 1024;
        // 200 KB is more than the whole 64 KB file system can hold, so emptying the old file first
        // would lose it and still not fit the script.
        QTest::newRow("200 KB over a 20 KB file") << QStringLiteral("talk.rtf") << 200 * 1024;
    }
    void fullFileSystem()
    {
        QFETCH(QString, target);
        QFETCH(int, scriptBytes);
        if (geteuid() != 0)
            QSKIP("mounting a small file system needs root");
        QTemporaryDir dir;
        const QByteArray mountPoint = QFile::encodeName(dir.path());
        // The mount covers the temporary folder itself, so paths made from dir lead to the small
        // file system. Root in a restricted environment may still be refused, and then the test is
        // skipped.
        if (mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=64k") != 0)
            QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs here: ") + QString::fromLocal8Bit(strerror(errno))));
        // Declared after dir, so the file system is detached before the folder is removed.
        // MNT_DETACH works even if a file there is still open.
        const auto unmount = qScopeGuard([&] { umount2(mountPoint.constData(), MNT_DETACH); });

        const QByteArray old(20 * 1024, 'o');
        writeFile(dir, QStringLiteral("talk.rtf"), old);
        // Everything left is taken by another file.
        {
            QFile filler(dir.filePath(QStringLiteral("filler")));
            // Unbuffered, so that each write reaches the file system at once and its result shows
            // when the space has run out.
            QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            const QByteArray block(4096, 'f');
            // Ends at the first block that is not taken whole, whether the write was short or
            // failed.
            while (filler.write(block) == block.size()) {
            }
        }
        const QString path = dir.filePath(target);
        try {
            script::writeFileReplacing(path, QByteArray(scriptBytes, 'n'));
            QFAIL("the write did not fail on a full file system");
        } catch (const platform::AppError& e) {
            QCOMPARE(e.description, QStringLiteral("Cannot save %1: %2.")
                                        .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(strerror(ENOSPC))));
        }
        QCOMPARE(readFile(dir.filePath(QStringLiteral("talk.rtf"))), old);
        // In the new-name row, a new.rtf in this list would mean that a partial file was left.
        QCOMPARE(entries(dir), (QStringList{QStringLiteral("filler"), QStringLiteral("talk.rtf")}));
    }

    // Only a regular file is ever replaced: whatever else stands at the name, or at the end of a
    // link there, is refused and left exactly as it was.
    void specialFilesAreRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("device node") << QStringLiteral("device");
        QTest::newRow("FIFO") << QStringLiteral("fifo");
        QTest::newRow("link to a device node") << QStringLiteral("link-device");
        QTest::newRow("link to a FIFO") << QStringLiteral("link-fifo");
        QTest::newRow("link to nothing") << QStringLiteral("dangling");
    }
    void specialFilesAreRefused()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QByteArray device = QFile::encodeName(dir.filePath(QStringLiteral("null-device")));
        const QByteArray fifo = QFile::encodeName(dir.filePath(QStringLiteral("pipe")));
        // Matches both the device row and the link-device row. Making a device node normally needs
        // root, so a refusal skips the row instead of failing it.
        if (kind.endsWith(QLatin1String("device")) && mknod(device.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP(qPrintable(QStringLiteral("cannot make a device node here: ") + QString::fromLocal8Bit(strerror(errno))));
        QCOMPARE(mkfifo(fifo.constData(), 0666), 0);
        QString path = dir.filePath(QStringLiteral("talk.rtf"));
        if (kind == QLatin1String("device"))
            path = QFile::decodeName(device);
        else if (kind == QLatin1String("fifo"))
            path = QFile::decodeName(fifo);
        else if (kind == QLatin1String("link-device"))
            QVERIFY(QFile::link(QFile::decodeName(device), path));
        else if (kind == QLatin1String("link-fifo"))
            QVERIFY(QFile::link(QFile::decodeName(fifo), path));
        else
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone.rtf")), path));
        // Taken once the links are in place, so any later difference comes from the write.
        const QStringList before = entries(dir);

        try {
            // An ordinary open of a FIFO for writing waits until something reads from it, so such
            // an open here would hang the test instead of reporting an error.
            script::writeFileReplacing(path, "{\\rtf1 x}");
            QFAIL("the write did not refuse");
        } catch (const platform::AppError& e) {
            QVERIFY2(e.description.startsWith(QStringLiteral("Cannot save %1: ").arg(QDir::toNativeSeparators(path))),
                     qPrintable(e.description));
        }
        QCOMPARE(entries(dir), before);
        struct stat status {};
        // entries() does not ask for system files, so it leaves out bare FIFOs and device nodes.
        // They are checked by lstat, which looks at the name itself and follows no link.
        QCOMPARE(lstat(fifo.constData(), &status), 0);
        QVERIFY(S_ISFIFO(status.st_mode));
        if (kind.endsWith(QLatin1String("device"))) {
            QCOMPARE(lstat(device.constData(), &status), 0);
            QVERIFY(S_ISCHR(status.st_mode));
        }
        if (kind.startsWith(QLatin1String("link")) || kind == QLatin1String("dangling"))
            QVERIFY(QFileInfo(path).isSymLink());
    }

    // A link to a regular file: the file it names takes the script, the link stays a link.
    void linkToARegularFileReplacesTheFile()
    {
        QTemporaryDir dir;
        const QString real = writeFile(dir, QStringLiteral("real.rtf"), QByteArray(1000, 'o'));
        const QString link = dir.filePath(QStringLiteral("talk.rtf"));
        QVERIFY(QFile::link(real, link));
        script::writeFileReplacing(link, "{\\rtf1 new}");
        // Renaming a temporary file onto the link's own name would have turned the link into a
        // regular file and left real.rtf with its old bytes.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readFile(real), QByteArray("{\\rtf1 new}"));
        QCOMPARE(entries(dir), (QStringList{QStringLiteral("real.rtf"), QStringLiteral("talk.rtf")}));
    }

    // A replaced file keeps its permissions.
    void replacedFileKeepsItsPermissions()
    {
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("talk.rtf"), "old");
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        script::writeFileReplacing(path, "new");
        // The mask keeps the owner, group and others digits and drops the one for the current
        // user, which depends on who runs the test. The expected value is 0x6040: read and write
        // for the owner, read for the group.
        QCOMPARE(QFile::permissions(path) & 0x7077, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        QCOMPARE(readFile(path), QByteArray("new"));
    }

    void unwritablePlaces_data()
    {
        // The paths are relative to the test folder. The last row also shows that a missing parent
        // folder is not created by the save.
        QTest::addColumn<QString>("relative");
        QTest::newRow("a folder stands at the name") << QStringLiteral("folder.rtf");
        QTest::newRow("the parent is a file") << QStringLiteral("notes.txt/talk.rtf");
        QTest::newRow("the parent does not exist") << QStringLiteral("missing/talk.rtf");
    }
    void unwritablePlaces()
    {
        QFETCH(QString, relative);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.rtf")));
        writeFile(dir, QStringLiteral("notes.txt"), "keep me");
        const QString path = dir.filePath(relative);
        try {
            script::writeFileReplacing(path, "{\\rtf1 x}");
            QFAIL("the write did not fail");
        } catch (const platform::AppError& e) {
            const QString prefix = QStringLiteral("Cannot save %1: ").arg(QDir::toNativeSeparators(path));
            QVERIFY2(e.description.startsWith(prefix), qPrintable(e.description));
            // One character beyond the prefix would be just the final full stop. Requiring more
            // makes sure that a reason stands between them.
            QVERIFY2(e.description.size() > prefix.size() + 1 && e.description.endsWith(QLatin1Char('.')),
                     qPrintable(e.description));
        }
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("folder.rtf"))).isDir());
        QCOMPARE(readFile(dir.filePath(QStringLiteral("notes.txt"))), QByteArray("keep me"));
        QCOMPARE(entries(dir), (QStringList{QStringLiteral("folder.rtf"), QStringLiteral("notes.txt")}));
    }
};

// Nothing here opens a window, so the tests run with the core application object alone and need no
// display.
QTEST_GUILESS_MAIN(tst_ScriptFile)
#include "tst_scriptfile.moc"
