#include "ScriptTestSupport.h"
#include "platform/AppError.h"
#include "script/ScriptFile.h"

#include <QDir>

using scripttest::readFile;
using scripttest::writeFile;

class tst_ScriptFile : public QObject {
    Q_OBJECT

    // The folder holds exactly these names: no temporary file was left behind.
    static QStringList entries(const QTemporaryDir& dir)
    {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

private slots:
    void cleanup() { script::setWriteFailureForTesting(QString()); }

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
        const QString path = writeFile(dir, QStringLiteral("talk.rtf"), QByteArray(10000, 'x'));
        script::writeFileReplacing(path, "short");
        QCOMPARE(readFile(path), QByteArray("short"));
        QCOMPARE(entries(dir), QStringList{QStringLiteral("talk.rtf")});
    }

    void writeFailingPartWayKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QByteArray old = "{\\rtf1 the script as it was\\par }\r\n";
        const QString path = writeFile(dir, QStringLiteral("talk.rtf"), old);
        script::setWriteFailureForTesting(QStringLiteral("No space left on device"));
        try {
            script::writeFileReplacing(path, QByteArray(4096, 'n'));
            QFAIL("the write did not fail");
        } catch (const platform::AppError& e) {
            QCOMPARE(e.description,
                     QStringLiteral("Cannot save %1: No space left on device.").arg(QDir::toNativeSeparators(path)));
            QVERIFY(e.number != platform::errors::Cancelled);
        }
        QCOMPARE(readFile(path), old);
        QCOMPARE(entries(dir), QStringList{QStringLiteral("talk.rtf")});
    }

    void unwritablePlaces_data()
    {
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
            QVERIFY2(e.description.size() > prefix.size() + 1 && e.description.endsWith(QLatin1Char('.')),
                     qPrintable(e.description));
        }
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("folder.rtf"))).isDir());
        QCOMPARE(readFile(dir.filePath(QStringLiteral("notes.txt"))), QByteArray("keep me"));
        QCOMPARE(entries(dir), (QStringList{QStringLiteral("folder.rtf"), QStringLiteral("notes.txt")}));
    }
};

QTEST_GUILESS_MAIN(tst_ScriptFile)
#include "tst_scriptfile.moc"
