#include "ScriptTestSupport.h"
#include "script/RecoveryStore.h"
#include "script/ScriptRecovery.h"

#include <QDir>
#include <QMenu>
#include <sys/stat.h>

using scripttest::DialogAnswers;
using scripttest::readFile;
using scripttest::writeFile;
using testsupport::ProgramFixture;

namespace {

// The program as at start-up, with a recovery folder of its own.
struct RecoveryFixture : ProgramFixture {
    QList<script::RecoveryStore::Copy> copies() const { return script::recovery::store().copies(); }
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
    static void waitPastTheCountdown() { QTest::qWait(script::recovery::keepDelayMs + 500); }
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

    // A change is kept a moment after the last key, not at every key; saving removes the copy.
    void changesAreKeptAfterAPauseAndSavingRemovesTheCopy()
    {
        RecoveryFixture fx;
        DialogAnswers dialog;
        frmMain::instance().NewFile();
        fx.type(QStringLiteral("Words worth keeping"));
        QCOMPARE(fx.copies().size(), 0);
        fx.waitPastTheCountdown();
        QCOMPARE(fx.copies().size(), 1);
        QCOMPARE(fx.kept().front(), fx.box().TextRTF().toLatin1());
        // More typing rewrites the same copy.
        fx.type(QStringLiteral(" and more"));
        fx.waitPastTheCountdown();
        QCOMPARE(fx.copies().size(), 1);
        QCOMPARE(fx.kept().front(), fx.box().TextRTF().toLatin1());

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
        fx.waitPastTheCountdown();
        QCOMPARE(fx.kept(), QList<QByteArray>{fx.box().TextRTF().toLatin1()});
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
