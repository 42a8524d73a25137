// Opening DOCX, ODT, HTML and Markdown scripts through the program's own Open, and refusing the
// hostile ones: each refusal is the plain "Error" box with a reason, and the script on screen
// stays as it was.
#include "OfficeFiles.h"
#include "ScriptTestSupport.h"
#include "platform/RichTextBox.h"
#include "script/Markers.h"
#include "script/SaveName.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMimeData>
#include <QTextBlock>
#include <QUrl>

using scripttest::DialogAnswers;
using scripttest::ScriptSnapshot;
using testsupport::ProgramFixture;

namespace {

QByteArray corpusFile(const char* name)
{
    return scripttest::readFile(QStringLiteral(LECTAVO_OFFICE_CORPUS "/") + QLatin1String(name));
}

// XML nested deeper than any document: a paragraph inside `depth` hyperlinks.
QByteArray deeplyNested(int depth)
{
    QByteArray inner = "<w:r><w:t>deep</w:t></w:r>";
    QByteArray open, close;
    for (int i = 0; i < depth; ++i) {
        open += "<w:hyperlink>";
        close += "</w:hyperlink>";
    }
    return "<w:document xmlns:w=\"w\"><w:body><w:p>" + open + inner + close + "</w:p></w:body></w:document>";
}

// The classic entity bomb: each entity ten of the one before.
QByteArray entityBomb()
{
    QByteArray dtd = "<?xml version=\"1.0\"?><!DOCTYPE w:document [<!ENTITY a0 \"lol\">";
    for (int i = 1; i < 10; ++i) {
        dtd += "<!ENTITY a" + QByteArray::number(i) + " \"";
        for (int j = 0; j < 10; ++j)
            dtd += "&a" + QByteArray::number(i - 1) + ";";
        dtd += "\">";
    }
    return dtd + "]><w:document xmlns:w=\"w\"><w:body><w:p><w:r><w:t>&a9;</w:t></w:r></w:p></w:body></w:document>";
}

QByteArray hugeAttribute()
{
    return "<w:document xmlns:w=\"w\"><w:body><w:p><w:pPr><w:pStyle w:val=\"" + QByteArray(4 * 1024 * 1024, 'x') +
           "\"/></w:pPr><w:r><w:t>x</w:t></w:r></w:p></w:body></w:document>";
}

// A document.xml of ~100 MB: paragraphs of text, so it packs to little.
QByteArray hundredMegabytes()
{
    const QByteArray paragraph = "<w:p><w:r><w:t>" + QByteArray(1000, 'a') + "</w:t></w:r></w:p>";
    QByteArray xml = "<w:document xmlns:w=\"w\"><w:body>";
    xml.reserve(101 * 1024 * 1024);
    while (xml.size() < 100 * 1024 * 1024)
        xml += paragraph;
    return xml + "</w:body></w:document>";
}

} // namespace

class tst_OpenOfficeFiles : public QObject {
    Q_OBJECT
private slots:
    // Each format opens as the script, with its text and marker, and saves as what is shown.
    void opensEachFormat_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown"); // a line the script must show
        QTest::newRow("DOCX by LibreOffice") << "talk.docx" << corpusFile("lo-script.docx") << "\u2022\tWeather first";
        QTest::newRow("DOCX by pandoc") << "talk.docx" << corpusFile("pandoc-script.docx") << "2.\tSecond step";
        QTest::newRow("ODT by LibreOffice") << "talk.odt" << corpusFile("lo-script.odt") << "City\tToday\tTomorrow";
        QTest::newRow("ODT by pandoc") << "talk.odt" << corpusFile("pandoc-script.odt") << "Oslo\tsnow\tfog";
        // Told by content, not by name.
        QTest::newRow("DOCX named .rtf") << "talk.rtf" << corpusFile("lo-script.docx") << "Kept inserted words and final words.";
        QTest::newRow("ODT without extension") << "talk" << corpusFile("lo-script.odt") << "Good night.";
        QTest::newRow("HTML") << "talk.html"
                              << QByteArray("<!DOCTYPE html><html><body><h1>Opening</h1><ul><li>Weather</li></ul>"
                                            "<p>Good <b>evening</b></p></body></html>")
                              << "\u2022\tWeather";
        QTest::newRow("HTML named .txt") << "talk.txt" << QByteArray("<html><body><p>Good <i>evening</i></p></body></html>")
                                         << "Good evening";
        QTest::newRow("HTML fragment named .htm") << "talk.htm" << QByteArray("<p>One</p><p>Two</p>") << "Two";
        QTest::newRow("HTML with a picture of a device")
            << "talk.html"
            << QByteArray("<html><body><p>Before<img src=\"/dev/zero\">after</p>"
                          "<link rel=\"stylesheet\" href=\"/dev/zero\"></body></html>")
            << "Beforeafter";
        QTest::newRow("Markdown") << "notes.md" << QByteArray("# Opening\n\n1. First\n2. Second\n\nSome **bold** text\n")
                                  << "2.\tSecond";
        QTest::newRow("Markdown, upper case") << "NOTES.MD" << QByteArray("- one\n- two\n") << "\u2022\ttwo";
    }
    void opensEachFormat()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        ProgramFixture fx;
        DialogAnswers dialog;
        frmMain& m = frmMain::instance();
        m.Show();
        const QString path = scripttest::writeFile(fx.dir, name, bytes);
        dialog.choose(path);
        m.OpenScript();

        QVERIFY2(fx.messages.empty(), fx.messages.empty() ? "" : qPrintable(fx.messages[0].text));
        platform::RichTextBox& box = frmPrompt::instance().RichTextBox1();
        QCOMPARE(box.FileName(), path);
        QVERIFY2(scripttest::paragraphsOf(box).contains(shown), qPrintable(box.Text().left(2000)));
        QVERIFY(box.Text().endsWith(QStringLiteral("\n__END__")));
        QVERIFY(m.cmdPrompt().isEnabled());

        // What shows is what a save keeps: the RTF written reads back to the same text.
        const QString before = box.Text();
        box.setTextRTF(box.TextRTF());
        QCOMPARE(box.Text(), before);
    }

    // Headings become the script's markers, named by their text (a heading's own bookmark does
    // not rename it); a bookmark elsewhere names its paragraph's marker.
    void headingsBecomeMarkers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("markers");
        const QStringList corpusHeadings{"Opening", "Headlines", "Figures", "Changes and notes", "Languages"};
        QTest::newRow("DOCX by LibreOffice") << "talk.docx" << corpusFile("lo-script.docx") << corpusHeadings;
        QTest::newRow("DOCX by pandoc") << "talk.docx" << corpusFile("pandoc-script.docx") << corpusHeadings;
        QTest::newRow("ODT by LibreOffice") << "talk.odt" << corpusFile("lo-script.odt") << corpusHeadings;
        QTest::newRow("ODT by pandoc") << "talk.odt" << corpusFile("pandoc-script.odt") << corpusHeadings;
        QTest::newRow("DOCX bookmark, no heading")
            << "talk.docx"
            << officefiles::docxWith("<w:document xmlns:w=\"w\"><w:body><w:p><w:r><w:t>Intro</w:t></w:r></w:p><w:p>"
                                     "<w:bookmarkStart w:id=\"1\" w:name=\"Weather\"/><w:r><w:t>Rain today</w:t></w:r></w:p>"
                                     "<w:p><w:bookmarkStart w:id=\"2\" w:name=\"_GoBack\"/><w:r><w:t>x</w:t></w:r></w:p>"
                                     "</w:body></w:document>")
            << QStringList{"Weather"};
        QTest::newRow("Markdown") << "notes.md" << QByteArray("# Opening\n\nGood evening.\n\n## Weather\n\nRain.\n")
                                  << QStringList{"Opening", "Weather"};
        QTest::newRow("HTML") << "talk.html" << QByteArray("<html><body><h1>Opening</h1><p>Hi</p><h3>Sport</h3></body></html>")
                              << QStringList{"Opening", "Sport"};
    }
    void headingsBecomeMarkers()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, markers);
        ProgramFixture fx;
        DialogAnswers dialog;
        dialog.choose(scripttest::writeFile(fx.dir, name, bytes));
        frmMain::instance().Show();
        frmMain::instance().OpenScript();
        QVERIFY(fx.messages.empty());
        QTextDocument& document = *frmPrompt::instance().RichTextBox1().document();
        QStringList found;
        for (const script::Marker& m : script::markersOf(document)) {
            found << m.name;
            QCOMPARE(document.findBlockByNumber(m.paragraph).text().isEmpty(), false);
        }
        QCOMPARE(found, markers);
    }

    // Tracked changes accepted: a paragraph deleted whole, its mark with it, leaves no empty line;
    // a deleted mark alone joins its paragraph to the next.
    void deletedParagraphMarksJoin()
    {
        ProgramFixture fx;
        DialogAnswers dialog;
        const QByteArray xml =
            "<w:document xmlns:w=\"w\"><w:body>"
            "<w:p><w:r><w:t>Kept one</w:t></w:r></w:p>"
            "<w:p><w:pPr><w:rPr><w:del w:id=\"1\" w:author=\"A\"/></w:rPr></w:pPr>"
            "<w:del w:id=\"2\" w:author=\"A\"><w:r><w:delText>Gone entirely</w:delText></w:r></w:del></w:p>"
            "<w:p><w:pPr><w:rPr><w:del w:id=\"3\" w:author=\"A\"/></w:rPr></w:pPr><w:r><w:t>First half, </w:t></w:r></w:p>"
            "<w:p><w:r><w:t>second half</w:t></w:r></w:p>"
            "<w:p><w:r><w:t>Kept two</w:t></w:r></w:p>"
            "</w:body></w:document>";
        dialog.choose(scripttest::writeFile(fx.dir, QStringLiteral("changes.docx"), officefiles::docxWith(xml)));
        frmMain::instance().Show();
        frmMain::instance().OpenScript();
        QVERIFY(fx.messages.empty());
        const QStringList paragraphs = scripttest::paragraphsOf(frmPrompt::instance().RichTextBox1());
        QCOMPARE(paragraphs.mid(0, 3), (QStringList{"Kept one", "First half, second half", "Kept two"}));
    }

    // The formatting a DOCX run states arrives in the script as the control reports it.
    void docxFormattingReachesTheScript()
    {
        ProgramFixture fx;
        DialogAnswers dialog;
        dialog.choose(scripttest::writeFile(fx.dir, QStringLiteral("talk.docx"), corpusFile("lo-script.docx")));
        frmMain::instance().Show();
        frmMain::instance().OpenScript();
        platform::RichTextBox& box = frmPrompt::instance().RichTextBox1();
        const qsizetype at = box.Text().indexOf(QStringLiteral("crimson words"));
        QVERIFY(at > 0);
        box.setSelStart(at);
        box.setSelLength(13);
        QCOMPARE(box.SelColor(), std::optional<std::int32_t>(0x0000C0)); // 0x00BBGGRR
        const qsizetype bold = box.Text().indexOf(QStringLiteral("bold words"));
        box.setSelStart(bold);
        box.setSelLength(10);
        QCOMPARE(box.SelBold(), std::optional<bool>(true));
        box.setSelStart(0);
        box.setSelLength(7);
        QCOMPARE(box.SelText(), QStringLiteral("Opening"));
        QCOMPARE(box.SelFontSize(), std::optional<double>(20));
        QCOMPARE(box.SelBold(), std::optional<bool>(true));
    }

    // A file dropped on the prompt's script opens as the prompt's Open opens a chosen one; text
    // dropped is still inserted as text.
    void droppedFileOpens()
    {
        ProgramFixture fx;
        DialogAnswers dialog;
        frmMain::instance().Show();
        frmMain::instance().ShowPrompt();
        frmPrompt& p = frmPrompt::instance();
        platform::RichTextBox& box = p.RichTextBox1();
        const QString path = scripttest::writeFile(fx.dir, QStringLiteral("dropped.odt"), corpusFile("lo-script.odt"));
        QMimeData files;
        files.setUrls({QUrl::fromLocalFile(path)});
        files.setText(path); // file managers offer the name as text too: it must not be typed in
        const QPoint at(20, 20);
        QDragEnterEvent enter(at, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box.viewport(), &enter);
        QDropEvent drop(at, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box.viewport(), &drop);
        QTRY_COMPARE(box.FileName(), path);
        QVERIFY(scripttest::paragraphsOf(box).contains(QStringLiteral("Good night.")));
        QVERIFY(!box.Text().contains(path));
        QVERIFY(box.Text().endsWith(QStringLiteral("\n__END__")));
        QVERIFY(p.cmdScroll().isEnabled());
        QCOMPARE(p.ScrollPoint.y, 0);
        QVERIFY(dialog.questions.empty());
        QVERIFY(fx.messages.empty());
    }

    void saveProposesRtf_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("docx") << "talk.docx"
                              << "talk.rtf";
        QTest::newRow("DOCX") << "TALK.DOCX"
                              << "TALK.rtf";
        QTest::newRow("odt") << "talk.odt"
                             << "talk.rtf";
    }
    void saveProposesRtf()
    {
        QFETCH(QString, name);
        QFETCH(QString, proposed);
        ProgramFixture fx;
        DialogAnswers dialog;
        const QByteArray bytes =
            name.endsWith(QLatin1String("odt"), Qt::CaseInsensitive) ? corpusFile("lo-script.odt") : corpusFile("lo-script.docx");
        dialog.choose(scripttest::writeFile(fx.dir, name, bytes));
        frmMain& m = frmMain::instance();
        m.Show();
        m.OpenScript();
        QVERIFY(fx.messages.empty());
        dialog.acceptProposed();
        frmPrompt::instance().cmdSave_Click();
        QCOMPARE(dialog.questions.size(), std::size_t(2));
        QCOMPARE(dialog.questions[1].fileName, fx.dir.filePath(proposed));
        QVERIFY(scripttest::readFile(fx.dir.filePath(proposed)).startsWith("{\\rtf1"));
    }

    // Hostile and damaged files: refused with the reason, quickly, the script left as it was.
    void hostileFilesAreRefused_data()
    {
        using namespace officefiles;
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        const QByteArray docx = corpusFile("lo-script.docx");

        // 200 MB of zeros pack to 200 KB; the archive states the size, checked before unpacking.
        QTest::newRow("zip bomb") << "talk.docx" << docxWith(QByteArray(200 * 1024 * 1024, '\0'))
                                  << "the file is too large to open (word/document.xml unpacks to more than";
        // The same bomb stating a small size: stopped while unpacking, at the size it stated.
        QTest::newRow("zip bomb that understates its size")
            << "talk.docx" << withStatedSize(docxWith(QByteArray(200 * 1024 * 1024, ' ')), "word/document.xml", 4096)
            << "the file is damaged (word/document.xml";
        QTest::newRow("100 MB document.xml") << "talk.docx" << docxWith(hundredMegabytes())
                                             << "the file is too large to open (word/document.xml unpacks to more than 64 MB)";
        QTest::newRow("cut short") << "talk.docx" << docx.left(docx.size() / 2) << "the file is damaged (";
        QByteArray flipped = docx;
        for (qsizetype i = 200; i < flipped.size() / 2; i += 7)
            flipped[i] = char(flipped[i] ^ 0x55);
        QTest::newRow("damaged bytes") << "talk.docx" << flipped << "the file is damaged (";
        QTest::newRow("deep nesting") << "talk.docx" << docxWith(deeplyNested(100000))
                                      << "the file is damaged (word/document.xml, line 1: the elements nest more than 256 deep)";
        QTest::newRow("huge attribute") << "talk.docx" << docxWith(hugeAttribute())
                                        << "the file is damaged (word/document.xml has a tag longer than 1024 KB)";
        QTest::newRow("entity declarations")
            << "talk.docx" << docxWith(entityBomb()) << "it declares a document type, which a document never needs";
        QTest::newRow("entity in ODT") << "talk.odt" << odtWith(entityBomb())
                                       << "content.xml, line 1: it declares a document type";
        QTest::newRow("not XML") << "talk.docx" << docxWith("<w:document><w:body><w:p>")
                                 << "the file is damaged (word/document.xml, line 1:";
        QTest::newRow("no body") << "talk.odt" << odtWith("<office:document-content xmlns:office=\"o\"/>")
                                 << "the file is damaged (content.xml holds no text document)";
        QTest::newRow("some other zip") << "talk.docx" << zipOf({{QStringLiteral("readme.txt"), "hello"}})
                                        << "the file is damaged (it is a zip archive, but no Word or OpenDocument text)";
        QTest::newRow("a spreadsheet") << "talk.odt"
                                       << zipOf({{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet",
                                                  false},
                                                 {QStringLiteral("content.xml"), "<x/>"}})
                                       << "it is a zip archive, but no Word or OpenDocument text";
        QTest::newRow("named .docx, no zip")
            << "talk.docx" << QByteArray("just some text") << "the file is damaged (it is not a zip package)";
    }
    void hostileFilesAreRefused()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        ProgramFixture fx;
        DialogAnswers dialog;
        frmMain& m = frmMain::instance();
        m.Show();
        frmPrompt& p = frmPrompt::instance();
        p.RichTextBox1().setFileName(scripttest::writeFile(fx.dir, QStringLiteral("old.rtf"), scripttest::sampleRtf));
        const ScriptSnapshot before = ScriptSnapshot::take();
        const QString path = scripttest::writeFile(fx.dir, name, bytes);
        bytes.clear();
        dialog.choose(path);
        QElapsedTimer clock;
        clock.start();
        m.OpenScript();
        qInfo("refused in %lld ms", clock.elapsed());

        QCOMPARE(fx.messages.size(), std::size_t(1));
        QCOMPARE(fx.messages[0].title, QStringLiteral("Error"));
        QCOMPARE(fx.messages[0].icon, platform::MessageIcon::Stop);
        QVERIFY2(fx.messages[0].text.startsWith(QStringLiteral("Cannot open %1: ").arg(QDir::toNativeSeparators(path))),
                 qPrintable(fx.messages[0].text));
        QVERIFY2(fx.messages[0].text.contains(reason), qPrintable(fx.messages[0].text));
        QVERIFY(ScriptSnapshot::take() == before);
    }
};

QTEST_MAIN(tst_OpenOfficeFiles)
#include "tst_openofficefiles.moc"
