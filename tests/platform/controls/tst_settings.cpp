#include "platform/Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>

namespace settings = platform::settings;

namespace {

const QString app = QStringLiteral("Lecta2.0");
const QString section = QStringLiteral("Prefs");

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class tst_Settings : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(dir.isValid());
        path = dir.filePath(QStringLiteral("settings.ini"));
        QFile::remove(path);
        QDir(path).removeRecursively();
        settings::setFileForTesting(path);
    }
    void cleanup() { settings::setFileForTesting(QString()); }

    void valuesRoundTrip()
    {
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
        rlimit previous{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &previous), 0);
        rlimit tight = previous;
        tight.rlim_cur = 16;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &tight), 0);
        settings::write(app, section, QStringLiteral("ReaderPos"), QString(200, QLatin1Char('7')));
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);

        QCOMPARE(contents(path), before);
        QCOMPARE(settings::read(app, section, QStringLiteral("ScrollSpeed"), QString()), QStringLiteral("9"));
        // Nothing half-written is left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("settings.ini")});
    }

private:
    QTemporaryDir dir;
    QString path;
};

QTEST_MAIN(tst_Settings)
#include "tst_settings.moc"
