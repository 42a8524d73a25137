/*
 * Starts an empty script through the program's windows and checks what the operator is left with:
 * the prompt window on screen with the caret in it, the main window hidden, no file name kept and
 * Times New Roman 64 for whatever is typed. The tests drive the form instances with real clicks,
 * menu triggers and key presses. A ProgramFixture is built first in each test, and its messages
 * list shows whether the program complained. Where a file dialog is involved, its answer is set
 * before the command that asks for it.
 */
#include "ScriptTestSupport.h"
#include "script/EndMarker.h"

using scripttest::DialogAnswers;
using scripttest::Mode;
using testsupport::ProgramFixture;

class tst_NewFile : public QObject {
    Q_OBJECT
private slots:
    void fromStartUp()
    {
        ProgramFixture fx;
        frmMain& m = frmMain::instance();
        m.Show();
        QTest::mouseClick(&m.cmdNew(), Qt::LeftButton);

        QVERIFY(m.cmdPrompt().isEnabled());
        QVERIFY(m.mnuShowPrompt().isEnabled());
        QVERIFY(m.mnuClearPrompt().isEnabled());
        QVERIFY(m.cmdSave().isEnabled());
        QVERIFY(!m.form().isVisible());
        frmPrompt& p = frmPrompt::instance();
        QVERIFY(p.isVisible());
        QCOMPARE(p.RichTextBox1().BackColor(), prefs::defaultBackColor);
        QVERIFY(p.readerCue().isVisible());
        // Focus arrives through the event loop after the window is shown, so this polls instead of
        // checking once. Tests that type wait the same way, since their keys are meant for a box
        // that already has the focus.
        QTRY_VERIFY(p.RichTextBox1().hasFocus());
        QCOMPARE(p.RichTextBox1().Text(), QString());
        // An opened script gets the end marker when it lacks the word, but a new one must not. The
        // RTF is searched as well because the Text check alone covers only the visible characters.
        QVERIFY(!p.RichTextBox1().TextRTF().contains(script::endMarkerWord));
        QVERIFY(fx.messages.empty());
    }

    // Whatever the caret does before the first letter, typed text is Times New Roman 64: the
    // empty paragraph itself carries the format.
    void theCaretMayMoveBeforeTyping_data()
    {
        // The values are selectors for the branches in the test, not key sequences; "ctrlEnd" has
        // no comparison of its own and is handled by the final else.
        QTest::addColumn<QString>("keys");
        QTest::newRow("Home") << QStringLiteral("home");
        QTest::newRow("Left and Right") << QStringLiteral("arrows");
        QTest::newRow("a letter typed and deleted") << QStringLiteral("deleted");
        QTest::newRow("Ctrl+End") << QStringLiteral("ctrlEnd");
    }
    void theCaretMayMoveBeforeTyping()
    {
        QFETCH(QString, keys);
        ProgramFixture fx;
        frmPrompt& p = frmPrompt::instance();
        // A previous script in another font and size, as after an opened file.
        p.RichTextBox1().setTextRTF(QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Courier New;}}\\f0\\fs20 old text\\par}"));
        frmMain& m = frmMain::instance();
        m.Show();
        QTest::mouseClick(&m.cmdNew(), Qt::LeftButton);
        platform::RichTextBox& box = p.RichTextBox1();
        QTRY_VERIFY(box.hasFocus());
        if (keys == "home") {
            QTest::keyClick(&box, Qt::Key_Home);
        } else if (keys == "arrows") {
            QTest::keyClick(&box, Qt::Key_Left);
            QTest::keyClick(&box, Qt::Key_Right);
        } else if (keys == "deleted") {
            // Typing and deleting one letter leaves the paragraph empty again, but only after it
            // has held text, which is a different state from one never typed in.
            QTest::keyClicks(&box, QStringLiteral("x"));
            QTest::keyClick(&box, Qt::Key_Backspace);
            QTest::keyClick(&box, Qt::Key_Home);
        } else {
            QTest::keyClick(&box, Qt::Key_End, Qt::ControlModifier);
        }
        QTest::keyClicks(&box, QStringLiteral("Hello"));
        QCOMPARE(box.Text(), QStringLiteral("Hello"));
        // The selection spans all five letters of "Hello", so the font checks cover the whole word
        // and not just the position of the caret.
        box.setSelStart(0);
        box.setSelLength(5);
        QCOMPARE(box.SelFontName(), std::optional<QString>(QStringLiteral("Times New Roman")));
        QCOMPARE(box.SelFontSize(), std::optional<double>(64.0));
    }

    // New File, File > New and Prompt > Clear Prompt are one operation; each starts here from an
    // opened file in another font, so that both file names and the old formatting are set.
    void everyEntryClearsTheScript_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("New File button") << QStringLiteral("cmdNew");
        QTest::newRow("File > New") << QStringLiteral("mnuNew");
        QTest::newRow("Prompt > Clear Prompt") << QStringLiteral("mnuClearPrompt");
    }
    void everyEntryClearsTheScript()
    {
        QFETCH(QString, entry);
        ProgramFixture fx;
        DialogAnswers dialog;
        frmMain& m = frmMain::instance();
        m.Show();
        const QString path = scripttest::writeFile(fx.dir, QStringLiteral("old.rtf"), scripttest::sampleRtf);
        // The answer has to be set before OpenScript, which asks its question during the call.
        dialog.choose(path);
        m.OpenScript();
        frmPrompt& p = frmPrompt::instance();
        platform::RichTextBox& box = p.RichTextBox1();
        QCOMPARE(box.FileName(), path);
        QCOMPARE(p.CommonDialog1.FileName, path);

        if (entry == QLatin1String("cmdNew"))
            QTest::mouseClick(&m.cmdNew(), Qt::LeftButton);
        else if (entry == QLatin1String("mnuNew"))
            m.mnuNew().trigger();
        else
            m.mnuClearPrompt().trigger();

        QCOMPARE(box.Text(), QString());
        QCOMPARE(box.FileName(), QString());
        QCOMPARE(p.CommonDialog1.FileName, QString());
        QVERIFY(p.isVisible());
        QVERIFY(!m.form().isVisible());
        QVERIFY(m.cmdSave().isEnabled());

        QTRY_VERIFY(box.hasFocus());
        QTest::keyClicks(&box, QStringLiteral("Good evening"));
        QCOMPARE(box.Text(), QStringLiteral("Good evening"));
        box.setSelStart(0);
        box.setSelLength(static_cast<int>(box.Text().size()));
        QCOMPARE(box.SelFontName(), std::optional<QString>(QStringLiteral("Times New Roman")));
        QCOMPARE(box.SelFontSize(), std::optional<double>(64));

        // With both names cleared, Save has nothing to propose.
        dialog.cancel();
        p.cmdSave_Click();
        // One question came from OpenScript and one from Save, so the clearing command itself
        // asked nothing.
        QCOMPARE(dialog.questions.size(), std::size_t(2));
        QCOMPARE(dialog.questions.back().mode, Mode::Save);
        QCOMPARE(dialog.questions.back().fileName, QString());
        QVERIFY(fx.messages.empty());
    }
};

QTEST_MAIN(tst_NewFile)
#include "tst_newfile.moc"
