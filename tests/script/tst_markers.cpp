// Markers of a script: named places at the start of paragraphs, kept in the document, saved as RTF
// bookmarks and read back from them, and read from "#" lines of plain text.
#include "ScriptTestSupport.h"
#include "document/rtf/ParagraphMarker.h"
#include "document/rtf/Rtf.h"
#include "prompt/PromptMarkers.h"
#include "script/CueText.h"
#include "script/Markers.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using scripttest::DialogAnswers;
using testsupport::ProgramFixture;

namespace {

using Places = QList<QPair<QString, int>>; // name as written, paragraph

// Reduces each marker to its name and paragraph so that a whole script compares in one step. Title
// and target time are left out, and tests that care about them ask markersOf directly. Paragraphs
// count from 0.
Places placesOf(const QTextDocument& document)
{
    Places places;
    for (const script::Marker& m : script::markersOf(document))
        places.append({m.name, m.paragraph});
    return places;
}

// Reads the prompt's live document on each call, so a test can call it again after every key press
// or reopened file.
Places promptPlaces() { return placesOf(*frmPrompt::instance().RichTextBox1().document()); }

// Supplies the header and the closing brace, so a row gives just the paragraphs. The declared code
// page 1252 is what makes \'e9 in a name read as é.
std::unique_ptr<QTextDocument> readRtf(const QByteArray& body)
{
    return rtf::read("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\r\n" + body + "}\r\n");
}

QByteArray fixture(const char* name)
{
    // The folder macro is joined to "/" by the compiler, so the build has to define it as a quoted
    // string.
    return scripttest::readFile(QStringLiteral(LECTAVO_SCRIPT_FIXTURES "/") + QString::fromLatin1(name));
}

} // namespace

// The tests work at three depths: the RTF reader and writer on a bare QTextDocument, the program's
// own forms with file dialogs answered in advance, and the functions that parse, propose and look
// up marker names. The form tests queue the file name with choose before the call that asks for
// it.
class tst_Markers : public QObject {
    Q_OBJECT
private slots:
    void bookmarksRead_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<Places>("expected");
        QTest::newRow("at a paragraph's start")
            << QByteArray("One\\par {\\*\\bkmkstart Two}{\\*\\bkmkend Two}Two\\par Three\\par")
            << Places{{QStringLiteral("Two"), 1}};
        // A marker belongs to a paragraph, not to a place in its text, so a bookmark set over some
        // words moves to the paragraph that holds its start.
        QTest::newRow("in the middle of a paragraph: its start")
            << QByteArray("One\\par Two {\\*\\bkmkstart Mid}middle{\\*\\bkmkend Mid} end\\par")
            << Places{{QStringLiteral("Mid"), 1}};
        QTest::newRow("before the first text")
            << QByteArray("{\\*\\bkmkstart Top}{\\*\\bkmkend Top}\\pard First\\par") << Places{{QStringLiteral("Top"), 0}};
        // The closing bookmark is named x and the marker is read all the same, so the name and
        // place come from bkmkstart. The escaped braces become part of the name instead of ending
        // the group.
        QTest::newRow("spaces, a target, escapes") << QByteArray("{\\*\\bkmkstart Caf\\'e9 \\{1\\} [1:30]}{\\*\\bkmkend x}A\\par")
                                                   << Places{{QStringLiteral("Caf\u00e9 {1} [1:30]"), 0}};
        // 9731 is 0x2603. The question mark after it is the fallback for readers without Unicode
        // and must not end up in the name.
        QTest::newRow("unicode name") << QByteArray("{\\*\\bkmkstart \\u9731?Sun}A\\par")
                                      << Places{{QStringLiteral("\u2603Sun"), 0}};
        // Names that begin with an underscore are passed over. The default name test below depends
        // on this rule.
        QTest::newRow("a word processor's own bookmarks are no markers")
            << QByteArray("{\\*\\bkmkstart _GoBack}{\\*\\bkmkend _GoBack}A\\par {\\*\\bkmkstart _Toc1}B\\par") << Places{};
        // A paragraph holds one marker, and the first bookmark wins, so a later one in the same
        // paragraph is dropped on reading.
        QTest::newRow("the first of two in a paragraph")
            << QByteArray("{\\*\\bkmkstart First}{\\*\\bkmkstart Second}A\\par B\\par") << Places{{QStringLiteral("First"), 0}};
        QTest::newRow("in a footnote: no place of the script")
            << QByteArray("A{\\footnote {\\*\\bkmkstart Note}note}\\par B\\par") << Places{};
        QTest::newRow("a name cut off by the end of the file") << QByteArray("A\\par {\\*\\bkmkstart Cut") << Places{};
        QTest::newRow("in a table row") << QByteArray("\\trowd\\intbl {\\*\\bkmkstart Row}a\\cell b\\cell\\row After\\par")
                                        << Places{{QStringLiteral("Row"), 0}};
    }
    void bookmarksRead()
    {
        QFETCH(QByteArray, body);
        QFETCH(Places, expected);
        const auto document = readRtf(body);
        QCOMPARE(placesOf(*document), expected);
    }

    // What the writer writes reads back to the same markers at the same paragraphs, and the
    // bookmark is the standard, empty one at the paragraph's start.
    void bookmarksWrittenAndReadBack_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << QStringLiteral("Weather");
        QTest::newRow("target") << QStringLiteral("Weather [1:30]");
        // Written raw, these characters would open or close groups or start a control word, so the
        // name survives only if the writer escapes it and the reader undoes that.
        QTest::newRow("braces and backslash") << QStringLiteral("a{b}\\c");
        QTest::newRow("beyond code page 1252") << QStringLiteral("\u65e5\u672c \u2600");
    }
    void bookmarksWrittenAndReadBack()
    {
        QFETCH(QString, name);
        QTextDocument document;
        document.setPlainText(QStringLiteral("First\nSecond\nThird"));
        QVERIFY(script::setMarker(document, 1, name));
        QVERIFY(script::setMarker(document, 2, QStringLiteral("Close")));
        const QByteArray written = rtf::write(document);
        // The bookmark has to come straight after \pard, before any text of the paragraph.
        QVERIFY2(written.contains("\\pard{\\*\\bkmkstart "), written.constData());
        // One start and one end for each of the two markers. A start without its end, or a marker
        // written twice, would show in these counts.
        QCOMPARE(written.count("{\\*\\bkmkstart "), 2);
        QCOMPARE(written.count("{\\*\\bkmkend "), 2);
        const auto back = rtf::read(written);
        // The parentheses around the list are needed because the preprocessor splits macro
        // arguments at commas inside braces. The same holds for the other comparisons with a
        // Places list of several entries.
        QCOMPARE(placesOf(*back), (Places{{name, 1}, {QStringLiteral("Close"), 2}}));
        // The names must not leak into the script's visible text.
        QCOMPARE(back->toPlainText(), document.toPlainText());
    }

    // A script without markers is written exactly as before: no bookmark at all.
    void noMarkersNoBookmarks()
    {
        QTextDocument document;
        document.setPlainText(QStringLiteral("First\nSecond"));
        QVERIFY(!rtf::write(document).contains("bkmk"));
    }

    // A file LibreOffice Writer made from a document with bookmarks (tests/script/fixtures:
    // running-order.fodt converted with soffice --headless --convert-to rtf) opens with them as
    // markers: point bookmarks and one set over words in the middle of a paragraph.
    void libreOfficeBookmarksOpen()
    {
        ProgramFixture fx;
        DialogAnswers dialog;
        frmMain::instance().Show();
        // The answer is set before OpenScript runs, since the dialog is answered from it during
        // that call.
        dialog.choose(scripttest::writeFile(fx.dir, QStringLiteral("order.rtf"), fixture("running-order.rtf")));
        frmMain::instance().OpenScript();
        QVERIFY(fx.messages.empty());
        QCOMPARE(promptPlaces(), (Places{{QStringLiteral("Headlines"), 0},
                                         {QStringLiteral("A12 Council [0:45]"), 2},
                                         {QStringLiteral("Weather [1:30]"), 4},
                                         {QStringLiteral("Close"), 6}}));
        const auto markers = script::markersOf(*frmPrompt::instance().RichTextBox1().document());
        // The bracketed time at the end goes into target and the rest becomes the title, in
        // seconds: [0:45] is 45 and [1:30] is 60 + 30 = 90. A marker without brackets has no
        // target at all, which differs from a target of 0.
        QCOMPARE(markers[1].title, QStringLiteral("A12 Council"));
        QCOMPARE(markers[1].target, std::optional<double>(45));
        QCOMPARE(markers[2].target, std::optional<double>(90));
        QCOMPARE(markers[0].target, std::nullopt);
    }

    // Plain text: a paragraph that begins with "#" is a marker named by the rest of its line, and
    // shows as written.
    void hashLinesOfPlainText()
    {
        ProgramFixture fx;
        DialogAnswers dialog;
        frmMain::instance().Show();
        // The lines cover the cases: one or two hashes, a hash with nothing after it, a hash
        // inside a line, and a hash with no space behind it. Each CR LF pair ends one paragraph,
        // so "#Close" is paragraph 7.
        const QByteArray text = "# Headlines\r\nGood evening.\r\n## A12 Council [0:45]\r\nThe council met.\r\n"
                                "#\r\nA rule above.\r\nNot # a marker\r\n#Close\r\nGood night.\r\n";
        dialog.choose(scripttest::writeFile(fx.dir, QStringLiteral("order.txt"), text));
        frmMain::instance().OpenScript();
        // The lone "#" at paragraph 4 has no name and gives no marker, and neither does paragraph
        // 6, where the hash is not the first character.
        QCOMPARE(
            promptPlaces(),
            (Places{{QStringLiteral("Headlines"), 0}, {QStringLiteral("A12 Council [0:45]"), 2}, {QStringLiteral("Close"), 7}}));
        platform::RichTextBox& box = frmPrompt::instance().RichTextBox1();
        QVERIFY(box.Text().startsWith(QStringLiteral("# Headlines\nGood evening.\n## A12 Council [0:45]\n")));
        // Reading the file is not a step Ctrl+Z takes back.
        QVERIFY(!box.document()->isUndoAvailable());
    }

    // The operator's journey through the real prompt: F2 sets a marker at the paragraph at the
    // reading height, named by its first words; Shift+F2 removes it; Save writes the RTF, and
    // opening that file again gives the same markers at the same paragraphs.
    void setRemoveSaveReopen()
    {
        ProgramFixture fx;
        DialogAnswers dialog;
        frmMain& m = frmMain::instance();
        m.Show();
        QByteArray text;
        // The paragraphs number themselves within their first four words, so each default marker
        // name is different and shows which paragraph it came from.
        for (int i = 0; i < 40; ++i)
            text += "Paragraph number " + QByteArray::number(i) + " of the script, long enough to read.\r\n";
        dialog.choose(scripttest::writeFile(fx.dir, QStringLiteral("talk.txt"), text));
        m.OpenScript();
        m.ShowPrompt();
        frmPrompt& p = frmPrompt::instance();
        QVERIFY(p.isVisible());
        // Focus goes to a widget of the active window, so without this the setFocus call in markAt
        // might have no effect.
        QApplication::setActiveWindow(&p.form());
        QCOMPARE(promptPlaces(), Places{});

        // Scrolls, checks the position, then presses F2. A failed QCOMPARE returns from this
        // lambda and not from the test: the failure is recorded, no key is sent, and the later
        // comparisons still run.
        const auto markAt = [&](int paragraph, Qt::KeyboardModifiers modifiers) {
            p.jumpTo(prompt::PromptMarkers::instance().readingPosition(paragraph));
            // F2 acts on the paragraph at the reading height, so this makes sure the jump arrived
            // before the key is pressed. Otherwise a scrolling error would look like a marker
            // error.
            QCOMPARE(prompt::PromptMarkers::instance().paragraphAtReadingHeight(), paragraph);
            // Keys go to the control that has the focus, as they do for the operator.
            p.Slider().setFocus();
            QTest::keyClick(&p.Slider(), Qt::Key_F2, modifiers);
        };
        markAt(3, Qt::NoModifier);
        markAt(12, Qt::NoModifier);
        markAt(20, Qt::NoModifier);
        QCOMPARE(promptPlaces(), (Places{{QStringLiteral("Paragraph number 3 of"), 3},
                                         {QStringLiteral("Paragraph number 12 of"), 12},
                                         {QStringLiteral("Paragraph number 20 of"), 20}}));
        // A second F2 on a marked paragraph leaves its marker as it is.
        markAt(12, Qt::NoModifier);
        QCOMPARE(promptPlaces().size(), 3);
        markAt(12, Qt::ShiftModifier);
        QCOMPARE(promptPlaces(),
                 (Places{{QStringLiteral("Paragraph number 3 of"), 3}, {QStringLiteral("Paragraph number 20 of"), 20}}));
        // Shift+F2 where there is no marker changes nothing.
        markAt(13, Qt::ShiftModifier);
        QCOMPARE(promptPlaces().size(), 2);

        const QString saved = fx.dir.filePath(QStringLiteral("talk.rtf"));
        dialog.choose(saved);
        p.cmdSave_Click();
        QVERIFY(fx.messages.empty());
        // The closing brace is part of the search, so the name has to end exactly there and cannot
        // be longer in the file.
        QVERIFY(scripttest::readFile(saved).contains("{\\*\\bkmkstart Paragraph number 20 of}"));

        // The prompt is closed and the file opened again, so the markers compared below come from
        // the saved RTF and not from the document edited above.
        p.cmdClose_Click();
        dialog.choose(saved);
        m.OpenScript();
        QCOMPARE(promptPlaces(),
                 (Places{{QStringLiteral("Paragraph number 3 of"), 3}, {QStringLiteral("Paragraph number 20 of"), 20}}));
        QVERIFY(p.RichTextBox1().Text().startsWith(QStringLiteral("Paragraph number 0 of the script")));
    }

    // The end marker rewrites the script's ending through RTF: the markers stay where they were,
    // one near the end included.
    void endMarkerKeepsMarkers()
    {
        ProgramFixture fx;
        platform::RichTextBox& box = frmPrompt::instance().RichTextBox1();
        // Neither bookmark has an end, which does not keep them from being read as markers. The
        // second one sits on the last paragraph, right where the block is attached.
        box.setTextRTF(QString::fromLatin1("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 {\\*\\bkmkstart Open}One\\par "
                                           "Two\\par {\\*\\bkmkstart Last}Three\\par }"));
        Module1::AppendEndMarker();
        QVERIFY(box.Text().endsWith(QStringLiteral("__END__")));
        QCOMPARE(promptPlaces(), (Places{{QStringLiteral("Open"), 0}, {QStringLiteral("Last"), 2}}));
    }

    // A marked paragraph split by Enter hands its format to both halves: still one marker, at the
    // first; removing it leaves none behind in the other half. Ctrl+Z brings a removed one back.
    void editsKeepOneMarker()
    {
        QTextDocument document;
        document.setPlainText(QStringLiteral("Intro\nWeather today\nClose"));
        QVERIFY(script::setMarker(document, 1, QStringLiteral("Weather")));
        QTextCursor cursor(document.findBlockByNumber(1));
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.insertBlock();
        cursor.insertText(QStringLiteral("and tomorrow"));
        QCOMPARE(placesOf(document), (Places{{QStringLiteral("Weather"), 1}}));
        // A marker set on the new half is a marker of its own.
        QVERIFY(script::setMarker(document, 2, QStringLiteral("Tomorrow")));
        // Setting a name on the second half makes it count as a marker, where before it merely
        // carried the inherited format. The first half keeps its own.
        QCOMPARE(placesOf(document), (Places{{QStringLiteral("Weather"), 1}, {QStringLiteral("Tomorrow"), 2}}));
        QVERIFY(script::removeMarker(document, 2));
        QVERIFY(script::removeMarker(document, 1));
        QCOMPARE(placesOf(document), Places{});
        // Removing where there is nothing returns false. It also leaves no step on the undo stack
        // that would get in the way of the undo below.
        QVERIFY(!script::removeMarker(document, 1));
        // One undo takes back the latest removal, the one on paragraph 1. "Tomorrow" was removed
        // before it and stays gone.
        document.undo();
        QCOMPARE(placesOf(document), (Places{{QStringLiteral("Weather"), 1}}));
    }

    void defaultNames_data()
    {
        QTest::addColumn<QString>("paragraph");
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("expected");
        // Leading and repeated spaces vanish, because the name is put together from words and not
        // cut out of the text.
        QTest::newRow("first four words") << QStringLiteral("  The weather  for the weekend ahead") << QStringList()
                                          << QStringLiteral("The weather for the");
        // Taken names are compared without regard to case: "weather" blocks "Weather", so a number
        // is added, starting at 2.
        QTest::newRow("taken: numbered") << QStringLiteral("Weather") << QStringList{QStringLiteral("weather")}
                                         << QStringLiteral("Weather 2");
        // With no words to use, the name is built from a number instead: one marker exists
        // already, so this is the second.
        QTest::newRow("no words") << QStringLiteral("   ") << QStringList{QStringLiteral("A")} << QStringLiteral("Marker 2");
        // The leading underscores are removed because a bookmark that begins with one is not read
        // back as a marker, so the name would be lost after saving.
        QTest::newRow("no hidden-bookmark look") << QStringLiteral("__END__") << QStringList() << QStringLiteral("END__");
        // The cut comes at 40 characters: the first word has 34 letters and "-and-m" adds 6.
        QTest::newRow("long words cut") << QStringLiteral("Supercalifragilisticexpialidocious-and-more-and-more") << QStringList()
                                        << QStringLiteral("Supercalifragilisticexpialidocious-and-m");
    }
    void defaultNames()
    {
        QFETCH(QString, paragraph);
        QFETCH(QStringList, taken);
        QFETCH(QString, expected);
        QTextDocument document;
        document.setPlainText(paragraph);
        std::vector<script::Marker> markers;
        for (const QString& t : taken)
            markers.push_back(script::parseMarkerName(t));
        QCOMPARE(script::defaultMarkerName(document.begin(), markers), expected);
    }

    void targets_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::addColumn<double>("target"); // -1: none
        QTest::newRow("m:ss") << QStringLiteral("Weather [1:30]") << QStringLiteral("Weather") << 90.0;
        // 1 × 3600 + 2 × 60 + 3 = 3723. The space before the bracket is optional.
        QTest::newRow("h:mm:ss, no space") << QStringLiteral("Film[1:02:03]") << QStringLiteral("Film") << 3723.0;
        QTest::newRow("spaces inside") << QStringLiteral("Sport [ 0:45 ] ") << QStringLiteral("Sport") << 45.0;
        QTest::newRow("no target") << QStringLiteral("Close") << QStringLiteral("Close") << -1.0;
        // Seconds above 59 make it no time at all, so the bracket stays in the title. The same
        // goes for a bracket that is not at the end or holds no time.
        QTest::newRow("seconds past 59") << QStringLiteral("Odd [1:75]") << QStringLiteral("Odd [1:75]") << -1.0;
        QTest::newRow("not at the end") << QStringLiteral("[1:30] Weather") << QStringLiteral("[1:30] Weather") << -1.0;
        QTest::newRow("a direction, no time") << QStringLiteral("Intro [VT]") << QStringLiteral("Intro [VT]") << -1.0;
    }
    void targets()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        QFETCH(double, target);
        const script::Marker m = script::parseMarkerName(name);
        QCOMPARE(m.title, title);
        // The table column is a plain double, so -1 stands for "none" and is turned into an empty
        // optional here.
        QCOMPARE(m.target, target < 0 ? std::nullopt : std::optional<double>(target));
    }

    // What the operator types counts from 1, while the result is an index from 0: "3" gives 2, the
    // Weather marker. A number outside the list finds nothing.
    void typedMarkers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("expected"); // -1: none
        QTest::newRow("number") << QStringLiteral("3") << 2;
        QTest::newRow("number past the last") << QStringLiteral("9") << -1;
        QTest::newRow("number zero") << QStringLiteral("0") << -1;
        QTest::newRow("slug of a name") << QStringLiteral("a12") << 1;
        QTest::newRow("whole name with target") << QStringLiteral("weather [1:30]") << 2;
        QTest::newRow("title") << QStringLiteral("WEATHER") << 2;
        // A bare number that fits the list is taken as a position, so "2" is the second marker.
        QTest::newRow("a number before a name's beginning") << QStringLiteral("2") << 1;
        QTest::newRow("the only beginning") << QStringLiteral("clo") << 4;
        // "a1" begins both A12 Council and A13 Roads. When a beginning fits more than one marker
        // none is chosen, whereas "clo" fits Close alone and is accepted.
        QTest::newRow("two beginnings") << QStringLiteral("a1") << -1;
        QTest::newRow("nothing like it") << QStringLiteral("sport") << -1;
    }
    void typedMarkers()
    {
        QFETCH(QString, typed);
        QFETCH(int, expected);
        std::vector<script::Marker> markers;
        // The order of this list fixes the expected indexes above, so a name inserted in the
        // middle would shift the rows.
        for (const char* name : {"Headlines", "A12 Council [0:45]", "Weather [1:30]", "A13 Roads", "Close"})
            markers.push_back(script::parseMarkerName(QString::fromLatin1(name)));
        const auto found = script::findTypedMarker(markers, typed);
        QCOMPARE(found.value_or(-1), expected);
    }

    void cueSpans_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("blanked");
        // Each character of a cue, brackets included, becomes one space, so the text keeps its
        // length and positions in it still match: "[PAUSE]" turns into 7 spaces between the 2 that
        // were there.
        QTest::newRow("one") << QStringLiteral("Hello [PAUSE] there") << QStringLiteral("Hello         there");
        // The inner bracket does not end the outer cue. "[A [b] c]" is blanked as one span of 9
        // characters.
        QTest::newRow("two, nested") << QStringLiteral("[A [b] c]x[D]") << QStringLiteral("         x   ");
        QTest::newRow("unclosed is text") << QStringLiteral("Price [see note") << QStringLiteral("Price [see note");
        QTest::newRow("a closing bracket alone is text") << QStringLiteral("a] b") << QStringLiteral("a] b");
        // The bracket opened in the first paragraph stays text although a closing one follows in
        // the next, and "[e]" after it is still recognised as a cue of its own.
        QTest::newRow("never across paragraphs") << QStringLiteral("a [b\nc] d [e]") << QStringLiteral("a [b\nc] d    ");
    }
    void cueSpans()
    {
        QFETCH(QString, text);
        QFETCH(QString, blanked);
        QCOMPARE(script::withoutCueText(text), blanked);
    }
};

QTEST_MAIN(tst_Markers)
#include "tst_markers.moc"
