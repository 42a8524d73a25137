/*
 * Checks reading and writing of named text settings in an INI file, including what happens when
 * the place for that file holds junk, a folder, a device, a FIFO or a link. Before each test the
 * settings functions are pointed at one path in a temporary folder, after anything left there has
 * been cleared. The tests then plant a file, folder, node or link, call read and write, and
 * compare both the values returned and what is on disk. The tests share the folder and the path,
 * so each relies on the clearing that runs first.
 */
#include "platform/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace settings = platform::settings;

namespace {

const QString app = QStringLiteral("Lecta2.0");
// Becomes the bracketed header in the file, so contents planted by hand must use [Prefs] for reads
// to find them.
const QString section = QStringLiteral("Prefs");

// A file that cannot be opened gives a marker text, so a failed comparison tells it apart from an
// empty file.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Opening with WriteOnly truncates, so earlier contents are replaced. A short write counts as
// failure.
bool put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class tst_Settings : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and each data row.
    void init()
    {
        QVERIFY(dir.isValid());
        path = dir.filePath(QStringLiteral("settings.ini"));
        QFile::remove(path);
        // The folder row leaves a folder at this path, which QFile::remove cannot delete.
        QDir(path).removeRecursively();
        ::unlink(QFile::encodeName(path).constData());
        settings::setFileForTesting(path);
    }
    // Runs after failed tests too.
    void cleanup() { settings::setFileForTesting(QString()); }

    void valuesRoundTrip()
    {
        // No file exists yet, so the default has to come back.
        QCOMPARE(settings::read(app, section, QStringLiteral("ScrollSpeed"), QStringLiteral("1")), QStringLiteral("1"));
        settings::write(app, section, QStringLiteral("ScrollSpeed"), QStringLiteral("-12"));
        settings::write(app, section, QStringLiteral("BackColor"), QStringLiteral("4194304"));
        QCOMPARE(settings::read(app, section, QStringLiteral("ScrollSpeed"), QStringLiteral("1")), QStringLiteral("-12"));
        QCOMPARE(settings::read(app, section, QStringLiteral("BackColor"), QString()), QStringLiteral("4194304"));
        // An INI file a person can read: one section, one line per key.
        const QByteArray ini = contents(path);
        QVERIFY2(ini.contains("[Prefs]") && ini.contains("ScrollSpeed=-12"), ini.constData());
        // A value set back to text with a comma stays the same text.
        settings::write(app, section, QStringLiteral("ReaderPos"), QStringLiteral("a, b"));
        QCOMPARE(settings::read(app, section, QStringLiteral("ReaderPos"), QString()), QStringLiteral("a, b"));
    }

    void handEditedListReadsAsItsText()
    {
        // The value is unquoted. QSettings, for one, splits such a value at the comma into a list
        // of two, but the caller must get the one text back, space included.
        QVERIFY(put(path, "[Prefs]\nReaderPos=4, 5\n"));
        QCOMPARE(settings::read(app, section, QStringLiteral("ReaderPos"), QString()), QStringLiteral("4, 5"));
    }

    void unusableStoreReadsAsTheDefault_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("binary junk") << QStringLiteral("junk");
        QTest::newRow("a folder where the file should be") << QStringLiteral("folder");
    }
    void unusableStoreReadsAsTheDefault()
    {
        QFETCH(QString, kind);
        // The junk starts with a zero byte, so its length is passed explicitly. Its section header
        // is never closed, so the 7 below it must not be returned.
        if (kind == QLatin1String("junk"))
            QVERIFY(put(path, QByteArray("\x00\xFF\xFE[Prefs\nScrollSpeed=7\n\x80\x81", 27)));
        else
            QVERIFY(QDir().mkpath(path));
        QCOMPARE(settings::read(app, section, QStringLiteral("ScrollSpeed"), QStringLiteral("1")), QStringLiteral("1"));
        // Writing into it fails quietly.
        settings::write(app, section, QStringLiteral("ScrollSpeed"), QStringLiteral("9"));
    }

    void failedWriteKeepsTheFileAsItWas()
    {
        const QByteArray before = "[Prefs]\nScrollSpeed=9\nBackColor=255\n";
        QVERIFY(put(path, before));
        // A disk that fills up mid-write: the file size limit makes every longer write fail.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, a write past the limit returns an error; the signal's default
        // action would end the test process.
        rlimit previous{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &previous), 0);
        rlimit tight = previous;
        // Only the soft limit drops, so it can be raised again afterwards. The planted file is
        // already 36 bytes long, so rewriting it with 200 more digits cannot fit in 16.
        tight.rlim_cur = 16;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &tight), 0);
        settings::write(app, section, QStringLiteral("ReaderPos"), QString(200, QLatin1Char('7')));
        // Restored before the checks, because a failing check returns at once and would leave the
        // limit on for later tests.
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);

        QCOMPARE(contents(path), before);
        QCOMPARE(settings::read(app, section, QStringLiteral("ScrollSpeed"), QString()), QStringLiteral("9"));
        // Nothing half-written is left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("settings.ini")});
    }

    // Only a regular file is a settings store. A device, a FIFO (whose opening would wait for a
    // writer for good) or a link to either reads as the defaults, takes no writes and stays.
    void specialFilesAreLeftAlone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("device node") << QStringLiteral("device");
        QTest::newRow("FIFO") << QStringLiteral("fifo");
        QTest::newRow("link to a device node") << QStringLiteral("link-device");
        QTest::newRow("link to a FIFO") << QStringLiteral("link-fifo");
    }
    void specialFilesAreLeftAlone()
    {
        QFETCH(QString, kind);
        const QByteArray node = QFile::encodeName(dir.filePath(QStringLiteral("node")));
        ::unlink(node.constData());
        // Matches both "device" and "link-device"; the other two rows make a FIFO.
        const bool device = kind.endsWith(QLatin1String("device"));
        const int made = device ? mknod(node.constData(), S_IFCHR | 0666, makedev(1, 3)) : mkfifo(node.constData(), 0666);
        // Making a device node usually needs privileges, so the row is skipped where that is
        // refused.
        if (made != 0)
            QSKIP(qPrintable(QStringLiteral("cannot make the node: ") + QString::fromLocal8Bit(strerror(errno))));
        // Removes the node on early returns from failed checks as well.
        const auto removeNode = qScopeGuard([&] { ::unlink(node.constData()); });
        // In the link rows the store is a link at the usual path; otherwise it is the node itself.
        const QByteArray store = kind.startsWith(QLatin1String("link")) ? QFile::encodeName(path) : node;
        if (kind.startsWith(QLatin1String("link")))
            QVERIFY(QFile::link(QFile::decodeName(node), path));
        settings::setFileForTesting(QFile::decodeName(store));

        QCOMPARE(settings::read(app, section, QStringLiteral("ScrollSpeed"), QStringLiteral("1")), QStringLiteral("1"));
        settings::write(app, section, QStringLiteral("ScrollSpeed"), QStringLiteral("9"));
        QCOMPARE(settings::read(app, section, QStringLiteral("ScrollSpeed"), QStringLiteral("1")), QStringLiteral("1"));

        // lstat describes the entry itself and does not follow links. For "link-fifo" the node
        // must still be a FIFO and the store still a link, so a write that put a regular file in
        // place of either would show here.
        struct stat status {};
        QCOMPARE(lstat(node.constData(), &status), 0);
        QVERIFY(device ? S_ISCHR(status.st_mode) : S_ISFIFO(status.st_mode));
        QCOMPARE(lstat(store.constData(), &status), 0);
        QCOMPARE(S_ISLNK(status.st_mode), kind.startsWith(QLatin1String("link")));
    }

    // A settings file kept elsewhere through a link: the file it names is read and replaced, and
    // the link stays a link.
    void linkToARegularFileIsFollowed()
    {
        const QString real = dir.filePath(QStringLiteral("kept.ini"));
        QFile::remove(real);
        QVERIFY(put(real, "[Prefs]\nScrollSpeed=4\n"));
        QVERIFY(QFile::link(real, path));
        QCOMPARE(settings::read(app, section, QStringLiteral("ScrollSpeed"), QStringLiteral("1")), QStringLiteral("4"));
        settings::write(app, section, QStringLiteral("ScrollSpeed"), QStringLiteral("-3"));
        // A save that renamed a new file over the path would turn the link into a regular file.
        QVERIFY(QFileInfo(path).isSymLink());
        QVERIFY2(contents(real).contains("ScrollSpeed=-3"), contents(real).constData());
        QCOMPARE(settings::read(app, section, QStringLiteral("ScrollSpeed"), QStringLiteral("1")), QStringLiteral("-3"));
        // Leaves a dangling link at the path, which the next init clears.
        QFile::remove(real);
    }

private:
    QTemporaryDir dir;
    QString path;
};

QTEST_MAIN(tst_Settings)
#include "tst_settings.moc"
