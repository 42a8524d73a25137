#include "ScriptTestSupport.h"
#include "script/EndMarker.h"

#include <QTextBlock>
#include <QTextDocument>

using testsupport::ProgramFixture;

class tst_EndMarker : public QObject {
    Q_OBJECT
private slots:
    void blockIsTheSeventySixCharacterFragment()
    {
        QCOMPARE(script::endMarkerBlock.size(), 76);
        QVERIFY(script::endMarkerBlock.startsWith(QStringLiteral("\\fs144\\par\\par\\par\\par\\par\\par\\par ")));
        QVERIFY(script::endMarkerBlock.endsWith(QStringLiteral("\\cf1\\f0\\fs144 __END__}")));
    }

    void ruleOnRtfText_data()
    {
        QTest::addColumn<QString>("rtf");
        QTest::addColumn<QString>("expected"); // "=" for unchanged, else the kept text before the block
        const QString block = script::endMarkerBlock;
        QTest::newRow("par, CR LF, brace, CR LF: keeps the CR")
            << QStringLiteral("{\\rtf1 Hello\\par\r\n}\r\n") << QStringLiteral("{\\rtf1 Hello\\par\r");
        QTest::newRow("par, space, brace: keeps the par")
            << QStringLiteral("{\\rtf1 Hello\\par }") << QStringLiteral("{\\rtf1 Hello\\par");
        QTest::newRow("only the last brace counts") << QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 Hi\\par }\r\n")
                                                    << QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 Hi\\par");
        QTest::newRow("word in the text") << QStringLiteral("{\\rtf1 The end: __END__\\par }") << QStringLiteral("=");
        QTest::newRow("word inside a longer word") << QStringLiteral("{\\rtf1 x__END__y\\par }") << QStringLiteral("=");
        QTest::newRow("word outside the text")
            << QStringLiteral("{\\rtf1{\\info{\\title __END__}}Hi\\par }") << QStringLiteral("=");
        QTest::newRow("lower case is not the word")
            << QStringLiteral("{\\rtf1 __end__\\par }") << QStringLiteral("{\\rtf1 __end__\\par");
        QTest::newRow("mixed case is not the word")
            << QStringLiteral("{\\rtf1 __End__\\par }") << QStringLiteral("{\\rtf1 __End__\\par");
        QTest::newRow("one underscore short") << QStringLiteral("{\\rtf1 _END__\\par }") << QStringLiteral("{\\rtf1 _END__\\par");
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

    void appendsOnceToTheScript()
    {
        ProgramFixture fx;
        platform::RichTextBox& box = frmPrompt::instance().RichTextBox1();
        box.setTextRTF(QString::fromLatin1(scripttest::sampleRtf));
        Module1::AppendEndMarker();
        const QString once = box.TextRTF();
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
        QTest::newRow("marker lines deleted, word kept")
            << QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs40 Text\\fs144 __END__\\par }");
    }
    void leavesAScriptWithTheWordAlone()
    {
        QFETCH(QString, rtf);
        ProgramFixture fx;
        platform::RichTextBox& box = frmPrompt::instance().RichTextBox1();
        box.setTextRTF(rtf);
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
        QTest::newRow("word split by bold, whole further up")
            << head + QStringLiteral("__END__\\par Intro __E{\\b ND__}\\par }") << QString() << false;
        QTest::newRow("word split by a property the RTF leaves out")
            << head + QStringLiteral("Intro\\par }") << QStringLiteral("__END__") << false;
        QTest::newRow("word in the title only") << head.left(head.size() - 1) + QStringLiteral("{\\info{\\title __END__}} Intro\\par }")
                                                << QString() << true;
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
            const qsizetype half = appended.size() / 2;
            end.insertText(appended.left(half));
            QTextCharFormat unwritten = end.charFormat();
            unwritten.setToolTip(QStringLiteral("not in the RTF"));
            end.insertText(appended.mid(half), unwritten);
        }
        const QString before = box.TextRTF();
        QCOMPARE(before.contains(script::endMarkerWord), !changes);
        Module1::AppendEndMarker();
        const QString after = box.TextRTF();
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
        QCOMPARE(paragraphs.size(), 9);
        QCOMPARE(paragraphs.first(), QStringLiteral("Small blue text, __end__ in lower case"));
        QCOMPARE(paragraphs.last(), QStringLiteral("__END__"));
        const QTextDocument& doc = *box.document();
        const QTextBlock last = doc.lastBlock();
        QTextBlock block = last.previous();
        for (int i = 0; i < 7; ++i, block = block.previous()) {
            QVERIFY2(block.text().isEmpty(), qPrintable(block.text()));
            QCOMPARE(block.charFormat().fontPointSize(), 72.0);
        }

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
        QVERIFY(!box.TextRTF().contains(script::endMarkerWord));
        QTest::keyClicks(&box, QStringLiteral("Good evening"));
        frmPrompt::instance().cmdScroll_Click();
        QVERIFY(box.Text().startsWith(QStringLiteral("Good evening")));
        QVERIFY(box.Text().endsWith(QStringLiteral("\n__END__")));
    }
};

QTEST_MAIN(tst_EndMarker)
#include "tst_endmarker.moc"
