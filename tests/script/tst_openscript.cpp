/*
 * Drives the opening of scripts from both the main window and the prompt window, and checks what
 * ends up in the prompt's text box. A test builds the ProgramFixture, then DialogAnswers, writes a
 * real file into the fixture's folder and sets the dialog's answer before it starts the open. The
 * open has finished when the call returns, so the box, the controls, the recorded questions and
 * the fixture's messages can be read straight away. Where an open must change nothing, a
 * ScriptSnapshot taken before it is compared with one taken after.
 */
#include "ScriptTestSupport.h"
#include "script/EndMarker.h"

#include <QDir>

using scripttest::DialogAnswers;
using scripttest::Mode;
using scripttest::ScriptSnapshot;
using testsupport::ProgramFixture;

namespace {

// RTF and text first, in their order; the added formats after them.
const QString openFilter = QStringLiteral("RTF Files|*.rtf|Text Files|*.txt"
                                          "|All Scripts|*.rtf;*.txt;*.docx;*.odt;*.html;*.htm;*.md;*.markdown"
                                          "|Word Documents|*.docx|OpenDocument Text|*.odt|Web Pages|*.html;*.htm"
                                          "|Markdown|*.md;*.markdown");

// An RTF script long enough to scroll through several screens.
QByteArray longRtf(const char* word)
{
    // RTF gives font sizes in half-points, so \fs96 is 48-point type. At that size 60 paragraphs
    // leave plenty of room to scroll to the offset set below.
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times New Roman;}}\\f0\\fs96 ";
    for (int i = 1; i <= 60; ++i)
        rtf += word + QByteArray(" line ") + QByteArray::number(i) + "\\par\r\n";
    return rtf + "}\r\n";
}

// A prompt on screen, scrolled down and scrolling, holding the given script file.
void showScrollingPrompt(const QString& path)
{
    // The file goes straight into the box with setFileName, so neither Open path nor the dialog
    // takes part in the preparation. The QVERIFY below returns without a value, so this helper has
    // to be void.
    frmPrompt& p = frmPrompt::instance();
    p.RichTextBox1().setFileName(path);
    frmMain::instance().ShowPrompt();
    p.Slider().setValue(10);
    p.cmdScroll_Click();
    QVERIFY(p.Timer().Enabled());
    // Setting the field is only half of it: sendScrollPoint passes the position on to the box.
    // Tests rely on the box really being away from the top afterwards.
    p.ScrollPoint.y = 400;
    p.sendScrollPoint();
}

} // namespace

// Qt Test runs the private slots one by one. A slot ending in _data fills a table, and the slot of
// the same name without the ending runs once per row, so column names and types must match its
// QFETCH lines.
class tst_OpenScript : public QObject {
    Q_OBJECT
private slots:
    void mainOpenLoadsRtf()
    {
        ProgramFixture fx;
        DialogAnswers dialog;
        frmMain& m = frmMain::instance();
        m.Show();
        const QString path = scripttest::writeFile(fx.dir, QStringLiteral("talk.rtf"), scripttest::sampleRtf);
        // The answer must be set before the click, because the dialog asks for it while the click
        // is still being handled.
        dialog.choose(path);
        QTest::mouseClick(&m.cmdOpen(), Qt::LeftButton);

        QCOMPARE(dialog.questions.size(), std::size_t(1));
        QCOMPARE(dialog.questions[0].mode, Mode::Open);
        QCOMPARE(dialog.questions[0].filter, openFilter);
        QVERIFY(dialog.cancelErrors[0]);
        platform::RichTextBox& box = frmPrompt::instance().RichTextBox1();
        QCOMPARE(box.FileName(), path);
        // The line break after the sample text shows that the end marker starts in a paragraph of
        // its own and is not joined to the last words.
        QVERIFY(box.Text().startsWith(scripttest::sampleText + QLatin1Char('\n')));
        QVERIFY(box.Text().endsWith(QStringLiteral("\n__END__")));

        // Arguments are paragraph, offset and length, the first two counted from 0: here the 7
        // letters at the start of the second paragraph.
        scripttest::selectInParagraph(box, 1, 0, 7);
        QCOMPARE(box.SelText(), QStringLiteral("Opening"));
        // The Sel properties return optionals. Comparing with a filled one makes an empty result
        // fail as well as a wrong value.
        QCOMPARE(box.SelFontName(), std::optional<QString>(QStringLiteral("Arial")));
        QCOMPARE(box.SelFontSize(), std::optional<double>(20));
        scripttest::selectInParagraph(box, 1, 8, 4);
        QCOMPARE(box.SelBold(), std::optional<bool>(true));
        scripttest::selectInParagraph(box, 1, 17, 3);
        QCOMPARE(box.SelText(), QStringLiteral("red"));
        QCOMPARE(box.SelItalic(), std::optional<bool>(true));
        QCOMPARE(box.SelColor(), std::optional<std::int32_t>(0x1E0AC8));

        // The prompt controls are ready; Save File waits until the prompt has been shown once.
        QVERIFY(m.cmdPrompt().isEnabled());
        QVERIFY(m.mnuShowPrompt().isEnabled());
        QVERIFY(m.mnuClearPrompt().isEnabled());
        QVERIFY(!m.cmdSave().isEnabled());
        QVERIFY(m.form().isVisible());
        // An open from the main window fills the prompt's box but does not bring the prompt up;
        // the box can be read while its window is hidden.
        QVERIFY(!frmPrompt::instance().isVisible());
        QVERIFY(fx.messages.empty());
    }

    void plainTextOpens_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("fromPrompt");
        const QString german = QStringLiteral("Gr\u00fc\u00dfe aus K\u00f6ln\nZweite Zeile");
        // The file gets \r\n line ends while the expected text keeps \n, so the row also checks
        // that line ends are converted.
        QTest::newRow("UTF-8, main Open") << german.toUtf8().replace('\n', "\r\n") << german << false;
        // The three BOM bytes must not turn into a character: the text is compared from its first
        // letter.
        QTest::newRow("UTF-8 with BOM, prompt Open") << QByteArray("\xEF\xBB\xBF") + german.toUtf8() << german << true;
        // \xE9 followed by a space is not valid UTF-8, so these bytes can't be read that way and
        // must come out as Windows-1252. The spaces after \xE9 and \x80 also end the C++ escapes;
        // "\x805" would be taken as one number.
        QTest::newRow("Windows-1252, main Open")
            << QByteArray("Caf\xE9 \x80 5\r\nZweite Zeile\r\n") << QStringLiteral("Caf\u00e9 \u20ac 5\nZweite Zeile") << false;
    }
    void plainTextOpens()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        QFETCH(bool, fromPrompt);
        ProgramFixture fx;
        DialogAnswers dialog;
        frmMain::instance().Show();
        dialog.choose(scripttest::writeFile(fx.dir, QStringLiteral("notes.txt"), bytes));
        if (fromPrompt)
            QTest::mouseClick(&frmPrompt::instance().cmdOpen(), Qt::LeftButton);
        else
            frmMain::instance().mnuOpen().trigger();

        platform::RichTextBox& box = frmPrompt::instance().RichTextBox1();
        // The added line break pins the end of the expected text, so a stray \r or an extra
        // character there fails. On failure the whole text is printed.
        QVERIFY2(box.Text().startsWith(expected + QLatin1Char('\n')), qPrintable(box.Text()));
        QVERIFY(box.Text().endsWith(QStringLiteral("\n__END__")));
        QVERIFY(fx.messages.empty());
    }

    // RTF as some generators and hand edits lay it out: white space between "{" and "\rtf".
    void prettyPrintedRtfOpensAsRtf_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("fromPrompt");
        const QByteArray pretty =
            "{\r\n  \\rtf1\\ansi\r\n  {\\fonttbl{\\f0\\fswiss Arial;}}\r\n  \\f0\\fs40 Opening \\b words\\b0\\par\r\n}\r\n";
        QTest::newRow("line break after the brace, main Open") << pretty << false;
        // replace() changes the array it is called on, so it works on a copy of the constant. Only
        // the white space after the brace differs, and both rows expect the same result.
        QTest::newRow("spaces after the brace, prompt Open")
            << QByteArray(pretty).replace("{\r\n  \\rtf1", "{ \t \\rtf1") << true;
    }
    // Read as plain text, the file would show its brace and control words, and the check of the
    // first words would fail. The space after \b only ends the control word, so "words" begins at
    // offset 8, after "Opening" and one space, and is 5 letters long.
    void prettyPrintedRtfOpensAsRtf()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, fromPrompt);
        ProgramFixture fx;
        DialogAnswers dialog;
        frmMain::instance().Show();
        dialog.choose(scripttest::writeFile(fx.dir, QStringLiteral("pretty.rtf"), bytes));
        if (fromPrompt)
            QTest::mouseClick(&frmPrompt::instance().cmdOpen(), Qt::LeftButton);
        else
            frmMain::instance().mnuOpen().trigger();

        platform::RichTextBox& box = frmPrompt::instance().RichTextBox1();
        QVERIFY2(box.Text().startsWith(QStringLiteral("Opening words\n")), qPrintable(box.Text()));
        scripttest::selectInParagraph(box, 0, 8, 5);
        QCOMPARE(box.SelFontName(), std::optional<QString>(QStringLiteral("Arial")));
        QCOMPARE(box.SelBold(), std::optional<bool>(true));
        QVERIFY(fx.messages.empty());
    }

    void endMarkerOnlyWhenTheWordIsMissing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("appended");
        QTest::newRow("RTF holding the word")
            << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs40 Intro\\par Closing __END__ words\\par }") << false;
        // The search for the word respects case: __end__ does not count, so the marker is still
        // added.
        QTest::newRow("RTF with the word in lower case")
            << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs40 Intro\\par Closing __end__ words\\par }") << true;
        // The word counts even when it is joined to other letters, as in "the__END__".
        QTest::newRow("plain text holding the word") << QByteArray("Intro\nthe__END__ here\n") << false;
        QTest::newRow("plain text without it") << QByteArray("Intro\nno marker here\n") << true;
    }
    void endMarkerOnlyWhenTheWordIsMissing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, appended);
        ProgramFixture fx;
        DialogAnswers dialog;
        frmMain::instance().Show();
        // The plain text rows use the .rtf name too, so there the extension does not match the
        // content.
        const QString path = scripttest::writeFile(fx.dir, QStringLiteral("script.rtf"), bytes);
        // A separate box loads the same file without the program's open code. It is the reference
        // that shows what the open itself added.
        platform::RichTextBox loadedAlone;
        loadedAlone.setFileName(path);

        dialog.choose(path);
        frmMain::instance().OpenScript();
        platform::RichTextBox& box = frmPrompt::instance().RichTextBox1();
        if (!appended) {
            // Equal RTF is stricter than equal text: a change in formatting alone would fail here
            // too.
            QCOMPARE(box.TextRTF(), loadedAlone.TextRTF());
            QCOMPARE(box.Text(), loadedAlone.Text());
        } else {
            QVERIFY(box.Text().startsWith(loadedAlone.Text()));
            // At least seven line breaks stand between the script and the marker.
            QVERIFY(box.Text().endsWith(QStringLiteral("\n\n\n\n\n\n\n__END__")));
            // One occurrence means the marker was added once; the count respects case, so the row
            // with __end__ does not reach two.
            QCOMPARE(box.TextRTF().count(script::endMarkerWord), 1);
        }
    }

    // A first open puts a script and a file name in place, so that there is something a cancelled
    // second open could lose.
    void cancelInMainOpenChangesNothing()
    {
        ProgramFixture fx;
        DialogAnswers dialog;
        frmMain& m = frmMain::instance();
        m.Show();
        const QString path = scripttest::writeFile(fx.dir, QStringLiteral("first.rtf"), scripttest::sampleRtf);
        dialog.choose(path);
        m.OpenScript();
        const ScriptSnapshot before = ScriptSnapshot::take();

        dialog.cancel();
        m.OpenScript();
        QCOMPARE(dialog.questions.size(), std::size_t(2));
        QCOMPARE(dialog.questions[1].fileName, path); // the dialog still holds the last name
        QVERIFY(ScriptSnapshot::take() == before);
        QVERIFY(fx.messages.empty());
    }

    void cancelInPromptOpenStillStopsTheScroll()
    {
        ProgramFixture fx;
        DialogAnswers dialog;
        frmMain::instance().Show();
        showScrollingPrompt(scripttest::writeFile(fx.dir, QStringLiteral("long.rtf"), longRtf("Old")));
        frmPrompt& p = frmPrompt::instance();
        // At 53 Timer1 runs besides Timer, so the test can show that a cancelled open stops both.
        p.Slider().setValue(53); // both timers run
        QVERIFY(p.Timer1().Enabled());
        const ScriptSnapshot before = ScriptSnapshot::take();

        dialog.cancel();
        QTest::mouseClick(&p.cmdOpen(), Qt::LeftButton);
        QCOMPARE(dialog.questions.size(), std::size_t(1));
        QCOMPARE(dialog.questions[0].filter, openFilter);
        QVERIFY(!p.Timer().Enabled());
        QVERIFY(!p.Timer1().Enabled());
        QCOMPARE(p.cmdScroll().text(), QStringLiteral("Start Scroll"));
        // The snapshot was taken with both timers running and still matches now that they are
        // stopped. It therefore does not cover the scrolling state, which is why the timers and
        // the caption are checked separately.
        QVERIFY(ScriptSnapshot::take() == before);
        QVERIFY(fx.messages.empty());
    }

    void promptOpenLoadsAndGoesToTheTop()
    {
        ProgramFixture fx;
        DialogAnswers dialog;
        frmMain::instance().Show();
        showScrollingPrompt(scripttest::writeFile(fx.dir, QStringLiteral("old.rtf"), longRtf("Old")));
        frmPrompt& p = frmPrompt::instance();
        // Without this check the test for position 0 at the end could pass on a box that had never
        // moved.
        QVERIFY(p.RichTextBox1().scrollPos().y() > 0);
        // An arbitrary mark: going to the top resets y alone, and x must still be 7 afterwards.
        p.ScrollPoint.x = 7;
        // The three buttons are switched off by hand so that finding them enabled later proves
        // that the open did it.
        p.cmdScroll().setEnabled(false);
        p.cmdTop().setEnabled(false);
        p.cmdEnd().setEnabled(false);

        const QString path = scripttest::writeFile(fx.dir, QStringLiteral("new.rtf"), longRtf("New"));
        dialog.choose(path);
        p.cmdOpen_Click();
        QVERIFY(fx.messages.empty());
        QCOMPARE(p.RichTextBox1().FileName(), path);
        QVERIFY(p.RichTextBox1().Text().startsWith(QStringLiteral("New line 1\nNew line 2\n")));
        QVERIFY(p.RichTextBox1().Text().endsWith(QStringLiteral("__END__")));
        QVERIFY(!p.Timer().Enabled());
        QCOMPARE(p.cmdScroll().text(), QStringLiteral("Start Scroll"));
        QVERIFY(p.cmdScroll().isEnabled());
        QVERIFY(p.cmdTop().isEnabled());
        QVERIFY(p.cmdEnd().isEnabled());
        QCOMPARE(p.ScrollPoint.y, 0);
        QCOMPARE(p.ScrollPoint.x, 7);
        QCOMPARE(p.RichTextBox1().scrollPos().y(), 0);
    }

    // A file that cannot be loaded is reported and leaves everything as it was.
    void unloadableFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("fromPrompt");
        // Both Open paths get the same kinds of file: four kinds make 8 rows, and the device makes
        // 10 on Unix.
        for (bool fromPrompt : {false, true}) {
            const QByteArray where = fromPrompt ? ", prompt Open" : ", main Open";
            QTest::newRow("missing file" + where) << QStringLiteral("missing") << fromPrompt;
            QTest::newRow("a folder" + where) << QStringLiteral("folder") << fromPrompt;
            QTest::newRow("a damaged RTF file" + where) << QStringLiteral("bad rtf") << fromPrompt;
            QTest::newRow("too large to load" + where) << QStringLiteral("too large") << fromPrompt;
#ifdef Q_OS_UNIX
            QTest::newRow("a device, not a file" + where) << QStringLiteral("device") << fromPrompt;
#endif
        }
    }
    void unloadableFiles()
    {
        QFETCH(QString, kind);
        QFETCH(bool, fromPrompt);
        ProgramFixture fx;
        DialogAnswers dialog;
        frmMain& m = frmMain::instance();
        m.Show();
        frmPrompt& p = frmPrompt::instance();
        // The prompt path starts scrolled and with cmdTop disabled, two things a successful open
        // would change. The main path only needs a script in the box.
        if (fromPrompt) {
            showScrollingPrompt(scripttest::writeFile(fx.dir, QStringLiteral("old.rtf"), longRtf("Old")));
            p.cmdTop().setEnabled(false);
        } else {
            p.RichTextBox1().setFileName(scripttest::writeFile(fx.dir, QStringLiteral("old.rtf"), scripttest::sampleRtf));
        }
        const ScriptSnapshot before = ScriptSnapshot::take();
        const int scrolledTo = p.RichTextBox1().scrollPos().y();
        const POINTAPI point = p.ScrollPoint;

        // The "missing" kind keeps this path, and no file is made for it; the other kinds replace
        // it below.
        QString path = fx.dir.filePath(QStringLiteral("absent.rtf"));
        // Filled in for "too large" and "device" only. The damaged RTF has its own check on the
        // message further down.
        QString reason; // what the message says about the kinds built here
        if (kind == QLatin1String("too large")) {
            // Sparse: one byte past what the control takes, using no room on the disk.
            path = fx.dir.filePath(QStringLiteral("huge.rtf"));
            QFile huge(path);
            // The file closes when this block ends, before the open looks at it.
            QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(platform::maxScriptFileBytes + 1));
            reason = QStringLiteral("larger than");
        } else if (kind == QLatin1String("device")) {
            // Reading /dev/zero never reaches an end, so it has to be refused for what it is, not
            // after reading it. Where it does not exist, the skip ends this row and leaves the
            // others to run.
            path = QStringLiteral("/dev/zero");
            if (!QFileInfo(path).exists())
                QSKIP("this system has no /dev/zero");
            reason = QStringLiteral("not a regular file");
        }
        if (kind == QLatin1String("folder")) {
            // The folder carries a script's extension, so its name alone does not give it away.
            path = fx.dir.filePath(QStringLiteral("folder.rtf"));
            QVERIFY(QDir(fx.dir.path()).mkdir(QStringLiteral("folder.rtf")));
        } else if (kind == QLatin1String("bad rtf")) {
            // \bin announces a number of raw bytes to follow. The file ends right after it, and
            // the number is also too big for 32 bits, so the data it promises cannot be there.
            path = scripttest::writeFile(fx.dir, QStringLiteral("broken.rtf"),
                                         "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\bin999999999999 ");
        }
        dialog.choose(path);
        if (fromPrompt)
            p.cmdOpen_Click();
        else
            m.OpenScript();

        // Exactly one message: a failure must be neither silent nor reported twice.
        QCOMPARE(fx.messages.size(), std::size_t(1));
        QCOMPARE(fx.messages[0].title, QStringLiteral("Error"));
        QCOMPARE(fx.messages[0].icon, platform::MessageIcon::Stop);
        QVERIFY2(fx.messages[0].text.contains(QDir::toNativeSeparators(path)), qPrintable(fx.messages[0].text));
        if (kind == QLatin1String("bad rtf"))
            QVERIFY2(fx.messages[0].text.contains(QLatin1String("binary data")), qPrintable(fx.messages[0].text));
        QVERIFY2(fx.messages[0].text.contains(reason), qPrintable(fx.messages[0].text));
        QVERIFY(ScriptSnapshot::take() == before);
        if (fromPrompt) {
            // Compare promptOpenLoadsAndGoesToTheTop, where a successful open enables this button
            // and returns to the top. A failed one must do neither.
            QVERIFY(!p.cmdTop().isEnabled());
            QCOMPARE(p.ScrollPoint.y, point.y);
            QCOMPARE(p.RichTextBox1().scrollPos().y(), scrolledTo);
            QCOMPARE(p.cmdScroll().text(), QStringLiteral("Start Scroll")); // stopped before the dialog
        } else {
            // The box does hold a script, but it was loaded directly. These controls are enabled
            // by a successful open, as mainOpenLoadsRtf shows, and none has happened here.
            QVERIFY(!m.cmdPrompt().isEnabled());
            QVERIFY(!m.mnuShowPrompt().isEnabled());
            QVERIFY(!m.mnuClearPrompt().isEnabled());
        }
    }
};

// Supplies main() with the application object that widgets need. The .moc file has to be included
// after the class because a class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(tst_OpenScript)
#include "tst_openscript.moc"
