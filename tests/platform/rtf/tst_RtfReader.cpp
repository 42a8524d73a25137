/*
 * Runs hand-written RTF byte strings through rtf::read and compares the returned document, or the
 * AppError thrown, with what is expected. Most tests come in pairs: a slot ending in _data fills a
 * table, and the slot of the same name runs once per row, fetching the columns by name and type.
 * Results are compared at the level that matters to the test: paragraph structure through
 * blockTexts, decoded characters as plain text, one piece of formatting through lookAt, and whole
 * blocks with their runs through summarise. Documents are read afresh for each run, so no test
 * depends on another having run first.
 */
#include "DocumentSummary.h"
#include "platform/AppError.h"
#include "platform/rtf/Rtf.h"

#include <QTest>

using namespace rtftest;

namespace {

// The blocks' texts joined with "|", so one string shows the paragraph structure.
QString blockTexts(const QTextDocument& d)
{
    // An empty block adds an empty string, so "A|" means two blocks, the second empty. A document
    // without text still has one block and gives "". Line separators and tabs inside a block come
    // through unchanged.
    QStringList texts;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next())
        texts << b.text();
    return texts.join(QLatin1Char('|'));
}

// The look of the first character of the first occurrence of text.
std::optional<Look> lookAt(const QTextDocument& d, const QString& text)
{
    // The search ignores case and matches inside words, so the text looked for must first occur
    // where it is meant: "bold" is found before "notbold" only because it comes earlier in the
    // document.
    const QTextCursor found = d.find(text);
    if (found.isNull())
        return std::nullopt;
    // QTextCursor takes a non-const document. The cast is harmless here because the cursor is only
    // moved and read, never used to edit.
    QTextCursor c(const_cast<QTextDocument*>(&d));
    // charFormat() describes the character before the cursor, so the cursor goes one past the
    // start of the match. At the start itself it would report the formatting of the preceding
    // text.
    c.setPosition(found.selectionStart() + 1);
    return lookOf(c.charFormat(), d.defaultFont());
}

// Builds an expected Look from family, size and colour. The other fields keep their defaults, and
// callers that expect bold, underline and so on set them afterwards. No colour means the automatic
// one.
Look look(const QString& family, double points, std::optional<QRgb> colour = std::nullopt)
{
    Look l;
    l.family = family;
    l.points = points;
    l.colour = colour;
    return l;
}

// The tail of a script, closing the group its header opened. \fs counts half-points, so \fs144 is
// 72 points. It comes before the seven \par so that the empty paragraphs take that size too, and
// the second one follows \pard, \cf1 and \f0 for the marker's own text.
const QByteArray markerBlock = "\\fs144\\par\\par\\par\\par\\par\\par\\par \\viewkind4\\uc1\\pard\\cf1\\f0\\fs144 __END__}";

} // namespace

class tst_RtfReader : public QObject {
    Q_OBJECT

private slots:
    // The byte number in the message is where the content was expected to begin, after any
    // byte-order mark and white space.
    void rejectsWhatIsNotRtf_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("description");
        QTest::newRow("empty") << QByteArray() << "Not an RTF file: it is empty (byte 0).";
        // Four bytes of white space are passed over before the end is met, hence byte 4.
        QTest::newRow("only white space") << QByteArray(" \r\n\t") << "Not an RTF file: it is empty (byte 4).";
        QTest::newRow("plain text") << QByteArray("Hello") << "Not an RTF file: it does not begin with {\\rtf (byte 0).";
        QTest::newRow("empty group") << QByteArray("{}") << "Not an RTF file: it does not begin with {\\rtf (byte 0).";
        QTest::newRow("other control word") << QByteArray("{\\foobar}")
                                            << "Not an RTF file: it does not begin with {\\rtf (byte 0).";
        QTest::newRow("text before the brace")
            << QByteArray("/{\\rtf1 x}") << "Not an RTF file: it does not begin with {\\rtf (byte 0).";
        // Three bytes of byte-order mark and two of line end come before the H, hence byte 5.
        QTest::newRow("after a byte-order mark and a line end")
            << QByteArray("\xEF\xBB\xBF\r\nHello") << "Not an RTF file: it does not begin with {\\rtf (byte 5).";
    }
    void rejectsWhatIsNotRtf()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, description);
        try {
            rtf::read(bytes);
            // Reached only if read() returns normally; the document it returned is of no interest.
            QFAIL("read() accepted it");
        } catch (const platform::AppError& e) {
            QCOMPARE(e.number, platform::errors::BadFileFormat);
            QCOMPARE(e.description, description);
        }
    }

    // \par ends a paragraph rather than starting one, so a new block appears only when something
    // follows. In "A\par\par }" the first \par ends A and the second ends an empty paragraph,
    // giving "A|".
    void paragraphs_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("blocks");
        QTest::newRow("final \\par makes no empty paragraph") << QByteArray("{\\rtf1 A\\par }") << "A";
        QTest::newRow("two final \\par make one") << QByteArray("{\\rtf1 A\\par\\par }") << "A|";
        QTest::newRow("text without \\par") << QByteArray("{\\rtf1 A\\par B}") << "A|B";
        QTest::newRow("nothing at all") << QByteArray("{\\rtf1 }") << "";
        QTest::newRow("white space around the opening") << QByteArray("\xEF\xBB\xBF \r\n{\r\n  \\rtf1 A}") << "A";
        // The spaces on either side of the colour table are dropped as header layout. In "{\b  }"
        // the first space ends the control word and the second is text, which is the one kept
        // before the x.
        QTest::newRow("spaces between header groups")
            << QByteArray("{\\rtf1 {\\fonttbl{\\f0 A;}} {\\colortbl ;} \\pard{\\b  }x}") << " x";
        QTest::newRow("a lone \\par") << QByteArray("{\\rtf1 \\par}") << "";
        // The carriage return and line feed after the backslash count as one line end, so one
        // paragraph break results and not two.
        QTest::newRow("backslash before a line end is \\par") << QByteArray("{\\rtf1 A\\\r\nB}") << "A|B";
        QTest::newRow("line ends in the file are not text") << QByteArray("{\\rtf1 A\r\nB\nC}") << "ABC";
        // \line breaks the line within the paragraph: it becomes U+2028 and the block goes on.
        QTest::newRow("\\line and \\tab") << QByteArray("{\\rtf1 A\\line B\\tab C}") << "A\u2028B\tC";
        QTest::newRow("escaped characters") << QByteArray("{\\rtf1 a\\\\b\\{c\\}}") << "a\\b{c}";
        QTest::newRow("special characters")
            << QByteArray("{\\rtf1 \\~\\-\\_\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote\\emspace\\enspace}")
            << QString::fromUtf16(u"\u00A0\u00AD\u2011\u2014\u2013\u2022\u2018\u2019\u201C\u201D\u2003\u2002");
        // The second \page follows a \par, so the current paragraph is still empty and no further
        // block is made: three blocks, not four.
        QTest::newRow("\\page ends a paragraph with text") << QByteArray("{\\rtf1 A\\page B\\par\\page C}") << "A|B|C";
        // Hiding ends in two ways here: with the group that switched it on, and with an explicit
        // \v0.
        QTest::newRow("hidden text is not read") << QByteArray("{\\rtf1 A{\\v hidden}B\\v x\\v0 C}") << "ABC";
        QTest::newRow("missing final brace") << QByteArray("{\\rtf1 A\\par {\\b B") << "A|B";
        // This row and the next two settle what happens after the brace that closes the document.
        // Another closing brace or plain text ends the reading, while a new group is read on as
        // part of the same document.
        QTest::newRow("a second closing brace ends the document") << QByteArray("{\\rtf1 A}} more {\\b text}\\par}") << "A";
        QTest::newRow("plain text after the final brace") << QByteArray("{\\rtf1 A}-\r\n") << "A";
        QTest::newRow("stray closing brace before more RTF") << QByteArray("{\\rtf1 A\\par}\r\n{\\b B}\\par}") << "A|B";
        // The zero byte is added as a char because a string literal would be cut off at it. Bytes
        // 1 and 0 vanish from the text, but the escaped line feed \'0a becomes a line separator.
        QTest::newRow("control characters in the text") << (QByteArray("{\\rtf1 a\001b") + '\0' + "c\\'0ad}") << "abc\u2028d";
    }
    void paragraphs()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, blocks);
        QCOMPARE(blockTexts(*rtf::read(rtf)), blocks);
    }

    // Bytes above 127 and \'hh escapes mean nothing until a code page is chosen. It comes from the
    // character set of the current font or else from the document's header, so the same byte can
    // give different letters in one document.
    void characters_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("text");
        QTest::newRow("\\ansicpg1251") << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}") << "Привет";
        QTest::newRow("\\fcharset204 font") << QByteArray(
                                                   "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset204 Arial;}}\\f0 \\'cf\\'f0\\'e8}")
                                            << "При";
        QTest::newRow("\\fcharset161 font") << QByteArray(
                                                   "{\\rtf1\\ansi{\\fonttbl{\\f3\\fcharset161 Arial;}}\\f3 \\'e1\\'e2\\'e3}")
                                            << "αβγ";
        // Byte e9 is é in Windows-1252 and й in Windows-1251. The last é shows that closing the
        // group brings back the code page along with the font.
        QTest::newRow("font changes the code page back and forth")
            << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset204 Arial;}}\\f0 \\'e9{\\f1 \\'e9}\\'e9}") << "éйé";
        // \deff1 names font 1 before the font table has defined it, so its character set can only
        // be looked up later, when text arrives.
        QTest::newRow("default font's character set")
            << QByteArray("{\\rtf1\\ansi\\deff1{\\fonttbl{\\f1\\fcharset238 Arial;}}\\'b9}") << "ą";
        QTest::newRow("Windows-1252 upper half") << QByteArray("{\\rtf1\\ansi \\'80\\'93\\'e9\\'ff}") << "€“éÿ";
        QTest::newRow("raw 8-bit bytes") << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \xcf\xf0\xe8}") << "При";
        QTest::newRow("Shift_JIS pair of \\'hh") << QByteArray("{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0\\'82\\'a2}") << "あい";
        QTest::newRow("Shift_JIS trail bytes } and \\ in raw text")
            << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f5\\fcharset128 MS Mincho;}}\\f5 \x84\x7d\x84\x5c\\par}") << "мЫ";
        QTest::newRow("GBK") << QByteArray("{\\rtf1\\ansi\\ansicpg936 \\'c4\\'e3\\'ba\\'c3}") << "你好";
        // The second byte of a pair may be plain ASCII: 41 and 6e would be A and n on their own.
        QTest::newRow("Big5") << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset136 MingLiU;}}\\f0 \\'a7\\'41\\'a6\\'6e}")
                              << "你好";
        QTest::newRow("Korean") << QByteArray("{\\rtf1\\ansi\\ansicpg949 \\'c7\\'d1}") << "한";
        QTest::newRow("UTF-8 code page") << QByteArray("{\\rtf1\\ansi\\ansicpg65001 \\'e2\\'82\\'ac}") << "€";
        QTest::newRow("\\mac") << QByteArray("{\\rtf1\\mac \\'8e\\'a5}") << "é•";
        QTest::newRow("\\pc") << QByteArray("{\\rtf1\\pc \\'f1\\'f2\\'f3}") << "±≥≤";
        QTest::newRow("unknown code page reads as 1252") << QByteArray("{\\rtf1\\ansi\\ansicpg99999 \\'e9}") << "é";
        // A symbol font's characters can also be given in the private use area: -3913 + 65536 =
        // 61623, which is F0B7 in hexadecimal, and its low byte B7 is the same bullet as \'b7.
        QTest::newRow("symbol font") << QByteArray("{\\rtf1{\\fonttbl{\\f1\\fcharset2 Symbol;}}{\\f1 \\'b7\\'61}{\\f1\\u-3913?}}")
                                     << "•α•";
        QTest::newRow("\\u with fallback") << QByteArray("{\\rtf1 k\\u243?d}") << "kód";
        QTest::newRow("\\uc2 skips two \\'hh") << QByteArray("{\\rtf1\\uc2 k\\u243\\'6f\\'b3d}") << "kód";
        QTest::newRow("\\uc0 skips nothing") << QByteArray("{\\rtf1\\uc0 \\u233 x}") << "éx";
        QTest::newRow("fallback skip stops at the group end") << QByteArray("{\\rtf1 a{\\uc3\\u233 x}b}") << "aéb";
        QTest::newRow("fallback skip counts a control word") << QByteArray("{\\rtf1 \\u8220\\ldblquote x}") << "“x";
        QTest::newRow("\\uc is kept per group") << QByteArray("{\\rtf1 {\\uc2 \\u233 ab}\\u233 ab}") << "ééb";
        QTest::newRow("negative \\u") << QByteArray("{\\rtf1 \\u-3\\'3f}") << QString(QChar(0xFFFD));
        // Values above 32767 are written as negative numbers: -10179 + 65536 is D83D and -8704 +
        // 65536 is DE00 in hexadecimal. The two halves must be joined even though a fallback
        // character stands between them.
        QTest::newRow("surrogate pair") << QByteArray("{\\rtf1 \\u-10179?\\u-8704?}") << "😀";
        QTest::newRow("lone surrogates") << QByteArray("{\\rtf1 a\\u55357?b\\u-8704?c}") << "a\uFFFDb\uFFFDc";
        // The first number does not fit in 32 bits and the second is above 65535. Each gives one
        // replacement character, and its fallback is still skipped.
        QTest::newRow("\\u out of range") << QByteArray("{\\rtf1 \\u99999999999?\\u70000?}") << "\uFFFD\uFFFD";
        // A hex digit already taken is lost with the broken escape, but the character that breaks
        // it is read as text: the 3 goes and the ? stays, and both z stay.
        QTest::newRow("broken \\' escape") << QByteArray("{\\rtf1 x\\'3?x\\'zz}") << "x?xzz";
        // A lead byte waiting for its second half is dropped when the group closes. Carried over,
        // 82 would pair with a0 and give あ.
        QTest::newRow("lead byte at a group end") << QByteArray("{\\rtf1\\ansicpg932 {\\'82}\\'a0a}") << "a";
    }
    void characters()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, text);
        // toPlainText() turns line separators into line feeds and no-break spaces into ordinary
        // ones, so rows that depend on those belong with the tests that use blockTexts.
        QCOMPARE(rtf::read(rtf)->toPlainText(), text);
    }

    void destinations_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("blocks");
        QTest::newRow("field result kept, instruction not")
            << QByteArray("{\\rtf1 a{\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt click}}b}") << "aclickb";
        QTest::newRow("unknown ignorable destination") << QByteArray("{\\rtf1 a{\\*\\foo bar{\\b x}}b}") << "ab";
        QTest::newRow("known destinations without \\*")
            << QByteArray("{\\rtf1{\\info{\\title T}}{\\stylesheet{\\s1 Normal;}}a{\\header H}{\\footer F}{\\footnote N}"
                          "{\\pict\\wmetafile8 0102ff}{\\fldinst X}b}")
            << "ab";
        QTest::newRow("object shows its result")
            << QByteArray("{\\rtf1 {\\object\\objemb{\\*\\objdata 0102}{\\result shown}}}") << "shown";
        // The four bytes after the space are }{\x, which would upset the group structure if they
        // were parsed. Reading resumes at the b.
        QTest::newRow("\\bin data skipped by its length") << QByteArray("{\\rtf1 a\\bin4 }{\\xb}") << "ab";
        // The length is the largest 32-bit signed number, so it has to be limited to the bytes
        // left without overflowing the position.
        QTest::newRow("\\bin longer than the file") << QByteArray("{\\rtf1 a\\bin2147483647 bc}") << "a";
        // \bin counts even while a group is being skipped: its three bytes are }}{ and the next
        // brace is the one that closes the group.
        QTest::newRow("\\bin in a skipped group") << QByteArray("{\\rtf1 a{\\*\\blob\\bin3 }}{}b}") << "ab";
        QTest::newRow("list text") << QByteArray("{\\rtf1{\\fonttbl{\\f1\\fcharset2 Symbol;}}{\\listtext\\tab 1.\\tab}One\\par"
                                                 "{\\pntext\\f1\\'b7\\tab}Two\\par}")
                                   << "\t1.\tOne|•\tTwo";
        QTest::newRow("Unicode alternative of \\upr") << QByteArray("{\\rtf1 {\\upr{ansi}{\\*\\ud{uni}}}}") << "uni";
        QTest::newRow("table row")
            << QByteArray("{\\rtf1 \\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\cell b\\cell\\row\\pard after\\par}")
            << "a\tb|after";
        // A row is one block with tabs between its cells, so a paragraph end inside a cell can
        // only become a line separator.
        QTest::newRow("paragraphs in a cell")
            << QByteArray("{\\rtf1 \\pard\\intbl a1\\par a2\\cell b\\cell\\row}") << "a1\u2028a2\tb";
        // Five cells, of which the first, third and last are empty. The empty ones before text
        // keep their tabs, so c stays in its column, but the last leaves no tab behind.
        QTest::newRow("empty cells") << QByteArray("{\\rtf1 \\pard\\intbl \\cell a\\cell\\cell c\\cell\\cell\\row}")
                                     << "\ta\t\tc";
        QTest::newRow("two rows") << QByteArray("{\\rtf1 \\intbl a\\cell b\\cell\\row\\intbl c\\cell d\\cell\\row}")
                                  << "a\tb|c\td";
    }
    void destinations()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, blocks);
        QCOMPARE(blockTexts(*rtf::read(rtf)), blocks);
    }

    // The rows share one document, written out in the test. The text column names the piece of it
    // to look up, and the other columns describe that piece in full, so a style that leaks in from
    // a neighbour fails too.
    void characterFormatting_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("family");
        QTest::addColumn<double>("points");
        QTest::addColumn<QString>("styles"); // b i u s
        QTest::addColumn<QString>("colour"); // empty: automatic
        // No \fs has been met yet, so the size is RTF's default of 24 half-points. The family
        // comes from \deff1.
        QTest::newRow("default font and size") << "plain"
                                               << "Times New Roman" << 12.0 << ""
                                               << "";
        QTest::newRow("\\b") << "bold"
                             << "Times New Roman" << 12.0 << "b"
                             << "";
        QTest::newRow("\\i") << "italic"
                             << "Times New Roman" << 12.0 << "i"
                             << "";
        QTest::newRow("\\ul") << "under"
                              << "Times New Roman" << 12.0 << "u"
                              << "";
        QTest::newRow("\\uldb reads as underline") << "double"
                                                   << "Times New Roman" << 12.0 << "u"
                                                   << "";
        QTest::newRow("\\ulnone") << "none"
                                  << "Times New Roman" << 12.0 << ""
                                  << "";
        QTest::newRow("\\strike") << "strike"
                                  << "Times New Roman" << 12.0 << "s"
                                  << "";
        QTest::newRow("\\cf") << "red"
                              << "Times New Roman" << 12.0 << ""
                              << "#ff0000";
        QTest::newRow("\\cf0 is automatic") << "auto"
                                            << "Times New Roman" << 12.0 << ""
                                            << "";
        // The colour table has an empty entry 0 and two colours after it, so \cf9 points past its
        // end.
        QTest::newRow("\\cf beyond the table is automatic") << "missing"
                                                            << "Times New Roman" << 12.0 << ""
                                                            << "";
        QTest::newRow("\\f and \\fs") << "arial24"
                                      << "Arial" << 24.0 << ""
                                      << "";
        QTest::newRow("\\b0 switches off") << "notbold"
                                           << "Times New Roman" << 12.0 << ""
                                           << "";
        QTest::newRow("\\plain resets") << "plain2"
                                        << "Times New Roman" << 12.0 << ""
                                        << "";
        // The group before it set bold and \fs30. Closing it brings back \fs18, which is 9 points,
        // and \cf2, which were set outside.
        QTest::newRow("group end restores") << "after"
                                            << "Times New Roman" << 9.0 << ""
                                            << "#008000";
        QTest::newRow("huge \\fs is clamped") << "huge"
                                              << "Times New Roman" << 1638.0 << ""
                                              << "#008000";
    }
    void characterFormatting()
    {
        QFETCH(QString, text);
        QFETCH(QString, family);
        QFETCH(double, points);
        QFETCH(QString, styles);
        QFETCH(QString, colour);
        const auto d = rtf::read("{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
                                 "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}"
                                 "plain {\\b bold}{\\i italic}{\\ul under}{\\uldb double}{\\ul\\ulnone none}{\\strike strike}"
                                 "{\\cf1 red}{\\cf2\\cf0 auto}{\\cf9 missing}{\\f0\\fs48 arial24}{\\b\\b0 notbold}"
                                 "{\\b\\i\\cf1\\plain plain2}\\fs18\\cf2{\\b\\fs30 x}after\\fs99999999999999 huge}");
        const std::optional<Look> found = lookAt(*d, text);
        // On failure the message shows the whole text that was read, since the piece looked for is
        // not in it.
        QVERIFY2(found, qPrintable(blockTexts(*d)));
        Look expected = look(family, points);
        expected.bold = styles.contains('b');
        expected.italic = styles.contains('i');
        expected.underline = styles.contains('u');
        expected.strike = styles.contains('s');
        // An empty column leaves the colour unset, which is how a Look says automatic; converting
        // it would give a definite colour instead.
        if (!colour.isEmpty())
            expected.colour = QColor(colour).rgb();
        // Compared as text so that a failure prints both looks in full.
        QCOMPARE(found->toString(), expected.toString());
    }

    void paragraphFormatting()
    {
        // Paragraph settings last until changed: \qr replaces \qc without a \pard between them.
        // The \par inside the group ends its paragraph while the group's settings still hold, so
        // "group" is left-aligned and "restored" goes back to justified.
        const auto d =
            rtf::read("{\\rtf1 \\pard\\qc centre\\par \\qr right\\par \\qj\\li720\\ri360\\fi-360\\sb120\\sa240 just\\par"
                      "{\\ql\\li1440 group\\par}restored\\par\\pard reset\\par}");
        const QList<Block> b = summarise(*d);
        // A failed QCOMPARE leaves the test, so the indexing below relies on this check coming
        // first.
        QCOMPARE(b.size(), 6);
        QCOMPARE(b[0].alignment, int(Qt::AlignHCenter));
        QCOMPARE(b[1].alignment, int(Qt::AlignRight));
        QCOMPARE(b[2].alignment, int(Qt::AlignJustify));
        QCOMPARE(b[2].leftIndent, 720);
        QCOMPARE(b[2].rightIndent, 360);
        QCOMPARE(b[2].firstIndent, -360);
        QCOMPARE(b[2].spaceBefore, 120);
        QCOMPARE(b[2].spaceAfter, 240);
        QCOMPARE(b[3].alignment, int(Qt::AlignLeft));
        QCOMPARE(b[3].leftIndent, 1440);
        QCOMPARE(b[4].alignment, int(Qt::AlignJustify)); // the group's formatting ended with it
        QCOMPARE(b[4].leftIndent, 720);
        // After \pard the paragraph settings are all back at their defaults. The mark and the runs
        // are taken from the block itself, so only the paragraph fields can make this comparison
        // fail.
        QCOMPARE(b[5], (Block{int(Qt::AlignLeft), 0, 0, 0, 0, 0, b[5].mark, b[5].runs}));
    }

    // The block that marks the end of a script, appended after the script's last "\par" and the
    // carriage return of its line break.
    void endMarkerBlock_data()
    {
        QTest::addColumn<QByteArray>("colourTable");
        QTest::addColumn<std::optional<QRgb>>("colour");
        QTest::newRow("colour 1 of the table")
            << QByteArray("{\\colortbl ;\\red0\\green128\\blue0;}") << std::optional<QRgb>(qRgb(0, 128, 0));
        // The marker asks for \cf1, which this table does not define.
        QTest::newRow("no colour 1: automatic") << QByteArray("{\\colortbl ;}") << std::optional<QRgb>();
        QTest::newRow("no colour table: automatic") << QByteArray() << std::optional<QRgb>();
    }
    void endMarkerBlock()
    {
        QFETCH(QByteArray, colourTable);
        QFETCH(std::optional<QRgb>, colour);
        const QByteArray rtf =
            "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Tahoma;}{\\f1\\froman Times New Roman;}}" + colourTable +
            "\r\n\\viewkind4\\uc1\\pard\\f1\\fs48 last\\par\r" + markerBlock;
        const QList<Block> b = summarise(*rtf::read(rtf));
        QCOMPARE(b.size(), 9);
        QCOMPARE(b[0].text(), QStringLiteral("last"));
        QCOMPARE(b[0].runs[0].look, look("Times New Roman", 24));
        // An empty paragraph has no run to carry a size, so the 72 points must be found on its
        // paragraph mark.
        for (int i = 1; i <= 7; ++i) {
            QVERIFY2(b[i].runs.isEmpty(), qPrintable(QString::number(i)));
            QCOMPARE(b[i].mark.points, 72.0);
        }
        QCOMPARE(b[8].runs.size(), 1);
        QCOMPARE(b[8].runs[0], (Run{QStringLiteral("__END__"), look("Tahoma", 72, colour)}));
    }

    void demonstrationDocument()
    {
        const QByteArray header =
            "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033\\deflangfe1033{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Tahoma;}"
            "{\\f1\\froman\\fprq2\\fcharset0 Times New Roman;}} {\\colortbl ;\\red255\\green255\\blue255;\\red0\\green128\\blue0;"
            "\\red0\\green0\\blue128;\\red255\\green0\\blue0;\\red192\\green255\\blue255;\\red128\\green128\\blue0;"
            "\\red0\\green128\\blue128;\\red0\\green192\\blue192;\\red224\\green224\\blue224;\\red192\\green192\\blue192;} "
            "\\viewkind4\\uc1\\pard\\nowidctlpar\\cf1\\f0\\fs96 ";
        // The formatting runs on across paragraphs, so a control word missed early shows up in
        // later blocks. The space right after a control word only ends it; further spaces are
        // text.
        const QByteArray body =
            "\\par\r\n\\par\r\n\\par\r\n\\par\r\nWelcome to \\cf2 Lectavo\\cf1  \\fs48 v2.0\\fs96\\par\r\n\\par\r\n"
            "\\cf3\\f1\\fs24\\par\r\n\\cf4\\f0\\fs96\\ul Keyboard shortcuts:\\ulnone\\par\r\n"
            "\\cf3\\f1\\fs24\\par\r\n\\cf5\\fs56      F5 = Stop / Start Scroll Up \\par\r\n"
            "\\cf3\\fs144 __END__ \\par }";
        const QList<Block> b = summarise(*rtf::read(header + body));
        const QRgb white = qRgb(255, 255, 255);
        QCOMPARE(b.size(), 11);
        for (int i = 0; i < 4; ++i) {
            QVERIFY(b[i].runs.isEmpty());
            QCOMPARE(b[i].mark, look("Tahoma", 48, white));
        }
        QCOMPARE(b[4].text(), QStringLiteral("Welcome to Lectavo v2.0"));
        // The third run is the single space between the name and the version: it has the first
        // run's white but follows the green, and it is still at 48 points where the version drops
        // to 24.
        QCOMPARE(b[4].runs.size(), 4);
        QCOMPARE(b[4].runs[0], (Run{QStringLiteral("Welcome to "), look("Tahoma", 48, white)}));
        QCOMPARE(b[4].runs[1], (Run{QStringLiteral("Lectavo"), look("Tahoma", 48, qRgb(0, 128, 0))}));
        QCOMPARE(b[4].runs[3], (Run{QStringLiteral("v2.0"), look("Tahoma", 24, white)}));
        QCOMPARE(b[6].mark, look("Times New Roman", 12, qRgb(0, 0, 128)));
        Look heading = look("Tahoma", 48, qRgb(255, 0, 0));
        heading.underline = true;
        QCOMPARE(b[7].runs, (QList<Run>{{QStringLiteral("Keyboard shortcuts:"), heading}}));
        // Six spaces follow \fs56; the first ends the control word and five are left in the text.
        // The font is still \f1 from the paragraph before.
        QCOMPARE(b[9].runs, (QList<Run>{{QStringLiteral("     F5 = Stop / Start Scroll Up "),
                                         look("Times New Roman", 28, qRgb(192, 255, 255))}}));
        // "__END__ \par }": the marker paragraph is the last, with no empty one after it.
        QCOMPARE(b[10].runs, (QList<Run>{{QStringLiteral("__END__ "), look("Times New Roman", 72, qRgb(0, 0, 128))}}));
    }

    // Groups nested deeper than the reader keeps states for are skipped whole; the document
    // around them reads on.
    void deepNesting_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<QString>("text");
        QTest::newRow("999 levels are read") << 999 << "axb";
        QTest::newRow("1001 levels are skipped") << 1001 << "ab";
        QTest::newRow("100000 levels are skipped") << 100000 << "ab";
    }
    void deepNesting()
    {
        QFETCH(int, depth);
        QFETCH(QString, text);
        // The outer group counts as one level, so depth - 1 braces are added around the x. The b
        // after them shows that the closing braces of skipped groups are still matched up, however
        // many there are.
        const QByteArray rtf = "{\\rtf1 a" + QByteArray(depth - 1, '{') + "x" + QByteArray(depth - 1, '}') + "b}";
        QCOMPARE(rtf::read(rtf)->toPlainText(), text);
    }
};

// The generated main() sets up the application object before the tests run. The moc output is
// included after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_RtfReader)
#include "tst_RtfReader.moc"
