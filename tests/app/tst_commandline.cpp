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
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Answers every real message box that comes up with the Enter key, noting what it showed.
class MessageBoxWatcher {
public:
    MessageBoxWatcher()
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            shown.push_back({box->windowTitle(), box->text(), box->icon()});
            QTest::keyClick(box, Qt::Key_Return);
        });
        m_poll.start(10);
    }
    std::vector<Shown> shown;

private:
    QTimer m_poll;
};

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

commandline::Request parseQuietly(const QStringList& arguments)
{
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    return commandline::parse(arguments, outStream, errStream);
}

} // namespace

class tst_CommandLine : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The names the program's application object gives itself, for the in-process rows.
        QCoreApplication::setApplicationName(QStringLiteral("Lectavo"));
        QCoreApplication::setApplicationVersion(QStringLiteral(LECTAVO_EXPECTED_VERSION));
    }

    void parsing_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode"); // -1: the program starts
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("outStart");
        QTest::addColumn<QString>("errStart");
        const QString usage = QStringLiteral("Usage: ");
        const QString version = QStringLiteral("Lectavo " LECTAVO_EXPECTED_VERSION "\n");
        QTest::newRow("nothing") << QStringList{} << -1 << QString() << QString() << QString();
        QTest::newRow("a file") << QStringList{QStringLiteral("talk.rtf")} << -1 << QStringLiteral("talk.rtf") << QString()
                                << QString();
        QTest::newRow("a file named like an option, after --") << QStringList{QStringLiteral("--"), QStringLiteral("--talk.rtf")}
                                                               << -1 << QStringLiteral("--talk.rtf") << QString() << QString();
        QTest::newRow("an empty name") << QStringList{QString()} << -1 << QString() << QString() << QString();
        QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << 0 << QString() << version << QString();
        QTest::newRow("-v") << QStringList{QStringLiteral("-v")} << 0 << QString() << version << QString();
        QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << 0 << QString() << usage << QString();
        QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << 0 << QString() << usage << QString();
        QTest::newRow("--help-all") << QStringList{QStringLiteral("--help-all")} << 0 << QString() << usage << QString();
        QTest::newRow("--help beside a file")
            << QStringList{QStringLiteral("talk.rtf"), QStringLiteral("--help")} << 0 << QString() << usage << QString();
        QTest::newRow("unknown long option") << QStringList{QStringLiteral("--frobnicate")} << 2 << QString() << QString()
                                             << QStringLiteral("tst_commandline: Unknown option 'frobnicate'.\nUsage: ");
        QTest::newRow("unknown short option") << QStringList{QStringLiteral("-q"), QStringLiteral("talk.rtf")} << 2 << QString()
                                              << QString() << QStringLiteral("tst_commandline: Unknown option 'q'.\nUsage: ");
        QTest::newRow("two files") << QStringList{QStringLiteral("a.rtf"), QStringLiteral("b.rtf")} << 2 << QString() << QString()
                                   << QStringLiteral("tst_commandline: Only one script can be opened at a time.\nUsage: ");
    }
    void parsing()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, file);
        QFETCH(QString, outStart);
        QFETCH(QString, errStart);
        QString out, err;
        QTextStream outStream(&out), errStream(&err);
        const commandline::Request request =
            commandline::parse(QStringList{QStringLiteral("lectavo")} + arguments, outStream, errStream);
        QCOMPARE(request.exitCode.value_or(-1), exitCode);
        QCOMPARE(request.scriptFile, file);
        QVERIFY2(out.startsWith(outStart) && out.isEmpty() == outStart.isEmpty(), qPrintable(out));
        QVERIFY2(err.startsWith(errStart) && err.isEmpty() == errStart.isEmpty(), qPrintable(err));
        if (!outStart.isEmpty() && outStart.startsWith(QStringLiteral("Usage")))
            QVERIFY(out.contains(QStringLiteral("--version")) && out.contains(QStringLiteral("FILE")));
    }

    // The real program: what it prints, how it ends, and that it ends by itself without a window.
    void program_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("errStart");
        QTest::addColumn<bool>("display");
        // Without a display, as in a terminal over SSH, the answers are the same.
        for (const bool display : {true, false}) {
            const QByteArray where = display ? " (offscreen)" : " (no display)";
            QTest::newRow("--version" + where)
                << QStringList{QStringLiteral("--version")} << 0 << QStringLiteral("Lectavo " LECTAVO_EXPECTED_VERSION "\n")
                << QString() << display;
            QTest::newRow("--help" + where) << QStringList{QStringLiteral("--help")} << 0 << QStringLiteral("Usage: ")
                                            << QString() << display;
            QTest::newRow("unknown option" + where)
                << QStringList{QStringLiteral("--frobnicate"), QStringLiteral("talk.rtf")} << 2 << QString()
                << QStringLiteral("lectavo: Unknown option 'frobnicate'.\nUsage: ") << display;
        }
    }
    void program()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, errStart);
        QFETCH(bool, display);
        QProcess lectavo;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        if (display)
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Without a runtime folder Qt warns on standard error, which must hold only the program's words.
        QTemporaryDir runtime;
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        lectavo.setProcessEnvironment(env);
        lectavo.start(QStringLiteral(LECTAVO_PROGRAM), arguments);
        // A program that had started would wait for its operator; these end on their own.
        QVERIFY(lectavo.waitForFinished(30000));
        QCOMPARE(lectavo.exitStatus(), QProcess::NormalExit);
        QCOMPARE(lectavo.exitCode(), exitCode);
        const QString printed = QString::fromLocal8Bit(lectavo.readAllStandardOutput());
        const QString errors = QString::fromLocal8Bit(lectavo.readAllStandardError());
        if (out.endsWith(QLatin1Char('\n')))
            QCOMPARE(printed, out);
        else
            QVERIFY2(printed.startsWith(out), qPrintable(printed));
        QVERIFY2(errors.startsWith(errStart) && errors.isEmpty() == errStart.isEmpty(), qPrintable(errors));
    }

    // `lectavo FILE` leaves the script, the dialog and the main window as Open File choosing FILE does.
    void fileOpensAsOpenFileDoes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("relative");
        QTest::addColumn<bool>("markerAppended");
        QTest::newRow("RTF") << scripttest::sampleRtf << QStringLiteral("talk.rtf") << false << true;
        QTest::newRow("RTF holding the end word")
            << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs40 Intro\\par Closing __END__ words\\par }")
            << QStringLiteral("ends.rtf") << false << false;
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

        DialogAnswers dialog;
        frmMain::instance().Show();
        dialog.choose(path);
        QTest::mouseClick(&frmMain::instance().cmdOpen(), Qt::LeftButton);
        const ScriptSnapshot byOpenFile = ScriptSnapshot::take();
        const MainWindowState mainByOpenFile = MainWindowState::take();
        QVERIFY(mainByOpenFile.showPrompt);
        QCOMPARE(byOpenFile.text.endsWith(QStringLiteral("\n__END__")), markerAppended);
        QVERIFY(byOpenFile.text.contains(QStringLiteral("__END__")));
        ProgramFixture::reset();

        const QString oldCurrent = QDir::currentPath();
        if (relative)
            QDir::setCurrent(fx.dir.path());
        const commandline::Request request = parseQuietly({QStringLiteral("lectavo"), relative ? name : path});
        commandline::start(request);
        QVERIFY(frmMain::instance().form().isVisible());
        QTRY_COMPARE(MainWindowState::take(), mainByOpenFile);
        QDir::setCurrent(oldCurrent);
        QCOMPARE(ScriptSnapshot::take(), byOpenFile);
        QCOMPARE(frmPrompt::instance().CommonDialog1.FileName, path);
        QVERIFY(fx.messages.empty());
        QVERIFY(!frmPrompt::instance().form().isVisible());

        // The next Open starts from the file, as after a dialog that chose it.
        dialog.cancel();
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
        platform::setMessageBoxForTesting({}); // the real, modal message box
        QString path = fx.dir.filePath(QStringLiteral("absent.rtf"));
        if (kind == QLatin1String("folder")) {
            path = fx.dir.filePath(QStringLiteral("folder.rtf"));
            QVERIFY(QDir(fx.dir.path()).mkdir(QStringLiteral("folder.rtf")));
        }

        MessageBoxWatcher boxes;
        {
            DialogAnswers dialog;
            frmMain::instance().Show();
            dialog.choose(path);
            QTest::mouseClick(&frmMain::instance().cmdOpen(), Qt::LeftButton);
        }
        QCOMPARE(boxes.shown.size(), std::size_t(1));
        const Shown byOpenFile = boxes.shown[0];
        QCOMPARE(byOpenFile.title, QStringLiteral("Error"));
        QCOMPARE(byOpenFile.icon, QMessageBox::Critical);
        QVERIFY2(byOpenFile.text.contains(path), qPrintable(byOpenFile.text));
        ProgramFixture::reset();
        const ScriptSnapshot before = ScriptSnapshot::take();

        commandline::start(parseQuietly({QStringLiteral("lectavo"), path}));
        QTRY_COMPARE(boxes.shown.size(), std::size_t(2));
        QCOMPARE(boxes.shown[1].title, byOpenFile.title);
        QCOMPARE(boxes.shown[1].text, byOpenFile.text);
        QCOMPARE(boxes.shown[1].icon, byOpenFile.icon);
        QCOMPARE(MainWindowState::take(), (MainWindowState{false, false, false, false}));
        QVERIFY(frmMain::instance().form().isVisible());
        QVERIFY(ScriptSnapshot::take() == before);
    }
};

QTEST_MAIN(tst_CommandLine)
#include "tst_commandline.moc"
