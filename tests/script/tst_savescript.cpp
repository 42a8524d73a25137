/*
 * Runs the program's forms with prepared dialog answers, saves scripts through them, and checks
 * the bytes on disk together with the questions and messages the fixture recorded. A typical test
 * builds a ProgramFixture and a DialogAnswers, shows the main form, opens a script, sets the next
 * dialog answer and then triggers the save. The answer must be set before the call that shows the
 * dialog. Opening a script also counts as a dialog question, so a save that follows it is the
 * second one recorded. The folder-permission test also drops root's rights for the length of one
 * click, because root would pass checks that stop an ordinary user.
 */
#include "ScriptTestSupport.h"
#include "script/SaveName.h"
#include "script/ScriptFile.h"

#include <QDir>
#include <QScopeGuard>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using scripttest::DialogAnswers;
using scripttest::Mode;
using scripttest::readFile;
using scripttest::writeFile;
using testsupport::ProgramFixture;

namespace {

// Compared exactly with the filter the save dialog was given, so a change to the label or the
// pattern in the program has to be made here too.
const QString saveFilter = QStringLiteral("RTF Files|*.rtf");

// The files in the test folder, apart from the settings file the program may have written there.
QStringList filesIn(const QTemporaryDir& dir)
{
    // Hidden files are included so that a leftover temporary file with a leading dot is noticed.
    // Folders are not listed, and sorting by name lets the tests compare against a fixed list.
    QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    files.removeAll(QStringLiteral("settings.ini"));
    return files;
}

// Opens a script the way the main form does. It adds one entry to the dialog's questions, which
// tests that index into that list have to count.
void openThroughMain(DialogAnswers& dialog, const QString& path)
{
    // The answer has to be in place first, since OpenScript asks for the name while it runs.
    dialog.choose(path);
    frmMain::instance().OpenScript();
}

// A user who is not root, for the checks that root's rights would hide: the current user, or
// "nobody" when the tests run as root.
struct PlainUser {
    // The defaults are the process's own ids. When the tests do not run as root they stay in use,
    // and the later chown calls give the files to the owner they already have.
    uid_t uid = getuid();
    gid_t gid = getgid();
    QString whyNot; // set when no such user is at hand
};

// Picks the user for RunAs and for the chown calls. Callers must look at whyNot first: when it is
// set, uid and gid still hold root's ids and the test would prove nothing.
PlainUser plainUser()
{
    PlainUser user;
    // The effective id is tested because it is the one that decides file access.
    if (geteuid() != 0)
        return user;
    const passwd* nobody = getpwnam("nobody");
    // An account with id 0 would still have root's rights, so it is refused just like a missing
    // one.
    if (!nobody || nobody->pw_uid == 0) {
        user.whyNot = QStringLiteral("the tests run as root and there is no \"nobody\" account to switch to");
        return user;
    }
    // The ids are copied out because getpwnam returns a pointer to storage that a later lookup may
    // overwrite.
    user.uid = nobody->pw_uid;
    user.gid = nobody->pw_gid;
    return user;
}

// Runs its scope as the plain user. Under root the real and effective ids become the user's, with
// no extra groups, while the saved ids stay root's so that the end of the scope can take them back.
class RunAs {
public:
    // Without root there is nothing to switch: the scope already runs as a plain user, failure()
    // stays empty and the destructor does nothing.
    explicit RunAs(const PlainUser& user)
    {
        if (geteuid() != 0)
            return;
        // The first getgroups call only returns the number of groups, and the second fills the
        // list. A failing count of -1 becomes 0, since resize would take it as a huge size.
        m_groups.resize(std::max(getgroups(0, nullptr), 0));
        if (getgroups(static_cast<int>(m_groups.size()), m_groups.data()) < 0)
            m_groups.clear();
        // Set before the first change, so that restore() also undoes a switch that fails half-way,
        // for example after the groups are gone but before the user id has changed.
        m_switched = true;
        // The user id must change last, because once it is no longer root's the process may not
        // change its groups or group id. The third argument, 0, keeps root as the saved id, and
        // that is what lets restore() come back.
        if (setgroups(0, nullptr) != 0 || setresgid(user.gid, user.gid, 0) != 0 || setresuid(user.uid, user.uid, 0) != 0) {
            // The error text is taken before restore(), whose own system calls could change errno.
            m_failure = QString::fromLocal8Bit(strerror(errno));
            restore();
        }
    }
    ~RunAs() { restore(); }
    // A copy would restore the ids when it is destroyed, while the first object's scope is still
    // meant to run as the plain user.
    RunAs(const RunAs&) = delete;
    RunAs& operator=(const RunAs&) = delete;

    // Why the switch failed; empty when the scope runs as the plain user.
    QString failure() const { return m_failure; }

private:
    // Called by the constructor after a failed switch and by the destructor in every case, so a
    // second call has to do nothing.
    void restore()
    {
        if (!m_switched)
            return;
        // Cleared first, which makes the destructor's call harmless after the constructor has
        // already restored.
        m_switched = false;
        // This is the reverse of the switch: the user id comes back first, through the saved id 0,
        // because setting the group id and the group list needs root's rights. If that fails the
        // process ends, since later tests would otherwise run under the wrong user.
        if (setresuid(0, 0, 0) != 0 || setresgid(0, 0, 0) != 0 || setgroups(m_groups.size(), m_groups.data()) != 0)
            qFatal("cannot become root again after running as a plain user");
    }

    // True from just before the first id changes until restore() begins.
    bool m_switched = false;
    QString m_failure;
    // The extra groups held before the switch, which restore() hands back to setgroups.
    std::vector<gid_t> m_groups;
};

} // namespace

// Qt Test calls each private slot as a test. A slot whose name ends in _data fills the table for
// the slot of the same name, which then runs once per row and reads its values with QFETCH.
class tst_SaveScript : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after each test and each data row, even a failed one. The simulated
    // failure is set outside the test object, so without this reset it could reach the next save.
    void cleanup() { script::setWriteFailureForTesting(script::WriteStep::Write, 0); }

    // The rows fix the rule for the proposal: only the last extension of the file name counts, in
    // any letter case. The text, word-processor, web and Markdown extensions listed here become
    // .rtf, and other names are proposed unchanged.
    void proposedName_data()
    {
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("text file") << QStringLiteral("/home/ann/Scripts/news.txt")
                                   << QStringLiteral("/home/ann/Scripts/news.rtf");
        // Backslash paths are tested as plain strings, so the row gives the same result on a
        // system where the backslash does not separate folders.
        QTest::newRow("Windows path") << QStringLiteral("C:\\Scripts\\news.txt") << QStringLiteral("C:\\Scripts\\news.rtf");
        QTest::newRow("upper-case extension")
            << QStringLiteral("C:\\Scripts\\NEWS.TXT") << QStringLiteral("C:\\Scripts\\NEWS.rtf");
        QTest::newRow("mixed-case extension") << QStringLiteral("/s/Talk.Txt") << QStringLiteral("/s/Talk.rtf");
        // The path contains ".txt" but does not end with it. Replacing the first match would point
        // the save at a different folder.
        QTest::newRow(".txt only in a folder name")
            << QStringLiteral("D:\\a.txt.files\\show.rtf") << QStringLiteral("D:\\a.txt.files\\show.rtf");
        QTest::newRow(".txt in a folder, no extension")
            << QStringLiteral("/home/ann/shows.txt.d/monday") << QStringLiteral("/home/ann/shows.txt.d/monday");
        QTest::newRow(".TXT before another extension") << QStringLiteral("/s/talk.TXT.bak") << QStringLiteral("/s/talk.TXT.bak");
        // Only the end of the name is replaced: a.txt.txt gives a.txt.rtf, not a.rtf.
        QTest::newRow("the last .txt counts") << QStringLiteral("/s/a.txt.txt") << QStringLiteral("/s/a.txt.rtf");
        // Replacing here would give /s/.rtf, a name with nothing before the extension, so the name
        // is left alone.
        QTest::newRow("a name that is only .txt") << QStringLiteral("/s/.txt") << QStringLiteral("/s/.txt");
        QTest::newRow("RTF file") << QStringLiteral("/s/talk.rtf") << QStringLiteral("/s/talk.rtf");
        QTest::newRow("Word document") << QStringLiteral("/s/talk.docx") << QStringLiteral("/s/talk.rtf");
        QTest::newRow("Word document, upper case") << QStringLiteral("/s/TALK.DOCX") << QStringLiteral("/s/TALK.rtf");
        QTest::newRow("OpenDocument text") << QStringLiteral("/s/talk.Odt") << QStringLiteral("/s/talk.rtf");
        QTest::newRow("web page") << QStringLiteral("/s/talk.html") << QStringLiteral("/s/talk.rtf");
        QTest::newRow("short web page name") << QStringLiteral("/s/talk.HTM") << QStringLiteral("/s/talk.rtf");
        QTest::newRow("Markdown") << QStringLiteral("/s/notes.md") << QStringLiteral("/s/notes.rtf");
        QTest::newRow(".docx only in a folder name") << QStringLiteral("/s/old.docx/talk") << QStringLiteral("/s/old.docx/talk");
        // With no script loaded the proposal is empty, not a bare ".rtf".
        QTest::newRow("nothing loaded") << QString() << QString();
    }
    void proposedName()
    {
        QFETCH(QString, loaded);
        QFETCH(QString, proposed);
        QCOMPARE(script::proposedSaveName(loaded), proposed);
    }

    // Saved under the proposed name: the file holds the control's RTF, byte for byte.
    void savesUnderTheProposedName_data()
    {
        // Both columns are relative to the test folder. In the last two rows they are equal, so
        // the save replaces the file that was opened.
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("news.txt") << QStringLiteral("news.txt") << QStringLiteral("news.rtf");
        QTest::newRow("NEWS.TXT") << QStringLiteral("NEWS.TXT") << QStringLiteral("NEWS.rtf");
        QTest::newRow("a.txt.files/show.rtf") << QStringLiteral("a.txt.files/show.rtf") << QStringLiteral("a.txt.files/show.rtf");
        QTest::newRow("talk.TXT.bak") << QStringLiteral("talk.TXT.bak") << QStringLiteral("talk.TXT.bak");
    }
    void savesUnderTheProposedName()
    {
        QFETCH(QString, opened);
        QFETCH(QString, proposed);
        ProgramFixture fx;
        DialogAnswers dialog;
        frmMain::instance().Show();
        // Only the a.txt.files/show.rtf row needs this folder. It has to exist before writeFile
        // puts the script there.
        QVERIFY(QDir(fx.dir.path()).mkpath(QStringLiteral("a.txt.files")));
        // Only a name ending in .rtf gets RTF bytes. The others, talk.TXT.bak included, are opened
        // with plain words, so RTF found in them later can only come from the save.
        const bool rtf = opened.endsWith(QLatin1String(".rtf"));
        const QByteArray original = rtf ? scripttest::sampleRtf : QByteArray("Plain words\r\n");
        openThroughMain(dialog, writeFile(fx.dir, opened, original));

        dialog.acceptProposed();
        frmMain::instance().mnuSave().trigger();
        // Question 0 was the open and question 1 is the save, hence the index below.
        QCOMPARE(dialog.questions.size(), std::size_t(2));
        const auto& asked = dialog.questions[1];
        QCOMPARE(asked.mode, Mode::Save);
        QCOMPARE(asked.filter, saveFilter);
        QVERIFY(dialog.cancelErrors[1]);
        QCOMPARE(asked.fileName, fx.dir.filePath(proposed));
        const QByteArray written = readFile(fx.dir.filePath(proposed));
        // The control's RTF is turned into one byte per character before the comparison, so a
        // change of encoding or line ends while writing would show up.
        QCOMPARE(written, frmPrompt::instance().RichTextBox1().TextRTF().toLatin1());
        QVERIFY(written.startsWith("{\\rtf"));
        QVERIFY(fx.messages.empty());
        // The script's own file is replaced without a question; a plain-text original is never
        // turned into RTF under its own name.
        QVERIFY(fx.questions.empty());
        // When the names are equal the original has just been replaced, so there is nothing left
        // to compare.
        if (proposed != opened)
            QCOMPARE(readFile(fx.dir.filePath(opened)), original);
    }

    void nothingToProposeWithoutAFile_data()
    {
        // Each row is a way to reach a state in which no file belongs to the script.
        QTest::addColumn<QString>("before");
        QTest::newRow("at start-up") << QStringLiteral("start");
        QTest::newRow("after New") << QStringLiteral("new");
        QTest::newRow("after the demonstration") << QStringLiteral("demo");
    }
    void nothingToProposeWithoutAFile()
    {
        QFETCH(QString, before);
        ProgramFixture fx;
        DialogAnswers dialog;
        frmMain& m = frmMain::instance();
        m.Show();
        // An earlier script is opened in every row, so that there is a name which could wrongly
        // survive into the proposal.
        openThroughMain(dialog, writeFile(fx.dir, QStringLiteral("earlier.txt"), "Earlier script"));
        if (before == QLatin1String("start")) {
            // Resetting the program and showing the form again stands for a fresh start after
            // earlier.txt was open.
            ProgramFixture::reset();
            m.Show();
        } else if (before == QLatin1String("new")) {
            m.NewFile();
        } else {
            m.LoadDemonstration();
        }

        const QString path = fx.dir.filePath(QStringLiteral("saved.rtf"));
        dialog.choose(path);
        Module1::SaveScript();
        // The save is the last question asked. A proposal of earlier.rtf here would mean that the
        // old name had been kept.
        QCOMPARE(dialog.questions.back().fileName, QString());
        QCOMPARE(readFile(path), frmPrompt::instance().RichTextBox1().TextRTF().toLatin1());
        QVERIFY(fx.messages.empty());
    }

    // Saving elsewhere keeps the loaded name: the next Save proposes from it again, while the
    // dialog keeps the name just used for the next Open.
    void savingElsewhereKeepsTheProposal()
    {
        ProgramFixture fx;
        DialogAnswers dialog;
        frmMain::instance().Show();
        const QString a = writeFile(fx.dir, QStringLiteral("a.txt"), "First script");
        openThroughMain(dialog, a);
        const QString b = fx.dir.filePath(QStringLiteral("b.rtf"));
        dialog.choose(b);
        frmPrompt::instance().cmdSave_Click();
        QVERIFY(readFile(b).startsWith("{\\rtf"));
        // Two names are held apart: the control keeps the script's own file, a.txt, while the
        // dialog keeps the name last chosen, b.rtf.
        QCOMPARE(frmPrompt::instance().RichTextBox1().FileName(), a);
        QCOMPARE(frmPrompt::instance().CommonDialog1.FileName, b);

        dialog.cancel();
        frmPrompt::instance().cmdSave_Click();
        // The proposal is worked out from a.txt again and gives a.rtf. Working from the dialog's
        // name would have given b.rtf.
        QCOMPARE(dialog.questions.back().fileName, fx.dir.filePath(QStringLiteral("a.rtf")));
        dialog.cancel();
        frmMain::instance().OpenScript();
        // The cancelled save had already put a.rtf into the dialog, and cancelling did not take it
        // out, so Open now starts from a.rtf instead of b.rtf.
        QCOMPARE(dialog.questions.back().fileName, fx.dir.filePath(QStringLiteral("a.rtf")));
        QVERIFY(fx.messages.empty());
    }

    // A name typed without an extension takes the RTF filter's; one typed with its own keeps it.
    void typedNameTakesTheFiltersExtension_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::newRow("no extension") << QStringLiteral("plain") << QStringLiteral("plain.rtf");
        // An extension the filter does not list is kept too: notes.doc does not become
        // notes.doc.rtf.
        QTest::newRow("an extension of its own") << QStringLiteral("notes.doc") << QStringLiteral("notes.doc");
        QTest::newRow("upper-case RTF") << QStringLiteral("TALK.RTF") << QStringLiteral("TALK.RTF");
    }
    void typedNameTakesTheFiltersExtension()
    {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        ProgramFixture fx;
        DialogAnswers dialog;
        frmMain::instance().Show();
        openThroughMain(dialog, writeFile(fx.dir, QStringLiteral("talk.rtf"), scripttest::sampleRtf));
        dialog.choose(fx.dir.filePath(typed));
        Module1::SaveScript();
        QVERIFY(readFile(fx.dir.filePath(saved)).startsWith("{\\rtf"));
        // The dialog itself must hold the completed name: typing "plain" leaves plain.rtf there.
        QCOMPARE(frmPrompt::instance().CommonDialog1.FileName, fx.dir.filePath(saved));
        // The whole folder is compared, so a second file named just "plain" would fail the test.
        // The list relies on each saved name sorting before talk.rtf, with capitals ahead of small
        // letters.
        QCOMPARE(filesIn(fx.dir), (QStringList{saved, QStringLiteral("talk.rtf")}));
        QVERIFY(fx.messages.empty());
        QVERIFY(fx.questions.empty());
    }

    // Save asks before it replaces a file the script does not belong to, and before it replaces
    // its own file once another program has changed it; No leaves the file as it was.
    void replacingAFileIsConfirmed_data()
    {
        // The target column names the situation that the test sets up before saving. An empty
        // question means that the save must go through without asking.
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("question");
        const QString exists = QStringLiteral("existing.rtf already exists. Replace it?");
        const QString changed =
            QStringLiteral("talk.rtf has been changed by another program since this script was opened or saved. Replace it?");
        QTest::newRow("another file, Yes") << QStringLiteral("other") << true << exists;
        QTest::newRow("another file, No") << QStringLiteral("other") << false << exists;
        QTest::newRow("the file it was loaded from") << QStringLiteral("loaded") << true << QString();
        QTest::newRow("the file it was last saved to") << QStringLiteral("saved") << true << QString();
        QTest::newRow("a new name") << QStringLiteral("new") << true << QString();
        QTest::newRow("its file changed on disk, No") << QStringLiteral("changed") << false << changed;
        QTest::newRow("its file changed on disk, Yes") << QStringLiteral("changed") << true << changed;
        QTest::newRow("after New, the file of the script before")
            << QStringLiteral("after new") << false << QStringLiteral("talk.rtf already exists. Replace it?");
        QTest::newRow("after the demonstration, the file of the script before")
            << QStringLiteral("after demo") << false << QStringLiteral("talk.rtf already exists. Replace it?");
    }
    void replacingAFileIsConfirmed()
    {
        QFETCH(QString, target);
        QFETCH(bool, yes);
        QFETCH(QString, question);
        ProgramFixture fx;
        DialogAnswers dialog;
        frmMain& m = frmMain::instance();
        m.Show();
        const QString talk = writeFile(fx.dir, QStringLiteral("talk.rtf"), scripttest::sampleRtf);
        // A run of one letter cannot be mistaken for saved RTF, so the check after a No answer is
        // certain to notice a write.
        const QByteArray other(20000, 'x');
        const QString existing = writeFile(fx.dir, QStringLiteral("existing.rtf"), other);
        openThroughMain(dialog, talk);
        platform::RichTextBox& box = frmPrompt::instance().RichTextBox1();

        // The rows for the loaded file, the changed file, New and the demonstration all save to
        // talk.rtf. Only the other rows pick another path below.
        QString path = talk;
        if (target == QLatin1String("other")) {
            path = existing;
        } else if (target == QLatin1String("saved")) {
            // Saved elsewhere once (a new file, no question), then saved there again.
            path = fx.dir.filePath(QStringLiteral("copy.rtf"));
            dialog.choose(path);
            Module1::SaveScript();
            QVERIFY(fx.questions.empty());
            // The edit goes in at the start of the text and makes the second save differ from the
            // first. Without it the final comparison would pass even if the second save wrote
            // nothing.
            box.setSelStart(0);
            box.setSelText(QStringLiteral("Edited "));
        } else if (target == QLatin1String("new")) {
            path = fx.dir.filePath(QStringLiteral("fresh.rtf"));
        } else if (target == QLatin1String("changed")) {
            // Another program rewrites the file a moment later: time passes so that its change
            // has a later modification time.
            QTest::qWait(20);
            writeFile(fx.dir, QStringLiteral("talk.rtf"), "{\\rtf1 changed elsewhere}");
        } else if (target == QLatin1String("after new")) {
            // New ends the script's tie to talk.rtf, so saving there counts as replacing another
            // file, even though the program had that file open a moment ago.
            m.NewFile();
            box.setSelText(QStringLiteral("A new script"));
        } else if (target == QLatin1String("after demo")) {
            m.LoadDemonstration();
        }
        // Read after the set-up, so in the changed rows this holds the other program's bytes.
        // Those are what a No has to preserve.
        const QByteArray before = readFile(path);
        // An answer is supplied even where no question is expected. The count of recorded
        // questions below tells whether the program asked.
        fx.answers.push_back(yes);
        dialog.choose(path);
        Module1::SaveScript();

        if (question.isEmpty()) {
            QCOMPARE(fx.questions.size(), std::size_t(0));
        } else {
            QCOMPARE(fx.questions.size(), std::size_t(1));
            QCOMPARE(fx.questions[0].text, question);
            QCOMPARE(fx.questions[0].title, QStringLiteral("Confirm Save As"));
        }
        if (yes)
            QCOMPARE(readFile(path), box.TextRTF().toLatin1());
        else
            QCOMPARE(readFile(path), before);
        QVERIFY(fx.messages.empty());
    }

    // Starts the scroll, cancels the save dialog, and checks that the timer still runs and that no
    // message appears.
    void saveDoesNotStopTheScrollAndCancelIsSilent()
    {
        ProgramFixture fx;
        DialogAnswers dialog;
        frmMain::instance().Show();
        frmPrompt& p = frmPrompt::instance();
        // Forty copies of a 32-character sentence make 1280 characters of text to scroll through.
        p.RichTextBox1().setPlainText(QStringLiteral("A script long enough to scroll. ").repeated(40));
        frmMain::instance().ShowPrompt();
        p.Slider().setValue(10);
        p.cmdScroll_Click();
        QVERIFY(p.Timer().Enabled());

        dialog.cancel();
        // A real mouse click is used, so the button's connection to the save is tested as well as
        // the save itself.
        QTest::mouseClick(&p.cmdSave(), Qt::LeftButton);
        // Nothing was opened in this test, so the save is question 0.
        QCOMPARE(dialog.questions.size(), std::size_t(1));
        QCOMPARE(dialog.questions[0].mode, Mode::Save);
        QVERIFY(p.Timer().Enabled());
        QCOMPARE(p.cmdScroll().text(), QStringLiteral("Stop Scroll"));
        QVERIFY(fx.messages.empty());
        QCOMPARE(filesIn(fx.dir), QStringList());
    }

    // A save that fails leaves the file it would have replaced exactly as it was.
    void failedSaveKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("disk full part-way") << QStringLiteral("full");
        QTest::newRow("a folder at the name") << QStringLiteral("folder");
    }
    void failedSaveKeepsTheOldFile()
    {
        QFETCH(QString, failure);
        ProgramFixture fx;
        DialogAnswers dialog;
        frmMain::instance().Show();
        const QByteArray old = "{\\rtf1\\ansi the script that was there\\par }\r\n";
        const QString target = writeFile(fx.dir, QStringLiteral("talk.rtf"), old);
        openThroughMain(dialog, writeFile(fx.dir, QStringLiteral("other.rtf"), scripttest::sampleRtf));

        QString path = target;
        if (failure == QLatin1String("full")) {
            // Set only after the scripts have been opened, so that the simulated error can only
            // meet the save under test.
            script::setWriteFailureForTesting(script::WriteStep::Flush, ENOSPC);
        } else {
            path = fx.dir.filePath(QStringLiteral("folder.rtf"));
            QVERIFY(QDir(fx.dir.path()).mkdir(QStringLiteral("folder.rtf")));
        }
        // Replacing talk.rtf, which the script does not belong to, is confirmed.
        fx.answers.push_back(true);
        dialog.choose(path);
        QTest::mouseClick(&frmPrompt::instance().cmdSave(), Qt::LeftButton);

        QCOMPARE(fx.messages.size(), std::size_t(1));
        QCOMPARE(fx.messages[0].title, QStringLiteral("Error"));
        QCOMPARE(fx.messages[0].icon, platform::MessageIcon::Stop);
        // The simulated error has a known text, so the whole message is compared. For the folder
        // only the beginning is fixed, and the reason after the colon may vary.
        if (failure == QLatin1String("full"))
            QCOMPARE(fx.messages[0].text,
                     QStringLiteral("Cannot save %1: No space left on device.").arg(QDir::toNativeSeparators(path)));
        else
            QVERIFY2(fx.messages[0].text.startsWith(QStringLiteral("Cannot save %1: ").arg(QDir::toNativeSeparators(path))),
                     qPrintable(fx.messages[0].text));
        QCOMPARE(readFile(target), old);
        QVERIFY(QFileInfo(fx.dir.filePath(QStringLiteral("folder.rtf"))).isDir() || failure == QLatin1String("full"));
        // Temporary files left by the failed save would appear as extra names. The folder row
        // gives the same list because filesIn leaves folders out.
        QCOMPARE(filesIn(fx.dir), (QStringList{QStringLiteral("other.rtf"), QStringLiteral("talk.rtf")}));
    }

    // A folder the operator may not create files in, holding a script the operator may change (a
    // shared or managed folder): saving over the script works, by writing it in place. Everywhere
    // else a save still goes through a temporary file, so a failure there keeps the old file.
    void savingInAFolderThatTakesNoNewFiles_data()
    {
        // The first three rows vary the file while the folder is locked. The last keeps the folder
        // open, so the failure must come from the temporary file and leave the old script whole.
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("folderLocked");
        QTest::addColumn<bool>("diskFull");
        QTest::addColumn<bool>("saved");
        QTest::newRow("writable file, locked folder") << QStringLiteral("writable") << true << false << true;
        QTest::newRow("read-only file, locked folder") << QStringLiteral("read-only") << true << false << false;
        QTest::newRow("new file, locked folder") << QStringLiteral("absent") << true << false << false;
        QTest::newRow("disk full, open folder") << QStringLiteral("writable") << false << true << false;
    }
    void savingInAFolderThatTakesNoNewFiles()
    {
        QFETCH(QString, target);
        QFETCH(bool, folderLocked);
        QFETCH(bool, diskFull);
        QFETCH(bool, saved);
        const PlainUser user = plainUser();
        if (!user.whyNot.isEmpty())
            QSKIP(qPrintable(user.whyNot));
        ProgramFixture fx;
        DialogAnswers dialog;
        frmMain::instance().Show();
        // The open script is other.rtf, so saving to shared/talk.rtf replaces a file it does not
        // belong to and needs the Yes given below.
        openThroughMain(dialog, writeFile(fx.dir, QStringLiteral("other.rtf"), scripttest::sampleRtf));

        // The folder and the script belong to the user; the folder's own rights are what is tested.
        const QString folder = fx.dir.filePath(QStringLiteral("shared"));
        QVERIFY(QDir(fx.dir.path()).mkdir(QStringLiteral("shared")));
        const QString path = folder + QStringLiteral("/talk.rtf");
        const QByteArray old = "{\\rtf1\\ansi the script that was there\\par }\r\n";
        if (target != QLatin1String("absent")) {
            QVERIFY(writeFile(fx.dir, QStringLiteral("shared/talk.rtf"), old) == path);
            QCOMPARE(chown(QFile::encodeName(path).constData(), user.uid, user.gid), 0);
            // 0644 lets the owner write the file, while 0444 lets nobody but root write it. That
            // difference decides whether writing in place can work.
            QCOMPARE(chmod(QFile::encodeName(path).constData(), target == QLatin1String("writable") ? 0644 : 0444), 0);
        }
        QCOMPARE(chown(QFile::encodeName(folder).constData(), user.uid, user.gid), 0);
        // QTemporaryDir creates its folder for the owner alone. The plain user needs the right to
        // pass through it to reach the shared folder inside.
        QCOMPARE(chmod(QFile::encodeName(fx.dir.path()).constData(), 0755), 0);
        // 0555 allows listing and entering the folder but not creating or renaming files in it. It
        // is set after talk.rtf is written, since a plain user could not create that file
        // afterwards.
        QCOMPARE(chmod(QFile::encodeName(folder).constData(), folderLocked ? 0555 : 0755), 0);
        // Gives the write permission back on every way out, failed checks and skips included. The
        // guard is declared after the fixture, so it runs before the fixture is destroyed and its
        // folder can be emptied.
        const auto unlock = qScopeGuard([&] { chmod(QFile::encodeName(folder).constData(), 0755); });
        if (diskFull)
            script::setWriteFailureForTesting(script::WriteStep::Flush, ENOSPC);

        fx.answers.push_back(true); // yes, replace the script there
        dialog.choose(path);
        {
            // Only the click runs as the plain user. The block ends before the checks, so the
            // files are examined with the original rights again.
            const RunAs asUser(user);
            if (!asUser.failure().isEmpty())
                QSKIP(qPrintable(QStringLiteral("cannot run as a user who is not root: ") + asUser.failure()));
            QTest::mouseClick(&frmPrompt::instance().cmdSave(), Qt::LeftButton);
        }

        // Hidden entries are listed too, so a temporary file left in the shared folder would be
        // found.
        const QStringList leftInFolder = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        if (saved) {
            // The condition picks the text before QVERIFY2 checks anything, so an empty list must
            // not be indexed here.
            QVERIFY2(fx.messages.empty(), fx.messages.empty() ? "" : qPrintable(fx.messages[0].text));
            QCOMPARE(readFile(path), frmPrompt::instance().RichTextBox1().TextRTF().toLatin1());
            QCOMPARE(leftInFolder, QStringList{QStringLiteral("talk.rtf")});
            return;
        }
        QCOMPARE(fx.messages.size(), std::size_t(1));
        QCOMPARE(fx.messages[0].title, QStringLiteral("Error"));
        QVERIFY2(fx.messages[0].text.startsWith(QStringLiteral("Cannot save %1: ").arg(QDir::toNativeSeparators(path))),
                 qPrintable(fx.messages[0].text));
        if (target == QLatin1String("absent")) {
            // A failed save under a new name must not leave even an empty file behind.
            QCOMPARE(leftInFolder, QStringList());
        } else {
            QCOMPARE(readFile(path), old);
            QCOMPARE(leftInFolder, QStringList{QStringLiteral("talk.rtf")});
        }
    }

    // What is saved opens again as the same script.
    void savedScriptOpensAgainTheSame_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("RTF") << QStringLiteral("talk.rtf") << scripttest::sampleRtf;
        // The text has two bytes outside ASCII, so the row also checks that such characters
        // survive being written as RTF and read again.
        QTest::newRow("plain text") << QStringLiteral("notes.txt") << QByteArray("Caf\xE9 \x80 5\r\nSecond line\r\n");
    }
    void savedScriptOpensAgainTheSame()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        ProgramFixture fx;
        DialogAnswers dialog;
        frmMain::instance().Show();
        openThroughMain(dialog, writeFile(fx.dir, name, bytes));
        platform::RichTextBox& box = frmPrompt::instance().RichTextBox1();
        // Text and RTF are noted before the save. Both are compared later, since equal text alone
        // would not show lost formatting.
        const QString text = box.Text();
        const QString rtf = box.TextRTF();

        const QString copy = fx.dir.filePath(QStringLiteral("copy.rtf"));
        dialog.choose(copy);
        Module1::SaveScript();
        // Replaces the control's content so that the matches below can only come from the reopened
        // file.
        box.setPlainText(QStringLiteral("something else"));
        openThroughMain(dialog, copy);
        QCOMPARE(box.FileName(), copy);
        QCOMPARE(box.Text(), text);
        QCOMPARE(box.TextRTF(), rtf);
        // Only the RTF sample has formatting to look for. The four selected characters must still
        // be "bold", and their weight and font must be known values, not empty ones.
        if (name.endsWith(QLatin1String(".rtf"))) {
            scripttest::selectInParagraph(box, 1, 8, 4);
            QCOMPARE(box.SelText(), QStringLiteral("bold"));
            QCOMPARE(box.SelBold(), std::optional<bool>(true));
            QCOMPARE(box.SelFontName(), std::optional<QString>(QStringLiteral("Arial")));
        }
        QVERIFY(fx.messages.empty());
    }
};

// The tests show forms and click buttons, so they need the full application object that this macro
// creates.
QTEST_MAIN(tst_SaveScript)
#include "tst_savescript.moc"
