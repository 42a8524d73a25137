/*
 * Turns plain strings into text documents, writes them with rtf::write, and checks the result both
 * as exact bytes and as a document read back by rtf::read. generate picks styles and layouts by
 * word and paragraph position, so a test supplies only text and the same text gives the same
 * formatting. The byte checks pin down the header, the escapes and the ending. The read-back
 * checks compare text, and for generated documents formatting as well, through firstDifference or
 * summarise.
 */
#include "DocumentSummary.h"
#include "platform/rtf/Rtf.h"

#include <QTest>
#include <QTextCursor>

using namespace rtftest;

namespace {

struct Style {
    const char* family; // null: leave the family to the document's default font
    double points;      // 0: leave the size to the default font
    bool bold, italic, underline, strike;
    std::optional<QRgb> colour;
};

// Formats the words of generated documents cycle through: every attribute on and off, sizes on
// half points, families with spaces and outside ASCII, explicit black beside automatic.
const Style styles[] = {
    {"Times New Roman", 12, false, false, false, false, std::nullopt},
    {"Tahoma", 48, true, false, false, false, qRgb(255, 255, 255)},
    {"Arial", 7.5, false, true, false, false, qRgb(0, 128, 0)},
    {nullptr, 0, false, false, true, false, std::nullopt},
    {"DejaVu Sans", 72, false, false, false, true, qRgb(0, 0, 0)},
    {"ＭＳ 明朝", 10.5, true, true, true, true, qRgb(192, 255, 255)},
    {"Times New Roman", 1638, false, false, false, false, qRgb(255, 0, 0)},
};

// Attributes a style leaves out stay unset in the format, so the document's default font still
// supplies them. The fourth style, for instance, sets no family, size, weight or colour, only
// underline on and italic and strike-out explicitly off.
QTextCharFormat formatOf(const Style& s)
{
    QTextCharFormat f;
    if (s.family)
        f.setFontFamilies(QStringList{QString::fromUtf8(s.family)});
    if (s.points > 0)
        f.setFontPointSize(s.points);
    if (s.bold)
        f.setFontWeight(QFont::Bold);
    f.setFontItalic(s.italic);
    f.setFontUnderline(s.underline);
    f.setFontStrikeOut(s.strike);
    // Tests for presence, not for a non-zero value: explicit black must still set a brush, while
    // std::nullopt leaves the colour automatic.
    if (s.colour)
        f.setForeground(QColor(*s.colour));
    return f;
}

// Paragraphs come from the lines of text; each word takes the next style, each paragraph the next
// layout, and every third paragraph mark a style of its own.
std::unique_ptr<QTextDocument> generate(const QString& text)
{
    auto d = std::make_unique<QTextDocument>();
    QTextCursor c(d.get());
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    // Runs on across paragraphs and counts empty words too. In "first\nsecond ends the script",
    // first takes styles[0], second styles[1] and script styles[4]; an empty paragraph splits into
    // one empty word and uses up a style.
    int word = 0;
    for (int p = 0; p < paragraphs.size(); ++p) {
        QTextBlockFormat bf;
        const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
        // With moduli of 4, 3, 2 and 5, a layout repeats only after 60 paragraphs. Paragraph 5 is
        // centred, with margins of 96 left, 24 right, 0 above and 8 below, and a first line
        // hanging out by 24.
        bf.setAlignment(aligns[p % 4]);
        bf.setLeftMargin((p % 3) * 48);
        bf.setRightMargin((p % 2) * 24);
        bf.setTextIndent(p % 2 ? -24 : 12);
        bf.setTopMargin(p % 5);
        bf.setBottomMargin((p % 4) * 8);
        const QTextCharFormat mark = formatOf(styles[(p / 3) % std::size(styles)]);
        // A new QTextDocument already holds one empty block, so the first paragraph formats that
        // one in place. Inserting a block here would put an extra empty paragraph at the top.
        if (p == 0) {
            c.setBlockFormat(bf);
            c.setBlockCharFormat(mark);
        } else {
            c.insertBlock(bf, mark);
        }
        const QStringList words = paragraphs[p].split(QLatin1Char(' '));
        // Splitting removed the spaces, so each goes back in with the word before it and in that
        // word's style. The last word gets none, which keeps the paragraph's text equal to the
        // input.
        for (int w = 0; w < words.size(); ++w)
            c.insertText(words[w] + (w + 1 < words.size() ? QStringLiteral(" ") : QString()),
                         formatOf(styles[word++ % std::size(styles)]));
    }
    return d;
}

} // namespace

class tst_RtfWriter : public QObject {
    Q_OBJECT

private slots:
    void outputShape()
    {
        const auto d = generate(QStringLiteral("Erste Zeile\n\nПривет, мир\n日本語のテキスト 😀"));
        const QByteArray rtf = rtf::write(*d);
        QVERIFY2(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Times New Roman;}"),
                 rtf.left(200));
        // The first entry is empty and stands for the automatic colour. White follows because the
        // second word, Zeile, takes the second style.
        QVERIFY(rtf.contains("}\r\n{\\colortbl ;\\red255\\green255\\blue255;"));
        QVERIFY(rtf.contains("\\viewkind4\\uc1"));
        QVERIFY2(rtf.endsWith("\\par\r\n}\r\n"), rtf.right(40));
        // One for each of the four paragraphs, the empty one included.
        QCOMPARE(rtf.count("\\par\r\n"), 4);
        // The output must be 7-bit text whose only control characters are line ends. The cast
        // keeps bytes from 0x80 up from comparing as negative where char is signed.
        for (char c : rtf)
            QVERIFY2(static_cast<unsigned char>(c) < 0x80 && (c >= 0x20 || c == '\r' || c == '\n'), rtf);
        QCOMPARE(rtf::write(*d), rtf);
    }

    void characters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("written");
        // The leading space in an expected value is the delimiter that ends the preceding control
        // word. Rows that start with an escape have none, since the backslash ends that word
        // itself.
        QTest::newRow("RTF syntax") << "a\\b{c}" << QByteArray(" a\\\\b\\{c\\}\\par");
        QTest::newRow("tab") << "a\tb" << QByteArray(" a\\tab b\\par");
        QTest::newRow("line break") << "a\u2028b" << QByteArray(" a\\line b\\par");
        QTest::newRow("Windows-1252") << "é€“ÿ" << QByteArray("\\'e9\\'80\\'93\\'ff\\par");
        QTest::newRow("C1 control has no Windows-1252 byte") << "\u0081" << QByteArray("\\u129?\\par");
        QTest::newRow("Cyrillic") << "Ж" << QByteArray("\\u1046?\\par");
        QTest::newRow("above 32767 is negative") << "\uFFFD" << QByteArray("\\u-3?\\par");
        QTest::newRow("surrogate pair as two") << "😀" << QByteArray("\\u-10179?\\u-8704?\\par");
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
        // Raw text keeps U+2028 and the paragraph separator distinct, so a line break read back as
        // a new paragraph fails here. toPlainText would turn both into newlines.
        QCOMPARE(back->toRawText(), original->toRawText());
        const QString difference = firstDifference(*original, *back);
        QVERIFY2(difference.isEmpty(), qPrintable(difference + "\n" + QString::fromLatin1(rtf.left(3000))));
    }

    // Text entered without any format takes the document's default font: the writer states it.
    void unformattedTextTakesTheDefaultFont()
    {
        QTextDocument d;
        d.setDefaultFont(QFont(QStringLiteral("DejaVu Serif"), 20));
        QTextCursor(&d).insertText(QStringLiteral("plain"));
        const QByteArray rtf = rtf::write(d);
        QVERIFY2(rtf.contains("{\\f0\\fnil\\fcharset0 DejaVu Serif;}"), rtf);
        // \fs counts half points, so 20 points are written as 40.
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
        // The output ends in \par, a line end and the brace, so the character cut off before the
        // brace is only a line feed. A writer that put text directly before the brace would lose
        // its last character here.
        const qsizetype lastBrace = rtf.lastIndexOf('}');
        const QByteArray marked = rtf.left(lastBrace - 1) +
                                  "\\fs144\\par\\par\\par\\par\\par\\par\\par \\viewkind4\\uc1\\pard\\cf1\\f0\\fs144 __END__}";
        const QList<Block> before = summarise(*original);
        const QList<Block> after = summarise(*rtf::read(marked));
        // The document's last \par already closes its final paragraph, so the seven added ones
        // make seven empty paragraphs and __END__ is the eighth. The loop below leaves out that
        // last one.
        QCOMPARE(after.size(), before.size() + 8);
        QCOMPARE(after.mid(0, before.size()), before);
        for (qsizetype i = before.size(); i < before.size() + 7; ++i)
            QCOMPARE(after[i].mark.points, 72.0);
        QCOMPARE(after.last().text(), QStringLiteral("__END__"));
    }
};

QTEST_MAIN(tst_RtfWriter)
#include "tst_RtfWriter.moc"
