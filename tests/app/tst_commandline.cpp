/*
 * Tests the command line at two levels: commandline::parse and commandline::start called in this
 * process, and the real program run as a child with a controlled environment. Data functions
 * supply rows of input and expected results for the test that follows them. The tests that open
 * files first drive the Open button with a chosen dialog answer, record the outcome, reset the
 * program's state and then start with the same file, so that Open File itself is the standard.
 * Their windows are shared instances, so a ProgramFixture lives through each such test and the
 * reset between the halves is essential.
 */
#include "../script/ScriptTestSupport.h"
#include "app/CommandLine.h"

#include <QDir>
#include <QMessageBox>
#include <QProcess>
#include <QTextStream>
#include <QTimer>

using scripttest::DialogAnswers;
using scripttest::ScriptSnapshot;
using testsupport::ProgramFixture;

namespace {

// What the operator sees of a message box.
struct Shown {
    // The watcher fills these fields by position, so their order must match its push_back.
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Answers every real message box that comes up with the Enter key, noting what it showed.
class MessageBoxWatcher {
public:
    // A modal box holds its caller in an event loop of its own, where this timer keeps firing. The
    // watcher must therefore exist before the action that shows the box. It goes on polling after
    // a box has closed, so one watcher serves several in turn and `shown` holds them in the order
    // they came.
    MessageBoxWatcher()
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Noted before the key is sent, because Return closes the box and its caller may then
            // destroy it.
            shown.push_back({box->windowTitle(), box->text(), box->icon()});
            QTest::keyClick(box, Qt::Key_Return);
        });
        m_poll.start(10);
    }
    std::vector<Shown> shown;

private:
    // Declared after `shown` and so destroyed before it: no tick can reach a list that is already
    // gone.
    QTimer m_poll;
};

// Whether the main window offers what needs a script. The fields are filled by position in take()
// and in the expected value of unopenableFileShowsTheOpenFileError, so a change of order has to be
// made in all three places.
struct MainWindowState {
    bool showPrompt, showPromptItem, clearPromptItem, saveFile;
    bool operator==(const MainWindowState&) const = default;
    static MainWindowState take()
    {
        frmMain& m = frmMain::instance();
        return {m.cmdPrompt().isEnabled(), m.mnuShowPrompt().isEnabled(), m.mnuClearPrompt().isEnabled(),
                m.cmdSave().isEnabled()};
    }
};

// One run of the real program, which must end by itself: a program that had started would wait
// for its operator.
struct ProgramRun {
    // Stays -1 when the program is killed for not ending; the rows expect 0, 1 or 2, so such a run
    // fails its test.
    int exitCode = -1;
    QString out;
    QString err;
};
// Runs the program to its end and collects both output streams. Each setting in `environment` has
// the form NAME=value and is added to the system's environment once the display variables have
// been taken out.
ProgramRun runProgram(const QStringList& arguments, const QStringList& environment)
{
    QProcess lectavo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without this the desktop on which the tests run would decide the result: the rows with no
    // display count on there being none, and the others name the one they want.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    for (const QString& setting : environment)
        env.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    // Without a runtime folder Qt warns on standard error, which must hold only the program's words.
    QTemporaryDir runtime;
    // Qt also warns about a runtime folder that is open to others, so it is limited to its owner.
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    lectavo.setProcessEnvironment(env);
    lectavo.start(QStringLiteral(LECTAVO_PROGRAM), arguments);
    ProgramRun run;
    // The bound is 30 seconds. After the kill a second wait lets the child really end, since a
    // QProcess should not be destroyed while its process runs.
    if (!lectavo.waitForFinished(30000)) {
        lectavo.kill();
        lectavo.waitForFinished();
        run.err = QStringLiteral("the program did not end by itself");
        return run;
    }
    // A crash (the toolkit's abort) counts as no exit code at all.
    run.exitCode = lectavo.exitStatus() == QProcess::NormalExit ? lectavo.exitCode() : -1;
    run.out = QString::fromLocal8Bit(lectavo.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(lectavo.readAllStandardError());
    return run;
}

// For tests that need only the request: what parse prints lands in local strings and is dropped.
// As in parsing(), the first argument is the program's name.
commandline::Request parseQuietly(const QStringList& arguments)
{
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    return commandline::parse(arguments, outStream, errStream);
}

} // namespace

// Qt Test calls initTestCase once before the tests, then runs each test slot once for every row of
// the slot with the same name and the ending _data.
class tst_CommandLine : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The names the program's application object gives itself, for the in-process rows.
        QCoreApplication::setApplicationName(QStringLiteral("Lectavo"));
        // Since the test sets the version itself, the in-process rows prove only the form of the
        // answer. The rows of program() check the name and version the program gives itself.
        QCoreApplication::setApplicationVersion(QStringLiteral(LECTAVO_EXPECTED_VERSION));
    }

    void parsing_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode"); // -1: the program starts
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("outStart");
        QTest::addColumn<QString>("errStart");
        QTest::addColumn<bool>("helpAll");
        const QString usage = QStringLiteral("Usage: ");
        const QString version = QStringLiteral("Lectavo " LECTAVO_EXPECTED_VERSION "\n");
        QTest::newRow("nothing") << QStringList{} << -1 << QString() << QString() << QString() << false;
        QTest::newRow("a file") << QStringList{QStringLiteral("talk.rtf")} << -1 << QStringLiteral("talk.rtf") << QString()
                                << QString() << false;
        QTest::newRow("a file named like an option, after --")
            << QStringList{QStringLiteral("--"), QStringLiteral("--talk.rtf")} << -1 << QStringLiteral("--talk.rtf") << QString()
            << QString() << false;
        // An empty argument counts as no file: the program starts and the request names no script.
        QTest::newRow("an empty name") << QStringList{QString()} << -1 << QString() << QString() << QString() << false;
        QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << 0 << QString() << version << QString() << false;
        QTest::newRow("-v") << QStringList{QStringLiteral("-v")} << 0 << QString() << version << QString() << false;
        QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << 0 << QString() << usage << QString() << false;
        QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << 0 << QString() << usage << QString() << false;
        // --help-all asks for the toolkit's options, which only its application object can list.
        QTest::newRow("--help-all") << QStringList{QStringLiteral("--help-all")} << 0 << QString() << QString() << QString()
                                    << true;
        // Plain --help wins: parse prints the usage itself, and helpAll stays false because
        // nothing is left for the application object to list.
        QTest::newRow("--help beside --help-all") << QStringList{QStringLiteral("--help-all"), QStringLiteral("--help")} << 0
                                                  << QString() << usage << QString() << false;
        // Help is answered instead of opening, so the file must not appear in the request either.
        QTest::newRow("--help beside a file")
            << QStringList{QStringLiteral("talk.rtf"), QStringLiteral("--help")} << 0 << QString() << usage << QString() << false;
        // The expected prefix is the name of this test's executable, although parsing() passes
        // "lectavo" as the first argument; the rows that run the real program expect "lectavo:".
        // Renaming the test executable would call for new texts here.
        QTest::newRow("unknown long option") << QStringList{QStringLiteral("--frobnicate")} << 2 << QString() << QString()
                                             << QStringLiteral("tst_commandline: Unknown option 'frobnicate'.\nUsage: ") << false;
        QTest::newRow("unknown short option")
            << QStringList{QStringLiteral("-q"), QStringLiteral("talk.rtf")} << 2 << QString() << QString()
            << QStringLiteral("tst_commandline: Unknown option 'q'.\nUsage: ") << false;
        QTest::newRow("two files") << QStringList{QStringLiteral("a.rtf"), QStringLiteral("b.rtf")} << 2 << QString() << QString()
                                   << QStringLiteral("tst_commandline: Only one script can be opened at a time.\nUsage: ")
                                   << false;
    }
    void parsing()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, file);
        QFETCH(QString, outStart);
        QFETCH(QString, errStart);
        QFETCH(bool, helpAll);
        QString out, err;
        QTextStream outStream(&out), errStream(&err);
        const commandline::Request request =
            commandline::parse(QStringList{QStringLiteral("lectavo")} + arguments, outStream, errStream);
        // A request without an exit code means that the program is to start, which the rows write
        // as -1.
        QCOMPARE(request.exitCode.value_or(-1), exitCode);
        QCOMPARE(request.scriptFile, file);
        QCOMPARE(request.helpAll, helpAll);
        // Every text starts with the empty one, so startsWith alone would let unwanted output pass
        // in a row that expects none. Comparing the two isEmpty results demands silence there.
        QVERIFY2(out.startsWith(outStart) && out.isEmpty() == outStart.isEmpty(), qPrintable(out));
        QVERIFY2(err.startsWith(errStart) && err.isEmpty() == errStart.isEmpty(), qPrintable(err));
        if (!outStart.isEmpty() && outStart.startsWith(QStringLiteral("Usage")))
            QVERIFY(out.contains(QStringLiteral("--version")) && out.contains(QStringLiteral("FILE")));
    }

    // The real program: what it prints, how it ends, and that it ends by itself without a window.
    void program_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("environment"); // beside a runtime folder; no display unless named
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("errStart");
        const QStringList offscreen{QStringLiteral("QT_QPA_PLATFORM=offscreen")};
        // Without a display, as in a terminal over SSH, the answers are the same.
        for (const bool display : {true, false}) {
            const QByteArray where = display ? " (offscreen)" : " (no display)";
            const QStringList environment = display ? offscreen : QStringList{};
            QTest::newRow("--version" + where) << QStringList{QStringLiteral("--version")} << environment << 0
                                               << QStringLiteral("Lectavo " LECTAVO_EXPECTED_VERSION "\n") << QString();
            QTest::newRow("--help" + where) << QStringList{QStringLiteral("--help")} << environment << 0
                                            << QStringLiteral("Usage: ") << QString();
            QTest::newRow("unknown option" + where)
                << QStringList{QStringLiteral("--frobnicate"), QStringLiteral("talk.rtf")} << environment << 2 << QString()
                << QStringLiteral("lectavo: Unknown option 'frobnicate'.\nUsage: ");
        }
        // A start that needs windows and finds no display to open says so in one line and ends
        // with 1, instead of the toolkit's abort.
        const QString cannotOpen = QStringLiteral("lectavo: cannot open the display");
        // The whole line is compared and nothing creates talk.rtf for this run, so the row also
        // demands that the program complains of the display and not of the file.
        QTest::newRow("a file, no display") << QStringList{QStringLiteral("talk.rtf")} << QStringList{} << 1 << QString()
                                            << cannotOpen + QStringLiteral(" (neither DISPLAY nor WAYLAND_DISPLAY is set)\n");
        QTest::newRow("nothing, no display") << QStringList{} << QStringList{} << 1 << QString()
                                             << cannotOpen + QStringLiteral(" (neither DISPLAY nor WAYLAND_DISPLAY is set)\n");
        // Counts on no X server answering as display 4095. The message must then name the display
        // that was tried, not the unset variables.
        QTest::newRow("a file, a display that does not answer")
            << QStringList{QStringLiteral("talk.rtf")} << QStringList{QStringLiteral("DISPLAY=:4095")} << 1 << QString()
            << cannotOpen + QStringLiteral(" :4095\n");
        // Naming the xcb platform does not supply a display, so the answer is the same as with
        // nothing set.
        QTest::newRow("X11 asked for, no display")
            << QStringList{QStringLiteral("talk.rtf")} << QStringList{QStringLiteral("QT_QPA_PLATFORM=xcb")} << 1 << QString()
            << cannotOpen + QStringLiteral(" (neither DISPLAY nor WAYLAND_DISPLAY is set)\n");
    }
    void program()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, environment);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, errStart);
        const ProgramRun run = runProgram(arguments, environment);
        QCOMPARE(run.exitCode, exitCode);
        // The ending tells how a row is compared: a text that closes with a newline is the
        // complete output, while one that does not, such as "Usage: ", is only its beginning.
        if (out.endsWith(QLatin1Char('\n')))
            QCOMPARE(run.out, out);
        else
            QVERIFY2(run.out.startsWith(out), qPrintable(run.out));
        // The same convention holds for standard error, and here an empty expectation demands an
        // empty stream.
        if (errStart.endsWith(QLatin1Char('\n')))
            QCOMPARE(run.err, errStart);
        else
            QVERIFY2(run.err.startsWith(errStart) && run.err.isEmpty() == errStart.isEmpty(), qPrintable(run.err));
    }

    // --help-all lists the options the toolkit takes before the program's own, with a display or
    // without one; --help keeps to the program's.
    void helpAllListsTheToolkitOptions_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<bool>("toolkitListed");
        const QStringList offscreen{QStringLiteral("QT_QPA_PLATFORM=offscreen")};
        QTest::newRow("--help-all, offscreen") << QStringLiteral("--help-all") << offscreen << true;
        QTest::newRow("--help-all, no display") << QStringLiteral("--help-all") << QStringList{} << true;
        // Even here the exit code must be 0 and standard error empty, so the listing may not
        // depend on reaching the display.
        QTest::newRow("--help-all, a display that does not answer")
            << QStringLiteral("--help-all") << QStringList{QStringLiteral("DISPLAY=:4095")} << true;
        QTest::newRow("--help, offscreen") << QStringLiteral("--help") << offscreen << false;
    }
    void helpAllListsTheToolkitOptions()
    {
        QFETCH(QString, option);
        QFETCH(QStringList, environment);
        QFETCH(bool, toolkitListed);
        const ProgramRun run = runProgram({option}, environment);
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
        QVERIFY2(run.out.startsWith(QStringLiteral("Usage: ")) && run.out.contains(QStringLiteral("[FILE]")),
                 qPrintable(run.out));
        // The program's own options stay listed.
        QVERIFY2(run.out.contains(QStringLiteral("--version")), qPrintable(run.out));
        // The comparison with toolkitListed works both ways: each of the three options must be
        // present for --help-all, and each must be absent for plain --help.
        for (const char* toolkitOption : {"--platform <platformName[:options]>", "--qwindowgeometry <geometry>", "--reverse"})
            QVERIFY2(run.out.contains(QLatin1String(toolkitOption)) == toolkitListed, qPrintable(run.out));
    }

    // `lectavo FILE` leaves the script, the dialog and the main window as Open File choosing FILE does.
    void fileOpensAsOpenFileDoes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("relative");
        // Whether opening adds a line with the end word __END__ to the script. It does so when the
        // file lacks the word.
        QTest::addColumn<bool>("markerAppended");
        QTest::newRow("RTF") << scripttest::sampleRtf << QStringLiteral("talk.rtf") << false << true;
        // The word stands in the middle of the text, which is enough: no second one is put at the
        // end.
        QTest::newRow("RTF holding the end word")
            << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs40 Intro\\par Closing __END__ words\\par }")
            << QStringLiteral("ends.rtf") << false << false;
        // The byte 0xE9 is an e with an acute accent in Latin-1 and is not valid UTF-8 before a
        // space. With the CR LF line ends it makes a file whose reading takes decisions, and both
        // ways of opening must take the same ones.
        QTest::newRow("plain text") << QByteArray("Caf\xE9 notes\r\nSecond line\r\n") << QStringLiteral("notes.txt") << false
                                    << true;
        QTest::newRow("plain text, relative name") << QByteArray("Short note\n") << QStringLiteral("note.txt") << true << true;
    }
    void fileOpensAsOpenFileDoes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        QFETCH(bool, relative);
        QFETCH(bool, markerAppended);
        ProgramFixture fx;
        const QString path = scripttest::writeFile(fx.dir, name, bytes);

        // Lives to the end of the test, because the last step queues a cancel and looks at the
        // question the dialog was asked.
        DialogAnswers dialog;
        frmMain::instance().Show();
        dialog.choose(path);
        QTest::mouseClick(&frmMain::instance().cmdOpen(), Qt::LeftButton);
        const ScriptSnapshot byOpenFile = ScriptSnapshot::take();
        const MainWindowState mainByOpenFile = MainWindowState::take();
        // Proves that Open File really loaded the script. Without it two failed openings would
        // leave equal states and the comparison below would pass.
        QVERIFY(mainByOpenFile.showPrompt);
        QCOMPARE(byOpenFile.text.endsWith(QStringLiteral("\n__END__")), markerAppended);
        QVERIFY(byOpenFile.text.contains(QStringLiteral("__END__")));
        // Unloads the windows and clears the shared state, so that what is found afterwards can
        // come only from the command line. The snapshots have to be taken before this.
        ProgramFixture::reset();

        const QString oldCurrent = QDir::currentPath();
        if (relative)
            QDir::setCurrent(fx.dir.path());
        // In the relative row the request carries just "note.txt", which leads to the file only
        // while the fixture's folder is the current one.
        const commandline::Request request = parseQuietly({QStringLiteral("lectavo"), relative ? name : path});
        commandline::start(request);
        QVERIFY(frmMain::instance().form().isVisible());
        // Waits, handling events, for the controls to match, so the file may be opened after start
        // has returned. The old folder comes back only after this wait, or a relative name could
        // be looked up in the wrong place.
        QTRY_COMPARE(MainWindowState::take(), mainByOpenFile);
        QDir::setCurrent(oldCurrent);
        QCOMPARE(ScriptSnapshot::take(), byOpenFile);
        // Holds for the relative row too: started with "note.txt", the dialog must end up with the
        // same path that Open File was given.
        QCOMPARE(frmPrompt::instance().CommonDialog1.FileName, path);
        QVERIFY(fx.messages.empty());
        QVERIFY(!frmPrompt::instance().form().isVisible());

        // The next Open starts from the file, as after a dialog that chose it.
        dialog.cancel();
        // The dialog is cancelled, so this opening only adds a question to the list; the last one
        // shows which file name the dialog was offered.
        frmMain::instance().OpenScript();
        QCOMPARE(dialog.questions.back().fileName, path);
    }

    // A file that cannot be opened brings up the very box Open File shows for it, and nothing is
    // enabled.
    void unopenableFileShowsTheOpenFileError_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing file") << QStringLiteral("missing");
        QTest::newRow("a folder") << QStringLiteral("folder");
    }
    void unopenableFileShowsTheOpenFileError()
    {
        QFETCH(QString, kind);
        ProgramFixture fx;
        // Replaces the recorder that the fixture has just installed, so this must come after the
        // fixture's construction. The box then blocks its caller until the watcher closes it.
        platform::setMessageBoxForTesting({}); // the real, modal message box
        QString path = fx.dir.filePath(QStringLiteral("absent.rtf"));
        if (kind == QLatin1String("folder")) {
            // The folder bears a script's ending, so it exists under a plausible name and yet
            // cannot be read as a file.
            path = fx.dir.filePath(QStringLiteral("folder.rtf"));
            QVERIFY(QDir(fx.dir.path()).mkdir(QStringLiteral("folder.rtf")));
        }

        MessageBoxWatcher boxes;
        {
            // The block limits the chosen answer to the Open File half; the start from the command
            // line is given none.
            DialogAnswers dialog;
            frmMain::instance().Show();
            dialog.choose(path);
            // Returns only after the watcher has closed the box that the click brings up, so the
            // count can be checked at once.
            QTest::mouseClick(&frmMain::instance().cmdOpen(), Qt::LeftButton);
        }
        QCOMPARE(boxes.shown.size(), std::size_t(1));
        const Shown byOpenFile = boxes.shown[0];
        // Fixed values here keep the later comparison from passing on two boxes that are wrong in
        // the same way.
        QCOMPARE(byOpenFile.title, QStringLiteral("Error"));
        QCOMPARE(byOpenFile.icon, QMessageBox::Critical);
        QVERIFY2(byOpenFile.text.contains(path), qPrintable(byOpenFile.text));
        ProgramFixture::reset();
        // Taken after the reset, so it shows the script of a program that has opened nothing, and
        // the failed start must leave exactly that.
        const ScriptSnapshot before = ScriptSnapshot::take();

        commandline::start(parseQuietly({QStringLiteral("lectavo"), path}));
        // The box may come up after start has returned, hence the wait. The count includes the box
        // of the first half, so 2 means exactly one more.
        QTRY_COMPARE(boxes.shown.size(), std::size_t(2));
        QCOMPARE(boxes.shown[1].title, byOpenFile.title);
        QCOMPARE(boxes.shown[1].text, byOpenFile.text);
        QCOMPARE(boxes.shown[1].icon, byOpenFile.icon);
        // The outer parentheses keep the commas inside the braces from being read as separators of
        // the macro's arguments.
        QCOMPARE(MainWindowState::take(), (MainWindowState{false, false, false, false}));
        QVERIFY(frmMain::instance().form().isVisible());
        QVERIFY(ScriptSnapshot::take() == before);
    }
};

// Supplies main with the application object that the windows need and runs the test slots. The
// .moc file has to be included after the class, because a Q_OBJECT class defined in a .cpp file
// gets its generated code that way.
QTEST_MAIN(tst_CommandLine)
#include "tst_commandline.moc"
