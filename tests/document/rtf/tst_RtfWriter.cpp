/*
 * Checks the RTF writer both by the bytes it produces and by reading those bytes back and
 * comparing the two documents. Generated documents draw on a table of styles: one helper turns a
 * row into a character format, another splits a text into paragraphs and words and gives each word
 * the next row, so a short text goes through many format changes. Tests that expect exact font and
 * colour numbers depend on the rows they use and on the order of first use. Each test builds its
 * own documents and shares nothing but the constant table.
 */
#include "DocumentSummary.h"
#include "document/rtf/PictureProperties.h"
#include "document/rtf/Rtf.h"

#include <QBuffer>
#include <QImage>
#include <QTest>
#include <QTextCursor>

using namespace rtftest;

namespace {

// An absent value is a case of its own: a null family, zero points, an empty colour or AnyStyle
// leaves that property out of the character format, which is different from setting it to a
// default.
struct Style {
    const char* family; // null: leave the family to the document's default font
    double points;      // 0: leave the size to the default font
    bool bold, italic, underline, strike;
    std::optional<QRgb> colour;
    // The font table's family word follows this hint, not the font's name: DejaVu Sans with
    // Monospace is expected as \fmodern.
    QFont::StyleHint kind;
    std::optional<QRgb> highlight;
};

// Formats the words of generated documents cycle through: every attribute on and off, sizes on
// half points, families with spaces and outside ASCII, explicit black beside automatic.
const Style styles[] = {
    {"Times New Roman", 12, false, false, false, false, std::nullopt, QFont::Serif, std::nullopt},
    {"Tahoma", 48, true, false, false, false, qRgb(255, 255, 255), QFont::SansSerif, qRgb(255, 255, 0)},
    {"Arial", 7.5, false, true, false, false, qRgb(0, 128, 0), QFont::AnyStyle, std::nullopt},
    {nullptr, 0, false, false, true, false, std::nullopt, QFont::AnyStyle, qRgb(0, 255, 0)},
    {"DejaVu Sans", 72, false, false, false, true, qRgb(0, 0, 0), QFont::Monospace, std::nullopt},
    {"ＭＳ 明朝", 10.5, true, true, true, true, qRgb(192, 255, 255), QFont::Cursive, qRgb(0, 0, 0)},
    {"Times New Roman", 1638, false, false, false, false, qRgb(255, 0, 0), QFont::Fantasy, std::nullopt},
    {"Symbol", 9, false, false, false, false, std::nullopt, QFont::System, qRgb(255, 0, 0)},
};

QTextCharFormat formatOf(const Style& s)
{
    QTextCharFormat f;
    if (s.family)
        f.setFontFamilies(QStringList{QString::fromUtf8(s.family)});
    if (s.points > 0)
        f.setFontPointSize(s.points);
    if (s.bold)
        f.setFontWeight(QFont::Bold);
    // Set even when false, so the format carries an explicit "off"; bold, by contrast, stays unset
    // when it is not wanted.
    f.setFontItalic(s.italic);
    f.setFontUnderline(s.underline);
    f.setFontStrikeOut(s.strike);
    if (s.colour)
        f.setForeground(QColor(*s.colour));
    if (s.kind != QFont::AnyStyle)
        f.setFontStyleHint(s.kind);
    if (s.highlight)
        f.setBackground(QColor(*s.highlight));
    return f;
}

// Paragraphs come from the lines of text; each word takes the next style, each paragraph the next
// layout, and every third paragraph mark a style of its own.
std::unique_ptr<QTextDocument> generate(const QString& text)
{
    auto d = std::make_unique<QTextDocument>();
    QTextCursor c(d.get());
    // Empty parts are kept, so "a\n\nb" gives three paragraphs, and an empty text still gives one.
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    // Counts on across paragraphs. An empty paragraph splits into one empty word, which inserts
    // nothing but still uses up a style.
    int word = 0;
    for (int p = 0; p < paragraphs.size(); ++p) {
        QTextBlockFormat bf;
        const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
        bf.setAlignment(aligns[p % 4]);
        // The cycles of 2, 3, 4 and 5 run independently, so a full combination of layout values
        // comes back only after 60 paragraphs. Paragraph 1, for example, is centred with margins
        // 48 and 24 and a hanging first line of -24.
        bf.setLeftMargin((p % 3) * 48);
        bf.setRightMargin((p % 2) * 24);
        bf.setTextIndent(p % 2 ? -24 : 12);
        bf.setTopMargin(p % 5);
        bf.setBottomMargin((p % 4) * 8);
        // Integer division: paragraphs 0 to 2 take styles[0], 3 to 5 take styles[1], and so on.
        // The mark's style is therefore usually not that of the words before it, which shows up a
        // writer that mixes the two.
        const QTextCharFormat mark = formatOf(styles[(p / 3) % std::size(styles)]);
        // A new document already holds one empty block. The first paragraph formats that block;
        // inserting one instead would leave an extra empty paragraph at the top.
        if (p == 0) {
            c.setBlockFormat(bf);
            c.setBlockCharFormat(mark);
        } else {
            c.insertBlock(bf, mark);
        }
        const QStringList words = paragraphs[p].split(QLatin1Char(' '));
        // The space after a word belongs to that word's run. With two leading spaces the first two
        // words are empty, so each space becomes a run in a style of its own.
        for (int w = 0; w < words.size(); ++w)
            c.insertText(words[w] + (w + 1 < words.size() ? QStringLiteral(" ") : QString()),
                         formatOf(styles[word++ % std::size(styles)]));
    }
    return d;
}

QByteArray imageFile(const char* format, QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data supplies the rows for the test
// of the same name.
class tst_RtfWriter : public QObject {
    Q_OBJECT

private slots:
    void outputShape()
    {
        const auto d = generate(QStringLiteral("Erste Zeile\n\nПривет, мир\n日本語のテキスト 😀"));
        const QByteArray rtf = rtf::write(*d);
        // The first word uses styles[0], a serif family without a colour, so Times New Roman
        // becomes \f0 with \froman.
        QVERIFY2(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}"),
                 rtf.left(200));
        // The bare semicolon is entry 0, the automatic colour. White, from the second word's
        // style, is the first explicit colour and becomes entry 1.
        QVERIFY(rtf.contains("}\r\n{\\colortbl ;\\red255\\green255\\blue255;"));
        QVERIFY(rtf.contains("\\viewkind4\\uc1"));
        QVERIFY2(rtf.endsWith("\\par\r\n}\r\n"), rtf.right(40));
        QCOMPARE(rtf.count("\\par\r\n"), 4);
        // Anything outside ASCII has to be escaped, and CR and LF are the only control characters
        // allowed. The cast keeps a byte such as 0xE9 from comparing as negative where char is
        // signed.
        for (char c : rtf)
            QVERIFY2(static_cast<unsigned char>(c) < 0x80 && (c >= 0x20 || c == '\r' || c == '\n'), rtf);
        // Writing must leave nothing behind that changes a second result.
        QCOMPARE(rtf::write(*d), rtf);
    }

    void characters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("written");
        // The leading space in this and similar rows ends the control word before the text; a
        // reader does not show it.
        QTest::newRow("RTF syntax") << "a\\b{c}" << QByteArray(" a\\\\b\\{c\\}\\par");
        QTest::newRow("tab") << "a\tb" << QByteArray(" a\\tab b\\par");
        QTest::newRow("line break") << "a\u2028b" << QByteArray(" a\\line b\\par");
        QTest::newRow("Windows-1252") << "é€“ÿ" << QByteArray("\\'e9\\'80\\'93\\'ff\\par");
        QTest::newRow("C1 control has no Windows-1252 byte") << "\u0081" << QByteArray("\\u129?\\par");
        QTest::newRow("Cyrillic") << "Ж" << QByteArray("\\u1046?\\par");
        QTest::newRow("above 32767 is negative") << "\uFFFD" << QByteArray("\\u-3?\\par");
        // U+1F600 is the pair D83D DE00: 55357 - 65536 = -10179 and 56832 - 65536 = -8704.
        QTest::newRow("surrogate pair as two") << "😀" << QByteArray("\\u-10179?\\u-8704?\\par");
        // Two spaces are needed: the first ends \tab, the second is the text's own.
        QTest::newRow("space after a control word") << "\t x" << QByteArray("\\tab  x\\par");
    }
    void characters()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, written);
        QTextDocument d;
        QTextCursor(&d).insertText(text);
        const QByteArray rtf = rtf::write(d);
        QVERIFY2(rtf.contains(written), rtf);
        // Plain text turns a line separator into a newline, as it does a paragraph end, so the
        // byte check above is what tells \line from \par.
        QCOMPARE(rtf::read(rtf)->toPlainText(), d.toPlainText());
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty document") << QString();
        QTest::newRow("empty paragraphs") << "\n\n\nlast\n";
        QTest::newRow("Latin and Windows-1252") << "Ærøskøbing “quoted” naïve café – 10 € — œuvre\nŠpička ž";
        QTest::newRow("Cyrillic") << "Съешь же ещё этих мягких французских булок, да выпей чаю\nЁлка";
        QTest::newRow("Greek") << "Ξεσκεπάζω την ψυχοφθόρα βδελυγμία\nΑλφάβητο";
        QTest::newRow("CJK") << "日本語の文章と漢字。中文文本，繁體中文。\n한국어 텍스트";
        QTest::newRow("emoji and other planes") << "Smile 😀 and 🎉 then 𝄞 music\n👩‍👩‍👧 family";
        // Unless the writer escapes these braces and backslashes, the reader would carry them out
        // as RTF.
        QTest::newRow("RTF syntax and control words as text") << "{\\rtf1 \\par} \\u1234? \\'e9 {}\n\\\\";
        QTest::newRow("tabs and line breaks") << "\tindented\tcolumns\u2028second line\u2028\n\u2028";
        QTest::newRow("leading and trailing spaces") << "  two before\nafter two  \n ";
    }
    void roundTrip()
    {
        QFETCH(QString, text);
        const auto original = generate(text);
        const QByteArray rtf = rtf::write(*original);
        const auto back = rtf::read(rtf);
        // Raw text keeps U+2028 and U+2029 apart, so a line break read back as a paragraph fails
        // here, before formats are compared.
        QCOMPARE(back->toRawText(), original->toRawText());
        const QString difference = firstDifference(*original, *back);
        QVERIFY2(difference.isEmpty(), qPrintable(difference + "\n" + QString::fromLatin1(rtf.left(3000))));
    }

    // The font table names each font's family, so a reader without the font picks one of its kind.
    void fontFamiliesAreWritten()
    {
        QTextDocument d;
        QTextCursor c(&d);
        c.insertText(QStringLiteral("Heading"), formatOf(styles[1]));
        c.insertText(QStringLiteral("Body"), formatOf(styles[0]));
        c.insertText(QStringLiteral("Code"), formatOf(styles[4]));
        // Same family as the first run but without a hint: it must get its own entry, \f3 with
        // \fnil, rather than reuse \f0.
        QTextCharFormat plainTahoma = formatOf(styles[1]);
        plainTahoma.clearProperty(QTextFormat::FontStyleHint);
        c.insertText(QStringLiteral("Other"), plainTahoma);
        const QByteArray rtf = rtf::write(d);
        QVERIFY2(rtf.contains("{\\fonttbl{\\f0\\fswiss\\fcharset0 Tahoma;}{\\f1\\froman\\fcharset0 Times New Roman;}"
                              "{\\f2\\fmodern\\fcharset0 DejaVu Sans;}{\\f3\\fnil\\fcharset0 Tahoma;}"),
                 rtf.left(300));
    }

    void highlightIsWritten()
    {
        QTextDocument d;
        QTextCursor c(&d);
        c.insertText(QStringLiteral("cue"), formatOf(styles[1]));
        c.insertText(QStringLiteral(" plain"), formatOf(styles[0]));
        const QByteArray rtf = rtf::write(d);
        // Text and highlight colours share one table: white text is entry 1, the yellow behind it
        // entry 2.
        QVERIFY2(rtf.contains("\\colortbl ;\\red255\\green255\\blue255;\\red255\\green255\\blue0;}"), rtf);
        QVERIFY2(rtf.contains("\\cf1\\highlight2 cue"), rtf);
        // RTF formatting carries on until changed, so the highlight must be switched off
        // explicitly. The second space belongs to " plain".
        QVERIFY2(rtf.contains("\\highlight0  plain"), rtf);
    }

    // Pictures read from a file are written back: PNG and JPEG files byte for byte, a picture
    // Qt cannot show as the group it was read from; all read back the same.
    void picturesRoundTrip()
    {
        const QByteArray png = imageFile("png", QSize(30, 10), Qt::red);
        const QByteArray jpeg = imageFile("jpeg", QSize(16, 16), Qt::blue);
        const QByteArray wmf = "{\\pict{\\*\\blipuid 00ff}\\wmetafile8\\picw2540\\pich1270\\picwgoal1440\\pichgoal720\r\n"
                               "0100090000036e0000000000}";
        const QByteArray source =
            "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\f0 A {\\pict\\pngblip\\picwgoal900\\pichgoal300 " + png.toHex() +
            "} B {\\*\\shppict{\\pict\\jpegblip " + jpeg.toHex() + "}} C " + wmf + " D\\par}";
        const auto first = rtf::read(source);
        QCOMPARE(first->toPlainText(), QStringLiteral("A \uFFFC B \uFFFC C \uFFFC D"));
        const QByteArray written = rtf::write(*first);
        QVERIFY2(written.contains(wmf), written);
        // The pixel size comes from the PNG itself, while the goal size of 900 by 300 twips is the
        // one the source asked for.
        QVERIFY2(written.contains("{\\pict\\pngblip\\picw30\\pich10\\picwgoal900\\pichgoal300\r\n" + png.left(64).toHex()),
                 written);
        // The source gives no size for the JPEG, so its pixels decide, at 15 twips each: 16 * 15 =
        // 240.
        QVERIFY2(written.contains("{\\pict\\jpegblip\\picw16\\pich16\\picwgoal240\\pichgoal240\r\n"), written);
        // U+FFFC, the character that stands for a picture in the text, would be written as 65532 -
        // 65536 = -4; it must not appear beside the picture group.
        QVERIFY(!written.contains("\\u-4?"));
        const auto back = rtf::read(written);
        QCOMPARE(back->toRawText(), first->toRawText());
        const QString difference = firstDifference(*first, *back);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        QCOMPARE(rtf::write(*back), written);
    }

    // An image the document got from elsewhere (a paste, say) is written as PNG from its resource.
    void imageResourceIsWrittenAsPng()
    {
        QTextDocument d;
        QImage image(12, 8, QImage::Format_RGB32);
        image.fill(QColor(0, 200, 0));
        // The resource's URL must match the name in the image format below, since that is how the
        // picture is found.
        d.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pasted.png")), image);
        QTextCursor c(&d);
        c.insertText(QStringLiteral("x"));
        QTextImageFormat f;
        f.setName(QStringLiteral("pasted.png"));
        f.setWidth(24);
        f.setHeight(16);
        c.insertImage(f);
        const QByteArray rtf = rtf::write(d);
        // The shown size of 24 by 16 becomes 360 by 240 twips, apart from the 12 by 8 pixels
        // stored. The data starts with the PNG signature, 89 50 4e 47.
        QVERIFY2(rtf.contains("{\\pict\\pngblip\\picw12\\pich8\\picwgoal360\\pichgoal240\r\n89504e47"), rtf);
        const auto back = rtf::read(rtf);
        QCOMPARE(back->toPlainText(), QStringLiteral("x\uFFFC"));
        // The first fragment is the "x"; the picture has a different format and so forms the
        // second.
        QTextBlock::iterator it = back->lastBlock().begin();
        ++it;
        QVERIFY(it.fragment().charFormat().isImageFormat());
        const QTextImageFormat picture = it.fragment().charFormat().toImageFormat();
        QCOMPARE(QSizeF(picture.width(), picture.height()), QSizeF(24, 16));
        const QImage shown = back->resource(QTextDocument::ImageResource, QUrl(picture.name())).value<QImage>();
        QCOMPARE(shown.size(), QSize(12, 8));
        QCOMPARE(QColor(shown.pixel(3, 3)), QColor(0, 200, 0));
    }

    // Text entered without any format takes the document's default font: the writer states it.
    void unformattedTextTakesTheDefaultFont()
    {
        QTextDocument d;
        d.setDefaultFont(QFont(QStringLiteral("DejaVu Serif"), 20));
        QTextCursor(&d).insertText(QStringLiteral("plain"));
        const QByteArray rtf = rtf::write(d);
        QVERIFY2(rtf.contains("{\\f0\\fnil\\fcharset0 DejaVu Serif;}"), rtf);
        // \fs counts half points, so 20 points is 40.
        QVERIFY2(rtf.contains("\\f0\\fs40 plain\\par"), rtf);
        const QList<Block> back = summarise(*rtf::read(rtf));
        QCOMPARE(back[0].runs[0].look.family, QStringLiteral("DejaVu Serif"));
        QCOMPARE(back[0].runs[0].look.points, 20.0);
    }

    // Code that adds the end marker keeps all but the character before the last brace and the rest
    // after it, then appends the marker block: nothing of the document may be lost doing so.
    void endMarkerCanBeAppended()
    {
        const auto original = generate(QStringLiteral("first\nsecond ends the script"));
        const QByteArray rtf = rtf::write(*original);
        const qsizetype lastBrace = rtf.lastIndexOf('}');
        // The output ends in "\par", CR, LF and the brace, so the character dropped is the LF.
        // Without that line end the cut would damage \par itself.
        const QByteArray marked = rtf.left(lastBrace - 1) +
                                  "\\fs144\\par\\par\\par\\par\\par\\par\\par \\viewkind4\\uc1\\pard\\cf1\\f0\\fs144 __END__}";
        const QList<Block> before = summarise(*original);
        const QList<Block> after = summarise(*rtf::read(marked));
        // The kept \par ends the last original paragraph. The seven added ones make seven empty
        // paragraphs at \fs144, which is 72 points, and __END__ is the eighth.
        QCOMPARE(after.size(), before.size() + 8);
        QCOMPARE(after.mid(0, before.size()), before);
        for (qsizetype i = before.size(); i < before.size() + 7; ++i)
            QCOMPARE(after[i].mark.points, 72.0);
        QCOMPARE(after.last().text(), QStringLiteral("__END__"));
    }
};

QTEST_MAIN(tst_RtfWriter)
#include "tst_RtfWriter.moc"
