/*
 * Loads the built-in demonstration script and checks what reaches the prompt: the text by
 * paragraph, the formatting of chosen stretches, the single end marker, and the state of both
 * windows afterwards. Loading is started in three ways, by calling LoadDemonstration, by the
 * button and by the menu entry. One test edits the loaded script and loads again, expecting the
 * first text and RTF back. The last replaces the RTF with text that is not RTF, to follow the path
 * where loading stops with a message.
 */
#include "ScriptTestSupport.h"
#include "script/DemoScript.h"
#include "script/EndMarker.h"

#include <QDir>

using Module1::AppState;
using scripttest::DialogAnswers;
using testsupport::ProgramFixture;

namespace {

// The colour table's entries as the control reports colours, 0x00BBGGRR.
constexpr std::int32_t white = 0xFFFFFF, green = 0x008000, navy = 0x800000, red = 0x0000FF, paleCyan = 0xFFFFC0, olive = 0x008080,
                       teal = 0x808000, turquoise = 0xC0C000, lightGrey = 0xE0E0E0, silver = 0xC0C0C0;

const QString tahoma = QStringLiteral("Tahoma");
const QString times = QStringLiteral("Times New Roman");

} // namespace

class tst_Demonstration : public QObject {
    Q_OBJECT
private slots:
    // The replacement text lives outside the test object, so it is withdrawn after each test;
    // otherwise the broken text of the failure test would be loaded by whatever runs next.
    void cleanup() { script::setDemonstrationRtfForTesting(QString()); }

    void documentText()
    {
        ProgramFixture fx;
        frmMain::instance().Show();
        frmMain::instance().LoadDemonstration();
        const QStringList paragraphs = scripttest::paragraphsOf(frmPrompt::instance().RichTextBox1());
        // The final paragraph mark closes paragraph 58; it opens no empty paragraph after it.
        QCOMPARE(paragraphs.size(), 58);
        // Paragraph numbers count from 1, as in selectInParagraph, while the list counts from 0,
        // hence the i - 1.
        for (int i : {1, 2, 3, 4, 6, 7, 9, 38, 39, 41, 43, 45, 47, 52, 57})
            QVERIFY2(paragraphs[i - 1].isEmpty(), qPrintable(QStringLiteral("paragraph %1: %2").arg(i).arg(paragraphs[i - 1])));
        // Index 4 is paragraph 5, the first one with text.
        QCOMPARE(paragraphs[4], QStringLiteral("Welcome to Lectavo v2.0"));
        QCOMPARE(paragraphs[36], QStringLiteral("Demonstration:"));
        QCOMPARE(paragraphs[57], QStringLiteral("__END__ "));
        // Four paragraphs of prose, enough to read for a while.
        for (int i : {40, 42, 44, 46})
            QVERIFY2(paragraphs[i - 1].size() > 400, qPrintable(paragraphs[i - 1]));
    }

    // A row picks a stretch by paragraph number from 1 and character offset from 0, and gives the
    // one format that the whole stretch must have. Sizes are in points and colours are 0x00BBGGRR.
    void paragraphFormatting_data()
    {
        QTest::addColumn<int>("paragraph");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("font");
        QTest::addColumn<double>("size");
        QTest::addColumn<int>("colour");
        QTest::addColumn<bool>("underline");
        QTest::addColumn<bool>("bold");
        QTest::newRow("5: Welcome to") << 5 << 0 << "Welcome to " << tahoma << 48.0 << white << false << false;
        // "Welcome to " is 11 characters, so the green word starts at offset 11. It is 7 long and
        // a space follows, which puts "v2.0" at 19.
        QTest::newRow("5: Lectavo in green") << 5 << 11 << "Lectavo" << tahoma << 48.0 << green << false << false;
        QTest::newRow("5: v2.0 at half size") << 5 << 19 << "v2.0" << tahoma << 24.0 << white << false << false;
        QTest::newRow("8: heading") << 8 << 0 << "Keyboard shortcuts:" << tahoma << 48.0 << red << true << false;
        QTest::newRow("10: shortcut, five spaces first")
            << 10 << 0 << "     F5 = Stop / Start Scroll Up " << times << 28.0 << paleCyan << false << false;
        QTest::newRow("13: shortcut") << 13 << 0 << "     F7 = Go to top of prompt " << times << 28.0 << olive << false << false;
        QTest::newRow("17: shortcut") << 17 << 0 << "     F10 = Speed Up x10 " << times << 28.0 << teal << false << false;
        // The five leading spaces and the words after them differ in colour, so the line takes two
        // rows, the second from offset 5.
        QTest::newRow("21: leading spaces") << 21 << 0 << "     " << times << 28.0 << teal << false << false;
        QTest::newRow("21: arrows") << 21 << 5 << "Up/Down Arrows = Speed Up/Down * Scroll Up/Down" << times << 28.0 << turquoise
                                    << false << false;
        QTest::newRow("24: no trailing space")
            << 24 << 0 << "     Ctrl + S = Save File" << times << 28.0 << lightGrey << false << false;
        QTest::newRow("31: heading") << 31 << 0 << "Mouse shortcuts:" << tahoma << 48.0 << red << true << false;
        QTest::newRow("33: mouse") << 33 << 0 << "     Left Click = Stop / Start Scroll (Start when toolbar is hidden) " << times
                                   << 28.0 << paleCyan << false << false;
        // The underline and bold stop with the first word: "Relax" fills offsets 0 to 4, and the
        // row below starts at 5 with neither.
        QTest::newRow("40: first word") << 40 << 0 << "Relax" << times << 48.0 << green << true << true;
        QTest::newRow("40: prose") << 40 << 5 << " and read the words" << times << 48.0 << silver << false << false;
        QTest::newRow("42: first word in olive") << 42 << 0 << "Speed" << times << 48.0 << olive << true << true;
        QTest::newRow("44: first word") << 44 << 0 << "Write" << times << 48.0 << green << true << true;
        QTest::newRow("46: first word") << 46 << 0 << "Rehearse" << times << 48.0 << green << true << true;
        // The demonstration's own marker is navy and ends in a space, which tells it apart from an
        // appended block.
        QTest::newRow("58: the marker word") << 58 << 0 << "__END__ " << times << 72.0 << navy << false << false;
    }
    void paragraphFormatting()
    {
        QFETCH(int, paragraph);
        QFETCH(int, offset);
        QFETCH(QString, text);
        QFETCH(QString, font);
        QFETCH(double, size);
        QFETCH(int, colour);
        QFETCH(bool, underline);
        QFETCH(bool, bold);
        ProgramFixture fx;
        frmMain::instance().Show();
        frmMain::instance().LoadDemonstration();
        platform::RichTextBox& box = frmPrompt::instance().RichTextBox1();
        scripttest::selectInParagraph(box, paragraph, offset, static_cast<int>(text.size()));
        // Confirms that the offsets hit the intended words before their format is judged; a
        // shifted paragraph fails here with readable text.
        QCOMPARE(box.SelText(), text);
        // The control answers with optionals. Comparing with a filled one means that a property
        // reported without a value fails as well.
        QCOMPARE(box.SelFontName(), std::optional<QString>(font));
        QCOMPARE(box.SelFontSize(), std::optional<double>(size));
        QCOMPARE(box.SelColor(), std::optional<std::int32_t>(colour));
        QCOMPARE(box.SelUnderline(), std::optional<bool>(underline));
        QCOMPARE(box.SelBold(), std::optional<bool>(bold));
    }

    // The end marker rule leaves a script alone once it holds the word. The demonstration brings
    // the word itself, so no block may be added to it, in the RTF or in the text.
    void carriesItsOwnMarkerAndNoBlock()
    {
        QVERIFY(script::demonstrationRtf().endsWith(QStringLiteral("__END__ \\par }")));
        QCOMPARE(script::demonstrationRtf().count(script::endMarkerWord), 1);
        ProgramFixture fx;
        frmMain::instance().Show();
        frmMain::instance().LoadDemonstration();
        platform::RichTextBox& box = frmPrompt::instance().RichTextBox1();
        QCOMPARE(box.TextRTF().count(script::endMarkerWord), 1);
        QCOMPARE(box.Text().count(script::endMarkerWord), 1);
        // The script ends as the demonstration wrote it: eleven empty paragraphs, then the word
        // with its space. A block would have added seven more and a word without the space.
        QVERIFY(box.Text().endsWith(QString(12, QLatin1Char('\n')) + QStringLiteral("__END__ ")));
        // Paragraphs 47 to 57 are empty, so 12 line ends separate paragraph 46 from 58. A
        // thirteenth would mean one more empty line.
        QVERIFY(!box.Text().endsWith(QString(13, QLatin1Char('\n')) + QStringLiteral("__END__ ")));
    }

    void promptIsReadyWithTheToolbarHidden()
    {
        ProgramFixture fx;
        DialogAnswers dialog;
        frmMain& m = frmMain::instance();
        m.Show();
        // A named file is opened first, so that the empty file name checked below shows a change
        // and not just the starting state.
        dialog.choose(scripttest::writeFile(fx.dir, QStringLiteral("earlier.rtf"), scripttest::sampleRtf));
        m.OpenScript();
        QTest::mouseClick(&m.cmdDemo(), Qt::LeftButton);

        frmPrompt& p = frmPrompt::instance();
        QCOMPARE(p.RichTextBox1().FileName(), QString());
        QVERIFY(!m.form().isVisible());
        QVERIFY(p.isVisible());
        QVERIFY(AppState.ToolbarHidden);
        QVERIFY(!p.cmdScroll().isVisible());
        // Focus arrives through the event loop, so this waits for it instead of testing once.
        QTRY_VERIFY(p.Slider().hasFocus());
        QVERIFY(m.cmdSave().isEnabled());
        QVERIFY(m.cmdPrompt().isEnabled());
        QVERIFY(m.mnuShowPrompt().isEnabled());
        QVERIFY(m.mnuClearPrompt().isEnabled());
        QCOMPARE(p.RichTextBox1().BackColor(), prefs::defaultBackColor);
        // Loading must leave the prompt at rest: the timer is off and the button still offers to
        // start. The click at the end is what sets it running.
        QVERIFY(!p.Timer().Enabled());
        QCOMPARE(p.cmdScroll().text(), QStringLiteral("Start Scroll"));
        // Long enough to scroll through several screens.
        const platform::ScrollBarInfo info = p.RichTextBox1().verticalScrollInfo();
        // The scroll range must be more than four times the page, so the text cannot fit within a
        // few screens.
        QVERIFY2(info.nMax > 4 * info.nPage, qPrintable(QStringLiteral("%1 of %2").arg(info.nMax).arg(info.nPage)));

        // With the toolbar hidden, a left click on the text starts the run.
        QTest::mouseClick(p.RichTextBox1().viewport(), Qt::LeftButton, {}, QPoint(200, 200));
        // Starting the run is also where a marker would be added, and it must raise no message.
        QVERIFY(p.Timer().Enabled());
        QVERIFY(fx.messages.empty());
    }

    void againDiscardsEdits()
    {
        ProgramFixture fx;
        frmMain& m = frmMain::instance();
        m.Show();
        m.mnuDemo().trigger();
        platform::RichTextBox& box = frmPrompt::instance().RichTextBox1();
        // Both the text and the RTF are kept, since a reload could bring the words back and still
        // lose formatting.
        const QString text = box.Text();
        const QString rtf = box.TextRTF();
        // Position 30 is the start of paragraph 8: four empty lines, 23 characters and a line end,
        // then two more empty lines. The 40 characters take in the whole heading and run on into
        // paragraph 10, so the edit damages text, formatting and paragraph count together.
        box.setSelStart(30);
        box.setSelLength(40);
        box.setSelText(QStringLiteral("edited"));
        QVERIFY(box.Text() != text);

        // The prompt is closed first, as it would be before choosing the demonstration again from
        // the main window. The box reference stays in use across the reload.
        frmPrompt::instance().cmdClose_Click();
        m.LoadDemonstration();
        QCOMPARE(box.Text(), text);
        QCOMPARE(box.TextRTF(), rtf);
    }

    void failureNamesTheDemoFile()
    {
        ProgramFixture fx;
        frmMain& m = frmMain::instance();
        m.Show();
        // The text lacks the RTF opening, so the load fails after the command has begun.
        script::setDemonstrationRtfForTesting(QStringLiteral("This is not RTF."));
        m.LoadDemonstration();
        QCOMPARE(fx.messages.size(), std::size_t(1));
        // The message names a Demo.rtf beside the program, although the text came from the test.
        // Qt gives the folder with forward slashes, so the whole string is converted before
        // comparing.
        const QString expected = QStringLiteral("Error loading ") + QCoreApplication::applicationDirPath() + QDir::separator() +
                                 QStringLiteral("Demo.rtf");
        QCOMPARE(fx.messages[0].text, QDir::toNativeSeparators(expected));
        QCOMPARE(fx.messages[0].icon, platform::MessageIcon::None);
        QCOMPARE(fx.messages[0].title, QStringLiteral("Lectavo 2.0"));
        // It ended where it failed: nothing was enabled, the main window is still in front.
        QVERIFY(m.form().isVisible());
        QVERIFY(!frmPrompt::instance().isVisible());
        // A successful load enables these two buttons, so finding them disabled shows that the
        // command stopped before that step.
        QVERIFY(!m.cmdSave().isEnabled());
        QVERIFY(!m.cmdPrompt().isEnabled());
    }
};

QTEST_MAIN(tst_Demonstration)
#include "tst_demonstration.moc"
