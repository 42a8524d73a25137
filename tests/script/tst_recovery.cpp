#include "ScriptTestSupport.h"
#include "document/AppError.h"
#include "prompt/Display.h"
#include "script/RecoverySeen.h"
#include "script/RecoveryStore.h"
#include "script/ScriptFile.h"
#include "script/ScriptSession.h"

#include <QDir>
#include <QMenu>
#include <cerrno>
#include <sys/stat.h>

using scripttest::DialogAnswers;
using scripttest::readFile;
using scripttest::writeFile;
using testsupport::ProgramFixture;

namespace {

// The program as at start-up, with a recovery folder of its own.
struct RecoveryFixture : ProgramFixture {
    static script::RecoveryKeeper& keeper() { return frmPrompt::instance().scriptSession().recovery(); }
    QList<script::RecoveryStore::Copy> copies() const { return keeper().store().copies(); }
    // The copies' contents, newest first.
    QList<QByteArray> kept() const
    {
        QList<QByteArray> all;
        for (const auto& copy : copies())
            all << readFile(copy.path);
        return all;
    }
    bool anyCopyHolds(const char* words) const
    {
        for (const QByteArray& bytes : kept())
            if (bytes.contains(words))
                return true;
        return false;
    }

    static platform::RichTextBox& box() { return frmPrompt::instance().RichTextBox1(); }
    static void type(const QString& text) { QTest::keyClicks(&box(), text); }
    // For a copy that must not be made, the countdown's time is let pass: nothing shows that it
    // has run. One that must be made is waited for (QTRY_* with countdownDeadlineMs).
    static void waitPastTheCountdown() { QTest::qWait(script::RecoveryKeeper::keepDelayMs + 500); }
    static constexpr int countdownDeadlineMs = script::RecoveryKeeper::keepDelayMs + 5000;
};

// A name as the store gives its copies, written `secondsAgo` in the past.
QString copyName(int n)
{
    return QStringLiteral("unsaved-20270104-120000-%1-4242-%2.rtf").arg(n % 1000, 3, 10, QLatin1Char('0')).arg(n);
}

void age(const QString& path, int secondsAgo)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) ||
        !file.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo), QFileDevice::FileModificationTime))
        qFatal("cannot age %s", qPrintable(path));
}

// Every failing write of a copy fails as on a full disk, until the scope ends.
struct FullDisk {
    FullDisk() { script::setWriteFailureForTesting(script::WriteStep::Write, ENOSPC); }
    ~FullDisk() { script::setWriteFailureForTesting(script::WriteStep::Write, 0); }
    void recover() { script::setWriteFailureForTesting(script::WriteStep::Write, 0); }
};

// Ctrl and a key, with the focus in the script of the active prompt, as the operator presses it.
void pressInTheScript(Qt::Key key)
{
    if (!QTest::qWaitForWindowActive(&frmPrompt::instance().form()))
        qWarning("the prompt window did not become active");
    RecoveryFixture::box().setFocus();
    QTest::keyClick(&RecoveryFixture::box(), key, Qt::ControlModifier);
}

} // namespace

class tst_Recovery : public QObject {
    Q_OBJECT
private slots:
    // However many copies are made, the five newest stay, and the one being written is never the
    // one dropped.
    void theFolderKeepsFiveCopies()
    {
        QTemporaryDir dir;
        script::RecoveryStore store(dir.path());
        QStringList made;
        for (int i = 0; i < 8; ++i) {
            made << store.newCopyPath();
            store.write(made.back(), QByteArray("{\\rtf1 copy ") + QByteArray::number(i) + '}');
            QTest::qWait(15); // each a little newer than the one before
        }
        const auto copies = store.copies();
        QCOMPARE(copies.size(), script::RecoveryStore::maxCopies);
        for (int i = 0; i < copies.size(); ++i)
            QCOMPARE(copies[i].path, made[made.size() - 1 - i]);
        // Writing the oldest again makes it the newest; still five.
        store.write(made[3], "{\\rtf1 again}");
        QCOMPARE(store.copies().size(), script::RecoveryStore::maxCopies);
        QCOMPARE(store.copies().front().path, made[3]);
    }

    // Only regular files of the store's naming are copies: a FIFO with that name (whose reading
    // would wait for good) and other files are left alone.
    void onlyRegularFilesAreCopies()
    {
        QTemporaryDir dir;
        QVERIFY(mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("unsaved-pipe.rtf"))).constData(), 0600) == 0);
        writeFile(dir, QStringLiteral("notes.rtf"), "{\\rtf1 not a copy}");
        script::RecoveryStore store(dir.path());
        QCOMPARE(store.copies().size(), 0);
        const QString path = store.newCopyPath();
        store.write(path, "{\\rtf1 kept}");
        QCOMPARE(store.copies().size(), 1);
        QCOMPARE(store.read(path), QByteArray("{\\rtf1 kept}"));
    }

    // The store lists what it wrote, never the rest of its folder: other files of a like name, a
    // link, and copies beyond the five it keeps are not offered; a writing store leaves the
    // strangers alone.
    void onlyTheStoresOwnCopiesAreListed()
    {
        QTemporaryDir dir;
        const QStringList strangers{QStringLiteral("unsaved-notes.rtf"), QStringLiteral("unsaved-2027.rtf"),
                                    QStringLiteral("unsaved-20270104-120000-000-1-1.rtf.bak"), QStringLiteral("notes.rtf")};
        for (const QString& name : strangers)
            writeFile(dir, name, "{\\rtf1 not ours}");
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("notes.rtf")), dir.filePath(copyName(900))));
        for (int i = 0; i < 12; ++i)
            age(writeFile(dir, copyName(i), "{\\rtf1 copy " + QByteArray::number(i) + "}"), 100 - i);
        script::RecoveryStore store(dir.path());
        const auto copies = store.copies();
        QCOMPARE(copies.size(), script::RecoveryStore::maxCopies);
        for (int i = 0; i < copies.size(); ++i)
            QCOMPARE(QFileInfo(copies[i].path).fileName(), copyName(11 - i));

        store.write(store.newCopyPath(), "{\\rtf1 new}");
        QCOMPARE(store.copies().size(), script::RecoveryStore::maxCopies);
        for (const QString& name : strangers)
            QVERIFY2(QFileInfo::exists(dir.filePath(name)), qPrintable(name));
        QVERIFY(QFileInfo(dir.filePath(copyName(900))).isSymLink());
    }

    // A file at a copy's name larger than any copy is not offered, and reading it is refused by
    // its size, before its bytes are read; a copy that is no RTF is refused too.
    void anOversizedCopyIsRefusedUnread()
    {
        QTemporaryDir dir;
        const QString big = dir.filePath(copyName(1));
        {
            QFile file(big);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(script::RecoveryStore::maxCopyBytes + 1)); // sparse: no disk taken
        }
        writeFile(dir, copyName(2), "plain words, no RTF");
        script::RecoveryStore store(dir.path());
        QCOMPARE(store.copies().size(), 1);
        QCOMPARE(QFileInfo(store.copies().front().path).fileName(), copyName(2));
        try {
            store.read(big);
            QFAIL("an oversized copy was read");
        } catch (const platform::AppError& e) {
            QVERIFY2(e.description.contains(QStringLiteral("larger than a recovery copy")), qPrintable(e.description));
        }
        QVERIFY_THROWS_EXCEPTION(platform::AppError, store.read(dir.filePath(copyName(2))));
    }

    // Each entry of the menu names when the copy was kept, its first words and its size; the
    // words are shown as written, an ampersand included.
    void entriesNameTheScriptAndItsSize()
    {
        RecoveryFixture fx;
        QDir().mkpath(fx.recoveryFolder);
        const QByteArray talk = "{\\rtf1\\ansi Good evening & welcome to the news at ten, with the weather.\\par}";
        const QString first = QDir(fx.recoveryFolder).filePath(copyName(1));
        const QString second = QDir(fx.recoveryFolder).filePath(copyName(2));
        {
            QFile a(first), b(second);
            QVERIFY(a.open(QIODevice::WriteOnly) && a.write(talk) == talk.size());
            QVERIFY(b.open(QIODevice::WriteOnly) && b.write(QByteArray("{\\rtf1 ") + QByteArray(3000, 'x') + "}") > 0);
        }
        age(first, 60);
        frmMain& m = frmMain::instance();
        m.Show();
        emit m.mnuRecover().aboutToShow();
        const QList<QAction*> entries = m.mnuRecover().actions();
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[1]->text(), QStringLiteral("Kept %1: \u201CGood evening && welcome to the\u2026\u201D (%2 bytes)")
                                         .arg(QFileInfo(first).lastModified().toString(QStringLiteral("d MMM yyyy HH:mm:ss")))
                                         .arg(talk.size()));
        QVERIFY2(entries[0]->text().endsWith(QStringLiteral("(3 KB)")), qPrintable(entries[0]->text()));
        QVERIFY2(entries[0]->text().contains(QStringLiteral("\u201Cxxx")), qPrintable(entries[0]->text()));
    }

    // The start-up line tells of a copy once: the next start, with the same copies, is quiet; a
    // copy written since speaks again.
    void theStartUpLineTellsOfANewCopyOnce()
    {
        RecoveryFixture fx;
        frmMain& m = frmMain::instance();
        m.NewFile();
        fx.type(QStringLiteral("First words"));
        m.Exit();
        ProgramFixture::reset();
        m.Show();
        QVERIFY(m.lblRecovery().isVisibleTo(&m.form()));

        ProgramFixture::reset();
        m.Show();
        QVERIFY(!m.lblRecovery().isVisibleTo(&m.form()));

        m.NewFile();
        fx.type(QStringLiteral("Second words"));
        m.Exit();
        QCOMPARE(fx.copies().size(), 2);
        ProgramFixture::reset();
        m.Show();
        QVERIFY(m.lblRecovery().isVisibleTo(&m.form()));
        QVERIFY(m.lblRecovery().text().contains(fx.copies().front().kept.toString(QStringLiteral("HH:mm:ss"))));
    }

    // A copy that cannot be written says so, in the main window and in the prompt's toolbar
    // column, and is tried again until it is written: what was typed meanwhile reaches a copy with
    // no key pressed after the disk has room again.
    void aCopyThatCannotBeWrittenIsReportedAndRetried()
    {
        RecoveryFixture fx;
        FullDisk disk;
        frmMain& m = frmMain::instance();
        m.NewFile();
        fx.type(QStringLiteral("Typed on a full disk"));
        QVERIFY(fx.keeper().isProtected());
        QTRY_VERIFY_WITH_TIMEOUT(!fx.keeper().isProtected(), fx.countdownDeadlineMs);
        QCOMPARE(fx.copies().size(), 0);
        QVERIFY2(fx.keeper().problem().contains(QStringLiteral("No space left on device")), qPrintable(fx.keeper().problem()));
        QVERIFY(m.lblProtection().isVisibleTo(&m.form()));
        QVERIFY(m.lblProtection().text().contains(QStringLiteral("not protected")));
        QWidget* mark = frmPrompt::instance().form().findChild<QWidget*>(QStringLiteral("lblProtection"));
        QVERIFY(mark && mark->isVisible());
        // The mark goes with the toolbar, and comes back with it.
        Module1::SetToolbarHidden(true);
        QVERIFY(!mark->isVisible());
        Module1::SetToolbarHidden(false);
        QVERIFY(mark->isVisible());

        fx.type(QStringLiteral(" and more"));
        disk.recover();
        QTRY_COMPARE_WITH_TIMEOUT(fx.copies().size(), 1, script::RecoveryKeeper::retryDelayMs * 3);
        QVERIFY(fx.anyCopyHolds("Typed on a full disk and more"));
        QVERIFY(fx.keeper().isProtected());
        QVERIFY(!m.lblProtection().isVisibleTo(&m.form()));
        QVERIFY(!mark->isVisible());
    }

    // A script replaced while its copy cannot be written is not forgotten: its copy is written
    // once the disk has room, with no further key.
    void aReplacedScriptWaitsForTheDisk()
    {
        RecoveryFixture fx;
        FullDisk disk;
        frmMain& m = frmMain::instance();
        m.NewFile();
        fx.type(QStringLiteral("Replaced while the disk was full"));
        m.NewFile();
        QCOMPARE(fx.copies().size(), 0);
        QVERIFY(!fx.keeper().isProtected());
        disk.recover();
        QTRY_COMPARE_WITH_TIMEOUT(fx.copies().size(), 1, script::RecoveryKeeper::retryDelayMs * 3);
        QVERIFY(fx.anyCopyHolds("Replaced while the disk was full"));
        QVERIFY(fx.keeper().isProtected());
    }

    // A change is kept a moment after the last key, not at every key; saving removes the copy.
    void changesAreKeptAfterAPauseAndSavingRemovesTheCopy()
    {
        RecoveryFixture fx;
        DialogAnswers dialog;
        frmMain::instance().NewFile();
        fx.type(QStringLiteral("Words worth keeping"));
        QCOMPARE(fx.copies().size(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(fx.copies().size(), 1, fx.countdownDeadlineMs);
        QCOMPARE(fx.kept().front(), fx.box().TextRTF().toLatin1());
        // More typing rewrites the same copy.
        fx.type(QStringLiteral(" and more"));
        QTRY_COMPARE_WITH_TIMEOUT(fx.kept().front(), fx.box().TextRTF().toLatin1(), fx.countdownDeadlineMs);
        QCOMPARE(fx.copies().size(), 1);

        dialog.choose(fx.dir.filePath(QStringLiteral("saved.rtf")));
        Module1::SaveScript();
        QCOMPARE(fx.copies().size(), 0);
        fx.waitPastTheCountdown();
        QCOMPARE(fx.copies().size(), 0);
    }

    // Opening a file, the demonstration and the end marker are the program's doing: no copy.
    void loadingKeepsNothing()
    {
        RecoveryFixture fx;
        DialogAnswers dialog;
        frmMain::instance().Show();
        dialog.choose(writeFile(fx.dir, QStringLiteral("talk.rtf"), scripttest::sampleRtf));
        frmMain::instance().OpenScript();
        frmMain::instance().LoadDemonstration();
        fx.waitPastTheCountdown();
        QCOMPARE(fx.copies().size(), 0);
    }

    // Each way of replacing the script keeps the one it replaces at once, with no pause.
    void replacingKeepsTheScript_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("New File") << QStringLiteral("new");
        QTest::newRow("Clear Prompt") << QStringLiteral("clear");
        QTest::newRow("Open") << QStringLiteral("open");
        QTest::newRow("Open from the prompt") << QStringLiteral("prompt open");
        QTest::newRow("Demonstration") << QStringLiteral("demo");
        QTest::newRow("Ctrl+N") << QStringLiteral("ctrl+n");
        QTest::newRow("Exit") << QStringLiteral("exit");
    }
    void replacingKeepsTheScript()
    {
        QFETCH(QString, how);
        RecoveryFixture fx;
        DialogAnswers dialog;
        frmMain& m = frmMain::instance();
        m.NewFile();
        fx.type(QStringLiteral("Replaced before any pause"));
        const QByteArray rtf = fx.box().TextRTF().toLatin1();
        dialog.choose(writeFile(fx.dir, QStringLiteral("other.rtf"), scripttest::sampleRtf));
        if (how == QLatin1String("new"))
            m.NewFile();
        else if (how == QLatin1String("clear"))
            m.mnuClearPrompt().trigger();
        else if (how == QLatin1String("open"))
            m.OpenScript();
        else if (how == QLatin1String("prompt open"))
            frmPrompt::instance().cmdOpen_Click();
        else if (how == QLatin1String("demo"))
            m.LoadDemonstration();
        else if (how == QLatin1String("ctrl+n"))
            pressInTheScript(Qt::Key_N);
        else
            m.Exit();
        QCOMPARE(fx.kept(), QList<QByteArray>{rtf});
        if (how != QLatin1String("exit"))
            QVERIFY(!fx.box().Text().contains(QStringLiteral("Replaced before any pause")));
    }

    // Ctrl+N empties the script as one step: Ctrl+Z brings all of it back, formats included.
    void ctrlNCanBeUndone()
    {
        RecoveryFixture fx;
        DialogAnswers dialog;
        frmMain::instance().Show();
        dialog.choose(writeFile(fx.dir, QStringLiteral("talk.rtf"), scripttest::sampleRtf));
        frmMain::instance().OpenScript();
        frmMain::instance().ShowPrompt();
        const QString rtf = fx.box().TextRTF();
        pressInTheScript(Qt::Key_N);
        QCOMPARE(fx.box().Text(), QString());
        QCOMPARE(frmPrompt::instance().CommonDialog1.FileName, QString());
        pressInTheScript(Qt::Key_Z);
        QCOMPARE(fx.box().TextRTF(), rtf);
    }

    // A recovered copy comes back exactly, with no file name, and stays the script's copy: further
    // changes rewrite it instead of making another.
    void recoveringLoadsTheCopyAsAnUnsavedScript()
    {
        RecoveryFixture fx;
        DialogAnswers dialog;
        frmMain& m = frmMain::instance();
        m.Show();
        dialog.choose(writeFile(fx.dir, QStringLiteral("talk.rtf"), scripttest::sampleRtf));
        m.OpenScript();
        m.ShowPrompt();
        fx.box().moveCursor(QTextCursor::End);
        fx.type(QStringLiteral("Edited"));
        const QString rtf = fx.box().TextRTF();
        m.Exit();
        QCOMPARE(fx.copies().size(), 1);

        ProgramFixture::reset();
        m.Show();
        QVERIFY(m.lblRecovery().isVisibleTo(&m.form()));
        QVERIFY(m.lblRecovery().text().contains(fx.copies().front().kept.toString(QStringLiteral("HH:mm:ss"))));
        emit m.mnuRecover().aboutToShow();
        const QList<QAction*> entries = m.mnuRecover().actions();
        QCOMPARE(entries.size(), 1);
        entries.front()->trigger();
        QCOMPARE(fx.box().TextRTF(), rtf);
        QCOMPARE(fx.box().FileName(), QString());
        QVERIFY(frmPrompt::instance().isVisible());
        QVERIFY(!m.lblRecovery().isVisibleTo(&m.form()));

        fx.type(QStringLiteral(" again"));
        QTRY_COMPARE_WITH_TIMEOUT(fx.kept(), QList<QByteArray>{fx.box().TextRTF().toLatin1()}, fx.countdownDeadlineMs);
        // Saved, it needs no copy; with none left the menu says so.
        dialog.choose(fx.dir.filePath(QStringLiteral("recovered.rtf")));
        Module1::SaveScript();
        QCOMPARE(fx.copies().size(), 0);
        emit m.mnuRecover().aboutToShow();
        QCOMPARE(m.mnuRecover().actions().size(), 1);
        QVERIFY(!m.mnuRecover().actions().front()->isEnabled());
        QVERIFY(fx.messages.empty());
    }
};

QTEST_MAIN(tst_Recovery)
#include "tst_recovery.moc"
