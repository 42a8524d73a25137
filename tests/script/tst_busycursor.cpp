/*
 * Checks that the wait cursor is up while a script is read or written, and gone once the operation
 * ends, whether it worked or failed. A test queues the dialog's answer first, then starts Open or
 * Save, and samples the override cursor from inside the operation: through a control signal while
 * loading, through the write observer while saving. The failure cases also look at the cursor
 * while the message box is up. The write hooks are not tied to one test, so they are reset after
 * each.
 */
#include "MessageBoxReader.h"
#include "ScriptTestSupport.h"
#include "script/ScriptFile.h"

#include <QDir>
#include <cerrno>

using scripttest::DialogAnswers;
using testsupport::ProgramFixture;
using testsupport::readMessageBoxOf;
using testsupport::ShownMessageBox;

namespace {

Qt::CursorShape shownCursor()
{
    // Qt returns null when no override cursor is set; that counts here as the plain arrow.
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::ArrowCursor;
}

} // namespace

// A long file takes seconds to read or write: the wait cursor shows it, and goes away again
// however the operation ends.
class tst_BusyCursor : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after each data row too, even when a failed check has left the test early,
    // so a simulated full disk cannot reach the next save.
    void cleanup()
    {
        script::setWriteFailureForTesting(script::WriteStep::Write, 0);
        script::setWriteObserverForTesting({});
    }

    void openingShowsItWhileTheFileLoads_data()
    {
        QTest::addColumn<bool>("fromPrompt");
        QTest::newRow("main Open") << false;
        QTest::newRow("prompt Open") << true;
    }
    void openingShowsItWhileTheFileLoads()
    {
        QFETCH(bool, fromPrompt);
        ProgramFixture fx;
        DialogAnswers dialog;
        frmMain::instance().Show();
        frmPrompt& p = frmPrompt::instance();
        // The control announces its new document while the file is being loaded into it.
        std::vector<Qt::CursorShape> whileLoading;
        // The lambda refers to locals of this function, so the connection has to be cut before
        // they go out of scope. Nothing between here and the disconnect can return early.
        const auto watch = QObject::connect(&p.RichTextBox1(), &platform::RichTextBox::SelChange,
                                            [&] { whileLoading.push_back(shownCursor()); });
        dialog.choose(scripttest::writeFile(fx.dir, QStringLiteral("talk.rtf"), scripttest::sampleRtf));
        if (fromPrompt)
            QTest::mouseClick(&p.cmdOpen(), Qt::LeftButton);
        else
            QTest::mouseClick(&frmMain::instance().cmdOpen(), Qt::LeftButton);
        QObject::disconnect(watch);

        QVERIFY(p.RichTextBox1().Text().startsWith(scripttest::sampleText));
        // Without this, a load that sent no signal at all would pass the loop below.
        QVERIFY(!whileLoading.empty());
        for (const Qt::CursorShape shape : whileLoading)
            QCOMPARE(shape, Qt::WaitCursor);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QVERIFY(fx.messages.empty());
    }

    void savingShowsItWhileTheFileIsWritten()
    {
        ProgramFixture fx;
        DialogAnswers dialog;
        frmMain::instance().Show();
        frmPrompt::instance().RichTextBox1().setPlainText(QStringLiteral("A script to save"));
        std::vector<Qt::CursorShape> whileWriting;
        script::setWriteObserverForTesting([&] { whileWriting.push_back(shownCursor()); });
        const QString path = fx.dir.filePath(QStringLiteral("saved.rtf"));
        dialog.choose(path);
        QTest::mouseClick(&frmPrompt::instance().cmdSave(), Qt::LeftButton);

        QVERIFY(scripttest::readFile(path).startsWith("{\\rtf"));
        // Compares the whole list: the observer must run exactly once, with the wait cursor
        // already set.
        QCOMPARE(whileWriting, std::vector<Qt::CursorShape>{Qt::WaitCursor});
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QVERIFY(fx.messages.empty());
    }

    // A failure is shown with the ordinary cursor, and none is left behind after it. The names hold
    // markup, which the box shows as it stands.
    void failuresGiveTheCursorBack_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("open: missing file") << QStringLiteral("missing");
        QTest::newRow("open: a folder") << QStringLiteral("folder");
        QTest::newRow("save: into a missing folder") << QStringLiteral("no folder");
        QTest::newRow("save: disk full part-way") << QStringLiteral("full");
    }
    void failuresGiveTheCursorBack()
    {
        QFETCH(QString, failure);
        ProgramFixture fx;
        // Messages then go to a box on screen instead of into fx.messages, so its text format and
        // the cursor over it can be read.
        platform::setMessageBoxForTesting({}); // the real box
        DialogAnswers dialog;
        frmMain::instance().Show();
        frmPrompt::instance().RichTextBox1().setPlainText(QStringLiteral("A script"));

        // Serves both the missing file and the full disk; the other two failures replace it. The
        // tags would vanish from the message if the box took it as rich text.
        QString path = fx.dir.filePath(QStringLiteral("<b>gone<br>.rtf"));
        std::vector<Qt::CursorShape> whileWriting;
        if (failure == QLatin1String("folder")) {
            path = fx.dir.filePath(QStringLiteral("a<br>folder.rtf"));
            QVERIFY(QDir(fx.dir.path()).mkdir(QStringLiteral("a<br>folder.rtf")));
        } else if (failure == QLatin1String("no folder")) {
            path = fx.dir.filePath(QStringLiteral("<i>absent<br>/talk.rtf"));
        } else if (failure == QLatin1String("full")) {
            // The error is injected at the flush, so the write itself has begun and the observer
            // still gets its one sample.
            script::setWriteFailureForTesting(script::WriteStep::Flush, ENOSPC);
            script::setWriteObserverForTesting([&] { whileWriting.push_back(shownCursor()); });
        }
        const bool saving = failure == QLatin1String("no folder") || failure == QLatin1String("full");
        dialog.choose(path);
        // The action runs inside the helper, which reports what the box looked like while it was
        // showing.
        const ShownMessageBox seen = readMessageBoxOf([&] {
            if (saving)
                frmMain::instance().cmdSave_Click();
            else
                frmMain::instance().OpenScript();
        });

        QVERIFY(seen.shown);
        QCOMPARE(seen.title, QStringLiteral("Error"));
        QVERIFY2(seen.text.contains(QDir::toNativeSeparators(path)), qPrintable(seen.text));
        QCOMPARE(seen.format, Qt::PlainText);
        // Taken while the box was up; the next check covers the time after it closed.
        QVERIFY(!seen.waitCursor);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        if (failure == QLatin1String("full"))
            QCOMPARE(whileWriting, std::vector<Qt::CursorShape>{Qt::WaitCursor});
        // Neither a failed open nor a failed save may touch the text already in the prompt.
        QCOMPARE(frmPrompt::instance().RichTextBox1().Text(), QStringLiteral("A script"));
    }
};

QTEST_MAIN(tst_BusyCursor)
#include "tst_busycursor.moc"
