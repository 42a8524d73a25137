/*
 * These tests check how a script gets its closing __END__ block, at three levels: the rule on an
 * RTF string, the form that takes a loaded document, and Module1::AppendEndMarker acting on the
 * prompt's text box. The string rule is pinned first against literal results. The other two levels
 * are then held to it: each test writes a document out as RTF, puts that through the string rule,
 * and expects the same script back. Table-driven slots take their rows from the slot of the same
 * name ending in _data. Tests that go through the forms create a ProgramFixture before they ask
 * for an instance.
 */
#include "ScriptTestSupport.h"
#include "document/rtf/Rtf.h"
#include "script/EndMarker.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>

using testsupport::ProgramFixture;

namespace {

// A script as a file loads it: RTF through the reader, anything else as plain text, then the
// control's font.
std::unique_ptr<QTextDocument> loaded(const QString& content)
{
    std::unique_ptr<QTextDocument> document;
    // The opening characters decide the route. An RTF literal here is plain ASCII with its other
    // characters written as escapes, so toLatin1 loses nothing; plain text stays a QString and may
    // hold any Unicode.
    if (content.startsWith(QStringLiteral("{\\rtf"))) {
        document = rtf::read(content.toLatin1());
    } else {
        document = std::make_unique<QTextDocument>();
        document->setPlainText(content);
    }
    // The default font reaches text that names no font of its own. Both sides of a comparison need
    // the same one, or their renderings would differ for a reason unrelated to the marker.
    document->setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 18));
    return document;
}

// Draws the document at a fixed width so that two equal documents wrap alike and can be compared
// pixel by pixel. Drawing stops at 4000 pixels of height; anything below that is left out of the
// comparison.
QImage rendered(QTextDocument& document)
{
    // The width has to be set before the height is asked for, because the height depends on where
    // lines wrap. Adding 1 after the cast makes up for the lost fraction: a height of 100.4 gives
    // 101 rows.
    document.setTextWidth(480);
    QImage image(480, std::min(4000, int(document.size().height()) + 1), QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so without the fill two renderings of the same
    // document could differ in their background.
    image.fill(Qt::white);
    QPainter painter(&image);
    document.drawContents(&painter);
    return image;
}

// Builds a 4 by 3 PNG in memory and returns it as hex digits, the form in which an RTF \pict group
// carries its data. The single yellow pixel keeps the picture from being uniform, so a mirrored
// copy would not compare equal.
QString pngPictureHex()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(QColor(20, 90, 200));
    image.setPixelColor(1, 1, Qt::yellow);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(png.toHex());
}

// How the document form of the rule got its result. Appended: the same object, extended in place.
// Unchanged: the same object with the same text. ReadBack: another object, made by going through
// RTF.
enum class Outcome { Appended, Unchanged, ReadBack };

} // namespace
// Lets the enum travel through QVariant as a test data column. It specialises a Qt template, so it
// has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Outcome)

class tst_EndMarker : public QObject {
    Q_OBJECT
private slots:
    void blockIsTheSeventySixCharacterFragment()
    {
        // The two checks below pin 35 characters at the start and 22 at the end. The 19 between
        // them are held by the length alone, so an edit there that keeps the length passes
        // unnoticed here.
        QCOMPARE(script::endMarkerBlock.size(), 76);
        QVERIFY(script::endMarkerBlock.startsWith(QStringLiteral("\\fs144\\par\\par\\par\\par\\par\\par\\par ")));
        QVERIFY(script::endMarkerBlock.endsWith(QStringLiteral("\\cf1\\f0\\fs144 __END__}")));
    }

    // The rule cuts at the last closing brace and drops the one character before it as well. In
    // "{\rtf1 Hello\par }" the brace is at index 17, so the first 16 characters stay and the space
    // goes. The block brings its own closing brace.
    void ruleOnRtfText_data()
    {
        QTest::addColumn<QString>("rtf");
        QTest::addColumn<QString>("expected"); // "=" for unchanged, else the kept text before the block
        const QString block = script::endMarkerBlock;
        QTest::newRow("par, CR LF, brace, CR LF: keeps the CR")
            << QStringLiteral("{\\rtf1 Hello\\par\r\n}\r\n") << QStringLiteral("{\\rtf1 Hello\\par\r");
        QTest::newRow("par, space, brace: keeps the par")
            << QStringLiteral("{\\rtf1 Hello\\par }") << QStringLiteral("{\\rtf1 Hello\\par");
        // The braces of the font table are left as they are; searching for the first closing brace
        // instead would cut the script in the middle of its header.
        QTest::newRow("only the last brace counts") << QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 Hi\\par }\r\n")
                                                    << QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 Hi\\par");
        QTest::newRow("word in the text") << QStringLiteral("{\\rtf1 The end: __END__\\par }") << QStringLiteral("=");
        QTest::newRow("word inside a longer word") << QStringLiteral("{\\rtf1 x__END__y\\par }") << QStringLiteral("=");
        // The string rule searches the raw RTF, so a word in the title counts even though the
        // reader of the script never sees it. Compare the title row of the loaded-script test,
        // where the block is appended.
        QTest::newRow("word outside the text")
            << QStringLiteral("{\\rtf1{\\info{\\title __END__}}Hi\\par }") << QStringLiteral("=");
        QTest::newRow("lower case is not the word")
            << QStringLiteral("{\\rtf1 __end__\\par }") << QStringLiteral("{\\rtf1 __end__\\par");
        QTest::newRow("mixed case is not the word")
            << QStringLiteral("{\\rtf1 __End__\\par }") << QStringLiteral("{\\rtf1 __End__\\par");
        QTest::newRow("one underscore short") << QStringLiteral("{\\rtf1 _END__\\par }") << QStringLiteral("{\\rtf1 _END__\\par");
        // With no brace, or with nothing before it, there is no text to keep and the result is the
        // block alone.
        QTest::newRow("no brace keeps nothing") << QStringLiteral("plain words") << QString();
        QTest::newRow("brace first keeps nothing") << QStringLiteral("}") << QString();
    }
    void ruleOnRtfText()
    {
        QFETCH(QString, rtf);
        QFETCH(QString, expected);
        const QString result = script::withEndMarker(rtf);
        QCOMPARE(result, expected == QStringLiteral("=") ? rtf : expected + script::endMarkerBlock);
        // A second pass never adds a second block.
        QCOMPARE(script::withEndMarker(result), result);
    }

    // Opening a file appends the block to the document as read, not to its RTF: the script must
    // come out as reading the rule's result on its RTF makes it. Where the document alone cannot
    // tell (the word split across runs, text the RTF does not carry back), it goes through the RTF.
    void aLoadedScriptComesOutAsItsRtfWithTheBlockReads_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<Outcome>("outcome");
        // The header leaves the outermost group open, and each row that uses it adds the closing
        // brace. Colour entry 0 is the empty one before the first semicolon, so \cf1 is red, \cf2
        // green and \highlight3 yellow.
        const QString head = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}"
                                            "{\\f1\\fswiss Arial;}{\\f2\\fmodern Courier New;}}{\\colortbl ;"
                                            "\\red200\\green0\\blue0;\\red0\\green120\\blue0;\\red255\\green255\\blue0;}");
        // The goal sizes are in twips, 20 to a point: 600 by 450 shows the picture at 30 by 22.5
        // points, in the same 4 to 3 ratio as its pixels.
        const QString png = QStringLiteral("{\\pict\\pngblip\\picw4\\pich3\\picwgoal600\\pichgoal450 %1}").arg(pngPictureHex());
        const QString metafile = QStringLiteral("{\\pict\\wmetafile8\\picw100\\pich100\\picwgoal900\\pichgoal600 0102}");
        using O = Outcome;
        QTest::newRow("plain text") << QStringLiteral("First line\nSecond line\n\nFourth, after an empty one") << O::Appended;
        QTest::newRow("plain text, empty") << QString() << O::Appended;
        QTest::newRow("plain text ending in a line end") << QStringLiteral("Text\n") << O::Appended;
        QTest::newRow("plain text, tabs, no-break space, unicode")
            << QStringLiteral("A\tB\u00a0C Gr\u00fc\u00dfe \u03ba\u03b1\u03bb \u65e5\u672c \u20ac \u0081 ") +
                   QString::fromUtf8("\U0001F600")
            << O::Appended;
        QTest::newRow("plain text, control characters") << QStringLiteral("Bell\a and form\f feed") << O::ReadBack;
        QTest::newRow("plain text, object character") << QStringLiteral("A \ufffc B") << O::ReadBack;
        // Half of a surrogate pair stands for no character. The emoji two groups up is a complete
        // pair and is appended to in place, while this one has to take the route through RTF.
        QTest::newRow("plain text, lone surrogate") << QStringLiteral("A ") + QChar(0xD800) + QStringLiteral(" B") << O::ReadBack;
        QTest::newRow("empty RTF") << QStringLiteral("{\\rtf1 }") << O::Appended;
        QTest::newRow("unicode RTF") << head + QStringLiteral("\\f1\\fs40 Gr\\u252?\\'dfe, \\u954?\\u945?\\u955?, "
                                                              "\\u26085?\\u26412?, \\u-10179?\\u-8704?\\par }")
                                     << O::Appended;
        // The block starts with a font size and no \pard, so its empty lines carry on with the
        // last paragraph's alignment, indents and character format. An append that started from a
        // fresh format would fail on this row.
        QTest::newRow("formatted, last paragraph centred, indented, bold, red on yellow")
            << head +
                   QStringLiteral("\\f1\\fs30 Plain {\\b bold} {\\i italic} {\\ul under} {\\strike struck} {\\f2 mono}\\par "
                                  "\\pard\\qj\\li300 Justified\\par \\pard\\qc\\li720\\ri360\\fi-240\\sb120\\sa240\\f1\\fs56\\b"
                                  "\\cf1\\highlight3 Closing words\\par }")
            << O::Appended;
        // The bold group closes before \par, so the paragraph mark goes back to the plain 15 point
        // format. What follows the script continues from that mark and not from the last visible
        // word.
        QTest::newRow("last paragraph's mark unlike its text")
            << head + QStringLiteral("\\f0\\fs30 Text {\\b\\fs60\\cf2 bold green words}\\par }") << O::Appended;
        // The block asks for \cf1 while the script uses no colour. The next two rows vary what the
        // first colour in use is, since the marker takes its colour from the table written for the
        // script.
        QTest::newRow("no colour anywhere") << QStringLiteral("{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs30 Plain\\par }")
                                            << O::Appended;
        QTest::newRow("first colour a highlight")
            << head + QStringLiteral("\\f0 Plain {\\highlight2 marked} {\\cf1 red}\\par }") << O::Appended;
        QTest::newRow("first colour on an empty line's mark")
            << head + QStringLiteral("\\f0 Plain\\par {\\cf2\\par} Then {\\cf1 red}\\par }") << O::Appended;
        QTest::newRow("pictures") << head + QStringLiteral("Before ") + png + QStringLiteral(" after\\par ") + metafile +
                                         QStringLiteral("\\par }")
                                  << O::Appended;
        QTest::newRow("picture last") << head + QStringLiteral("Text\\par \\qc ") + png + QStringLiteral("}") << O::Appended;
        QTest::newRow("table") << head + QStringLiteral("\\trowd\\cellx2000\\cellx4000 A1\\cell B1\\cell\\row"
                                                        "\\trowd\\cellx2000\\cellx4000 A2\\cell\\cell\\row Tail\\par }")
                               << O::Appended;
        QTest::newRow("table last") << head + QStringLiteral("Head\\par\\trowd\\cellx2000\\cellx4000 A1\\cell B1\\cell\\row }")
                                    << O::Appended;
        QTest::newRow("ends with empty lines of another size")
            << head + QStringLiteral("Text\\par\\fs80\\par\\par }") << O::Appended;
        // \line breaks the line inside a paragraph, so the script's last paragraph stays one block
        // and the new blocks have to follow it as a whole.
        QTest::newRow("ends with a line break") << head + QStringLiteral("Text\\line\\par }") << O::Appended;
        // The expected result is Appended, so a word in hidden text does not count: the RTF
        // written from the loaded document no longer holds it.
        QTest::newRow("hidden word at the end") << head + QStringLiteral("Shown {\\v hidden __END__}\\par }") << O::Appended;
        QTest::newRow("word in the title only") << QStringLiteral("{\\rtf1{\\info{\\title __END__}}Intro\\par }") << O::Appended;
        QTest::newRow("word in an unused font's name")
            << QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 __END__ Sans;}}\\f0 Intro\\par }") << O::Appended;
        QTest::newRow("lower-case word") << head + QStringLiteral("Text __end__\\par }") << O::Appended;
        QTest::newRow("ends with the marker")
            << head + QStringLiteral("Text\\par\\fs144\\par\\par \\pard\\cf1\\f0\\fs144 __END__}") << O::Unchanged;
        QTest::newRow("word in the middle") << head + QStringLiteral("A __END__ B\\par More\\par }") << O::Unchanged;
        // The font is in use here, so its name goes into the written font table and the word is
        // found there. In the row with the unused font the name is not written and the block is
        // added.
        QTest::newRow("word in a used font's name")
            << QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 __END__ Sans;}}\\f0 Intro {\\f1 there}\\par }")
            << O::Unchanged;
        // The word sits among the picture's own control words, not in the text. A search of the
        // document's plain text would miss it, so the in-place decision has to look into kept
        // pictures too.
        QTest::newRow("word in a picture kept as RTF")
            << head + QStringLiteral("Text {\\pict\\wmetafile8\\picw10\\pich10{\\*\\blipuid __END__}0102}\\par }")
            << O::Unchanged;
        // The plain text reads __END__, but in the RTF the bold codes stand between the two
        // halves. The string rule does not find the word and adds the block, so the plain text
        // alone would give the wrong answer.
        QTest::newRow("word split by bold") << head + QStringLiteral("Intro __E{\\b ND__}\\par }") << O::ReadBack;
        QTest::newRow("word split by a picture")
            << head + QStringLiteral("Intro __EN") + png + QStringLiteral("D__\\par }") << O::ReadBack;
    }
    void aLoadedScriptComesOutAsItsRtfWithTheBlockReads()
    {
        QFETCH(QString, content);
        QFETCH(Outcome, outcome);
        // What the rule on the RTF makes of the script, read back.
        std::unique_ptr<QTextDocument> expected = loaded(content);
        // The expected side starts from the RTF written for the loaded document, not from the
        // row's own text. What the reader or writer drops, such as a title, is therefore gone
        // before the rule looks.
        const QString rtf = QString::fromLatin1(rtf::write(*expected));
        const QString rewritten = script::withEndMarker(rtf);
        // When the rule changes nothing, the document stays as loaded. Reading it back regardless
        // would compare against a round trip that the Unchanged outcome does not make.
        if (rewritten != rtf) {
            expected = rtf::read(rewritten.toLatin1());
            expected->setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 18));
        }

        std::unique_ptr<QTextDocument> script = loaded(content);
        // Kept for its address alone. Ownership moves into withEndMarker below, after which the
        // old document may no longer exist, so this pointer is compared and not followed.
        const QTextDocument* before = script.get();
        const QString textBefore = script->toPlainText();
        script = script::withEndMarker(std::move(script));

        QCOMPARE(script->toPlainText(), expected->toPlainText());
        QCOMPARE(script->blockCount(), expected->blockCount());
        // Text and block count say nothing about formats. Comparing the written RTF covers what
        // the file would hold, and the rendering after it covers what the reader of the script
        // would see.
        QCOMPARE(QString::fromLatin1(rtf::write(*script)), QString::fromLatin1(rtf::write(*expected)));
        QCOMPARE(rendered(*script), rendered(*expected));
        switch (outcome) {
        case Outcome::Appended:
            QVERIFY(script.get() == before);
            QVERIFY(script->toPlainText().endsWith(QStringLiteral("\n__END__")));
            // The growth is eight line ends and the seven letters of the word: one line end closes
            // the script's last paragraph and seven end the empty lines.
            QCOMPARE(script->toPlainText().size(), textBefore.size() + 15);
            break;
        case Outcome::Unchanged:
            QVERIFY(script.get() == before);
            QCOMPARE(script->toPlainText(), textBefore);
            break;
        case Outcome::ReadBack:
            QVERIFY(script.get() != before);
            break;
        }
    }

    void appendsOnceToTheScript()
    {
        ProgramFixture fx;
        platform::RichTextBox& box = frmPrompt::instance().RichTextBox1();
        box.setTextRTF(QString::fromLatin1(scripttest::sampleRtf));
        Module1::AppendEndMarker();
        const QString once = box.TextRTF();
        // Counting over the whole RTF, tables included, shows that the word was written once and
        // in one piece, which is what lets the second call recognise it.
        QCOMPARE(once.count(script::endMarkerWord), 1);
        Module1::AppendEndMarker();
        QCOMPARE(box.TextRTF(), once);
        QVERIFY(box.Text().startsWith(scripttest::sampleText));
    }

    void leavesAScriptWithTheWordAlone_data()
    {
        QTest::addColumn<QString>("rtf");
        QTest::newRow("word at the end") << QStringLiteral(
            "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs40 Intro\\par __END__\\par }");
        QTest::newRow("inside a longer word")
            << QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs40 A x__END__y B\\par }");
        // The word alone decides. The large empty lines before it are gone here, and the call does
        // not put them back.
        QTest::newRow("marker lines deleted, word kept")
            << QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs40 Text\\fs144 __END__\\par }");
    }
    void leavesAScriptWithTheWordAlone()
    {
        QFETCH(QString, rtf);
        ProgramFixture fx;
        platform::RichTextBox& box = frmPrompt::instance().RichTextBox1();
        box.setTextRTF(rtf);
        // Taken from the control and not from the row, because the control writes RTF of its own
        // that need not match the text it was given.
        const QString before = box.TextRTF();
        const QString text = box.Text();
        Module1::AppendEndMarker();
        QCOMPARE(box.TextRTF(), before);
        QCOMPARE(box.Text(), text);
    }

    // Start Scroll decides from the document where it can, not from the RTF: the script must come
    // out exactly as the rule on its RTF makes it, whichever way the word is held or split.
    void theScriptComesOutAsTheRuleOnItsRtfMakesIt_data()
    {
        QTest::addColumn<QString>("rtf");
        QTest::addColumn<QString>("appended"); // typed at the end with a tooltip on its second half
        QTest::addColumn<bool>("changes");
        const QString head = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs40 ");
        QTest::newRow("no word") << head + QStringLiteral("Intro\\par Outro\\par }") << QString() << true;
        QTest::newRow("word in the middle") << head + QStringLiteral("A __END__ B\\par More\\par }") << QString() << false;
        QTest::newRow("word split by bold: not in the RTF")
            << head + QStringLiteral("Intro __E{\\b ND__}\\par }") << QString() << true;
        // A split word must not end the search: the whole one in an earlier paragraph is in the
        // RTF and keeps the script as it is.
        QTest::newRow("word split by bold, whole further up")
            << head + QStringLiteral("__END__\\par Intro __E{\\b ND__}\\par }") << QString() << false;
        // The opposite of the bold rows: two runs in the document, but one unbroken word in the
        // RTF, because the property that parts them is not written.
        QTest::newRow("word split by a property the RTF leaves out")
            << head + QStringLiteral("Intro\\par }") << QStringLiteral("__END__") << false;
        // The header ends in the space that closes \fs40. It is cut off here so that the \info
        // group follows the control word directly.
        QTest::newRow("word in the title only")
            << head.left(head.size() - 1) + QStringLiteral("{\\info{\\title __END__}} Intro\\par }") << QString() << true;
        QTest::newRow("lower case") << head + QStringLiteral("__end__\\par }") << QString() << true;
        QTest::newRow("marker a picture follows")
            << head + QStringLiteral("__END__ {\\pict\\pngblip\\picw1\\pich1 00}\\par }") << QString() << false;
    }
    void theScriptComesOutAsTheRuleOnItsRtfMakesIt()
    {
        QFETCH(QString, rtf);
        QFETCH(QString, appended);
        QFETCH(bool, changes);
        ProgramFixture fx;
        platform::RichTextBox& box = frmPrompt::instance().RichTextBox1();
        box.setTextRTF(rtf);
        if (!appended.isEmpty()) {
            QTextCursor end(box.document());
            end.movePosition(QTextCursor::End);
            // For the seven letters of __END__ half is 3, so "__E" is typed first and "ND__"
            // follows with the tooltip.
            const qsizetype half = appended.size() / 2;
            end.insertText(appended.left(half));
            // The copy is taken after the first half is in, so the tooltip is the one difference
            // between the two runs.
            QTextCharFormat unwritten = end.charFormat();
            unwritten.setToolTip(QStringLiteral("not in the RTF"));
            end.insertText(appended.mid(half), unwritten);
        }
        const QString before = box.TextRTF();
        // Checks the row itself before the call: the block is due exactly when the control's RTF
        // does not contain the word.
        QCOMPARE(before.contains(script::endMarkerWord), !changes);
        Module1::AppendEndMarker();
        const QString after = box.TextRTF();
        // The expected RTF goes through the same control, so both sides are in its own spelling.
        // This replaces the script in the box, which is why the result was saved to a variable
        // first.
        box.setTextRTF(script::withEndMarker(before));
        QCOMPARE(after, box.TextRTF());
        QCOMPARE(after != before, changes);
    }

    // The block's font and colour are entries 0 and 1 of the tables the control writes, which hold
    // the fonts and colours in use: here the script's one font and one colour.
    void documentEndsWithSevenLargeLinesThenTheWord()
    {
        ProgramFixture fx;
        platform::RichTextBox& box = frmPrompt::instance().RichTextBox1();
        box.setTextRTF(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0\\fmodern Courier New;}}"
                                      "{\\colortbl ;\\red10\\green20\\blue200;}"
                                      "\\pard\\f0\\fs24\\cf1 Small blue text, __end__ in lower case\\par\r\n}\r\n"));
        Module1::AppendEndMarker();

        const QStringList paragraphs = scripttest::paragraphsOf(box);
        // One paragraph of text, seven empty lines and the word. The lower-case word in the text
        // does not stop the block from being added.
        QCOMPARE(paragraphs.size(), 9);
        QCOMPARE(paragraphs.first(), QStringLiteral("Small blue text, __end__ in lower case"));
        QCOMPARE(paragraphs.last(), QStringLiteral("__END__"));
        const QTextDocument& doc = *box.document();
        const QTextBlock last = doc.lastBlock();
        QTextBlock block = last.previous();
        for (int i = 0; i < 7; ++i, block = block.previous()) {
            QVERIFY2(block.text().isEmpty(), qPrintable(block.text()));
            // An empty paragraph has no text to carry a size, so the size is read from the block's
            // own character format. \fs counts half points: 144 is 72 points.
            QCOMPARE(block.charFormat().fontPointSize(), 72.0);
        }

        // The paragraph number counts from 1 here, so the size of the list is the last paragraph;
        // 0 and 7 span the whole word.
        scripttest::selectInParagraph(box, static_cast<int>(paragraphs.size()), 0, 7);
        QCOMPARE(box.SelText(), QStringLiteral("__END__"));
        QCOMPARE(box.SelFontSize(), std::optional<double>(72));
        QCOMPARE(box.SelFontName(), std::optional<QString>(QStringLiteral("Courier New")));
        QCOMPARE(box.SelColor(), std::optional<std::int32_t>(0xC8140A)); // 10, 20, 200 as 0x00BBGGRR
    }

    // The marker goes in through the scroll engine too: the first Start Scroll of a new script.
    void startScrollAddsTheMarker()
    {
        ProgramFixture fx;
        frmMain::instance().Show();
        frmMain::instance().NewFile();
        platform::RichTextBox& box = frmPrompt::instance().RichTextBox1();
        // Makes sure the new script has no word yet, so the one found at the end was put there by
        // the scroll button.
        QVERIFY(!box.TextRTF().contains(script::endMarkerWord));
        QTest::keyClicks(&box, QStringLiteral("Good evening"));
        frmPrompt::instance().cmdScroll_Click();
        QVERIFY(box.Text().startsWith(QStringLiteral("Good evening")));
        QVERIFY(box.Text().endsWith(QStringLiteral("\n__END__")));
    }
};

// Supplies main with an application object, which fonts and widgets need. The .moc include after
// it is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(tst_EndMarker)
#include "tst_endmarker.moc"
