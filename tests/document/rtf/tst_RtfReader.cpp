/*
 * Feeds short RTF texts to the reader and checks the QTextDocument, the error or the fault list
 * that comes back. In the table-driven tests a slot ending in _data fills rows of input and
 * expected result, and the slot of the same name runs once for each row. Small helpers flatten a
 * document into values that compare and print easily: block texts, the look of one word, picture
 * formats, fault names. Expected messages quote byte offsets into the input, so a change to such a
 * fixture moves them. The tests share no state: each builds its own document, and the one shared
 * constant is a piece of RTF.
 */
#include "DocumentSummary.h"
#include "document/AppError.h"
#include "document/rtf/PictureProperties.h"
#include "document/rtf/Rtf.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

using namespace rtftest;

namespace {

// The blocks' texts joined with "|", so one string shows the paragraph structure.
QString blockTexts(const QTextDocument& d)
{
    // A trailing "|" means a last empty block: "A|" is two blocks. A document with one empty block
    // gives an empty string.
    QStringList texts;
    // b.text() keeps U+2028 and U+00A0 as they are, where toPlainText() would turn them into a
    // newline and a space.
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next())
        texts << b.text();
    return texts.join(QLatin1Char('|'));
}

// The look of the first character of the first occurrence of text.
std::optional<Look> lookAt(const QTextDocument& d, const QString& text)
{
    // The search ignores case and stops at the first hit, so a word looked up here must not occur
    // earlier in the fixture, not even inside a longer word. "bold" works because it comes before
    // "notbold".
    const QTextCursor found = d.find(text);
    if (found.isNull())
        return std::nullopt;
    // QTextCursor takes a non-const document. The cursor is used to read a format and changes
    // nothing, which is what makes the cast acceptable.
    QTextCursor c(const_cast<QTextDocument*>(&d));
    // charFormat() describes the character before the cursor, so the cursor goes one past the
    // start of the match. At the start itself it would usually report the character in front of
    // the word.
    c.setPosition(found.selectionStart() + 1);
    return lookOf(c.charFormat(), d.defaultFont());
}

// Builds the expected look for a font, size and colour. No colour means the automatic one, and
// styles such as bold or underline are set by the caller afterwards.
Look look(const QString& family, double points, std::optional<QRgb> colour = std::nullopt)
{
    Look l;
    l.family = family;
    l.points = points;
    l.colour = colour;
    // The fixtures below give these fonts their families: \froman Times New Roman, \fswiss the others.
    if (family == QLatin1String("Times New Roman"))
        l.kind = QFont::Serif;
    else if (family == QLatin1String("Tahoma") || family == QLatin1String("Arial"))
        l.kind = QFont::SansSerif;
    return l;
}

// The image formats of a document's pictures, in order.
QList<QTextImageFormat> pictures(const QTextDocument& d)
{
    // Pictures standing side by side with equal formats share one fragment, in which each takes
    // one character. The format is therefore added once per character; adding it once per fragment
    // would count too few.
    QList<QTextImageFormat> found;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next())
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                for (qsizetype i = 0; i < it.fragment().length(); ++i)
                    found << it.fragment().charFormat().toImageFormat();
    return found;
}

// A small image file of the given format, as an RTF picture's hex digits would hold it.
QByteArray imageFile(const char* format, QSize size)
{
    // One flat colour keeps the file small even at 4000 by 4000 pixels, and gives a known red of
    // 200 to look for after decoding. The bytes returned are raw; callers turn them into digits
    // with toHex().
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 40));
    QByteArray bytes;
    // The buffer writes straight into bytes, so the array holds the whole encoded file once save()
    // returns.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Shortens a fault list to names in the order reported, such as "bin,cut"; an empty list gives an
// empty string. Any kind other than the two tested for comes out as "cut", so a new kind needs a
// branch of its own here.
QString kinds(const rtf::Faults& faults)
{
    QStringList names;
    for (const rtf::Fault& f : faults)
        names << (f.kind == rtf::FaultKind::BinaryPastEnd   ? QStringLiteral("bin")
                  : f.kind == rtf::FaultKind::NestedTooDeep ? QStringLiteral("deep")
                                                            : QStringLiteral("cut"));
    return names.join(QLatin1Char(','));
}

// Seven \par after \fs144, then the marker text. \fs counts half points, so 144 is 72 points. The
// last brace closes the document, so this has to be the final piece of the RTF it is added to.
const QByteArray markerBlock = "\\fs144\\par\\par\\par\\par\\par\\par\\par \\viewkind4\\uc1\\pard\\cf1\\f0\\fs144 __END__}";

} // namespace

// Qt Test pairs the slots by name: foo_data() is called before foo() and is not run as a test
// itself. Rename both together, and keep the column names and types the same as in the QFETCH
// lines, or the fetch fails at run time.
class tst_RtfReader : public QObject {
    Q_OBJECT

private slots:
    // The byte in each message is where the reader stood after passing a byte-order mark and white
    // space, not the start of the file.
    void rejectsWhatIsNotRtf_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("description");
        QTest::newRow("empty") << QByteArray() << "Not an RTF file: it is empty (byte 0).";
        // A space, CR, LF and a tab are four bytes, so the end is reached at byte 4 and the file
        // counts as empty.
        QTest::newRow("only white space") << QByteArray(" \r\n\t") << "Not an RTF file: it is empty (byte 4).";
        QTest::newRow("plain text") << QByteArray("Hello") << "Not an RTF file: it does not begin with {\\rtf (byte 0).";
        QTest::newRow("empty group") << QByteArray("{}") << "Not an RTF file: it does not begin with {\\rtf (byte 0).";
        QTest::newRow("other control word") << QByteArray("{\\foobar}")
                                            << "Not an RTF file: it does not begin with {\\rtf (byte 0).";
        // The reader does not search ahead for an opening brace: one stray character before it is
        // enough to refuse the file.
        QTest::newRow("text before the brace")
            << QByteArray("/{\\rtf1 x}") << "Not an RTF file: it does not begin with {\\rtf (byte 0).";
        // Three bytes of byte-order mark and two of line end put the first real character at byte
        // 5.
        QTest::newRow("after a byte-order mark and a line end")
            << QByteArray("\xEF\xBB\xBF\r\nHello") << "Not an RTF file: it does not begin with {\\rtf (byte 5).";
    }
    void rejectsWhatIsNotRtf()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, description);
        try {
            // The returned document is dropped, as only the exception matters here. Coming back
            // without one is the failure.
            rtf::read(bytes);
            QFAIL("read() accepted it");
        } catch (const platform::AppError& e) {
            // The number gives the kind of error and the description its full wording, so a change
            // to either shows up.
            QCOMPARE(e.number, platform::errors::BadFileFormat);
            QCOMPARE(e.description, description);
        }
    }

    // \par ends a paragraph rather than starting one. The rows fix what that means at the end of
    // the text, in damaged files and beside the other breaks.
    void paragraphs_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("blocks");
        QTest::newRow("final \\par makes no empty paragraph") << QByteArray("{\\rtf1 A\\par }") << "A";
        // The first \par ends "A" and the second ends an empty paragraph, which stays. What is
        // left out is the further empty paragraph that would follow the last \par.
        QTest::newRow("two final \\par make one") << QByteArray("{\\rtf1 A\\par\\par }") << "A|";
        QTest::newRow("text without \\par") << QByteArray("{\\rtf1 A\\par B}") << "A|B";
        QTest::newRow("nothing at all") << QByteArray("{\\rtf1 }") << "";
        QTest::newRow("white space around the opening") << QByteArray("\xEF\xBB\xBF \r\n{\r\n  \\rtf1 A}") << "A";
        // Blanks between the header groups are not text. In {\b  } the first space ends the
        // control word and the second is text, which gives the one space before "x".
        QTest::newRow("spaces between header groups")
            << QByteArray("{\\rtf1 {\\fonttbl{\\f0 A;}} {\\colortbl ;} \\pard{\\b  }x}") << " x";
        QTest::newRow("a lone \\par") << QByteArray("{\\rtf1 \\par}") << "";
        // The backslash with CR and LF together makes one break. Counting the two bytes separately
        // would give an empty block between A and B.
        QTest::newRow("backslash before a line end is \\par") << QByteArray("{\\rtf1 A\\\r\nB}") << "A|B";
        QTest::newRow("line ends in the file are not text") << QByteArray("{\\rtf1 A\r\nB\nC}") << "ABC";
        // \line stays inside its paragraph as U+2028, so the result is one block and has no "|".
        QTest::newRow("\\line and \\tab") << QByteArray("{\\rtf1 A\\line B\\tab C}") << "A\u2028B\tC";
        QTest::newRow("escaped characters") << QByteArray("{\\rtf1 a\\\\b\\{c\\}}") << "a\\b{c}";
        QTest::newRow("special characters")
            << QByteArray("{\\rtf1 \\~\\-\\_\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote\\emspace\\enspace}")
            << QString::fromUtf16(u"\u00A0\u00AD\u2011\u2014\u2013\u2022\u2018\u2019\u201C\u201D\u2003\u2002");
        // \page breaks a paragraph that holds text but adds nothing when the paragraph is still
        // empty. After B\par the second \page therefore leaves no blank block before C.
        QTest::newRow("\\page ends a paragraph with text") << QByteArray("{\\rtf1 A\\page B\\par\\page C}") << "A|B|C";
        // Hiding ends in both ways here: with the group that switched it on, and with \v0.
        QTest::newRow("hidden text is not read") << QByteArray("{\\rtf1 A{\\v hidden}B\\v x\\v0 C}") << "ABC";
        QTest::newRow("missing final brace") << QByteArray("{\\rtf1 A\\par {\\b B") << "A|B";
        // After the brace that closes the document, a second closing brace stops the reading for
        // good. Compare the stray brace two rows on, where a new group follows and is read.
        QTest::newRow("a second closing brace ends the document") << QByteArray("{\\rtf1 A}} more {\\b text}\\par}") << "A";
        QTest::newRow("plain text after the final brace") << QByteArray("{\\rtf1 A}-\r\n") << "A";
        // Here the brace after \par closes the document too early, but a line end and an opening
        // brace follow, so the reader goes on and B is kept.
        QTest::newRow("stray closing brace before more RTF") << QByteArray("{\\rtf1 A\\par}\r\n{\\b B}\\par}") << "A|B";
        // Raw control bytes are dropped, while an escaped line feed, \'0a, becomes a line break.
        // The zero byte is added as a char because a QByteArray made from a literal stops at the
        // first zero.
        QTest::newRow("control characters in the text") << (QByteArray("{\\rtf1 a\001b") + '\0' + "c\\'0ad}") << "abc\u2028d";
    }
    void paragraphs()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, blocks);
        // Blocks are compared rather than plain text, so that a paragraph end and a line break
        // inside a paragraph stay distinguishable.
        QCOMPARE(blockTexts(*rtf::read(rtf)), blocks);
    }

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
        // The byte e9 is é in Windows-1252 and й in Windows-1251. Closing the group brings back
        // font 0 and its code page with it, so the third e9 is é again.
        QTest::newRow("font changes the code page back and forth")
            << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset204 Arial;}}\\f0 \\'e9{\\f1 \\'e9}\\'e9}") << "éйé";
        // No \f stands before the text: \deff1 alone has to bring in the character set of font 1.
        QTest::newRow("default font's character set")
            << QByteArray("{\\rtf1\\ansi\\deff1{\\fonttbl{\\f1\\fcharset238 Arial;}}\\'b9}") << "ą";
        QTest::newRow("Windows-1252 upper half") << QByteArray("{\\rtf1\\ansi \\'80\\'93\\'e9\\'ff}") << "€“éÿ";
        QTest::newRow("raw 8-bit bytes") << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \xcf\xf0\xe8}") << "При";
        // One character is spread over two escapes, so the lead byte 82 must be held until a0
        // arrives.
        QTest::newRow("Shift_JIS pair of \\'hh") << QByteArray("{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0\\'82\\'a2}") << "あい";
        // The trail bytes 7d and 5c are also the codes of } and \. They must be taken together
        // with their lead byte before the RTF syntax is looked at, or the first would close the
        // group and the second would start a control word.
        QTest::newRow("Shift_JIS trail bytes } and \\ in raw text")
            << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f5\\fcharset128 MS Mincho;}}\\f5 \x84\x7d\x84\x5c\\par}") << "мЫ";
        QTest::newRow("GBK") << QByteArray("{\\rtf1\\ansi\\ansicpg936 \\'c4\\'e3\\'ba\\'c3}") << "你好";
        // The trail bytes 41 and 6e would be the letters A and n on their own. After a lead byte
        // they belong to it.
        QTest::newRow("Big5") << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset136 MingLiU;}}\\f0 \\'a7\\'41\\'a6\\'6e}")
                              << "你好";
        QTest::newRow("Korean") << QByteArray("{\\rtf1\\ansi\\ansicpg949 \\'c7\\'d1}") << "한";
        QTest::newRow("UTF-8 code page") << QByteArray("{\\rtf1\\ansi\\ansicpg65001 \\'e2\\'82\\'ac}") << "€";
        QTest::newRow("\\mac") << QByteArray("{\\rtf1\\mac \\'8e\\'a5}") << "é•";
        QTest::newRow("\\pc") << QByteArray("{\\rtf1\\pc \\'f1\\'f2\\'f3}") << "±≥≤";
        QTest::newRow("unknown code page reads as 1252") << QByteArray("{\\rtf1\\ansi\\ansicpg99999 \\'e9}") << "é";
        QTest::newRow("symbol font") << QByteArray("{\\rtf1{\\fonttbl{\\f1\\fcharset2 Symbol;}}{\\f1 \\'b7\\'61}{\\f1\\u-3913?}}")
                                     << "•α•";
        QTest::newRow("\\u with fallback") << QByteArray("{\\rtf1 k\\u243?d}") << "kód";
        QTest::newRow("\\uc2 skips two \\'hh") << QByteArray("{\\rtf1\\uc2 k\\u243\\'6f\\'b3d}") << "kód";
        QTest::newRow("\\uc0 skips nothing") << QByteArray("{\\rtf1\\uc0 \\u233 x}") << "éx";
        // Three fallback characters are announced but the group holds one. The rest of the count
        // lapses at the brace, and "b" survives.
        QTest::newRow("fallback skip stops at the group end") << QByteArray("{\\rtf1 a{\\uc3\\u233 x}b}") << "aéb";
        // A whole control word counts as one fallback character, so the quote does not appear
        // twice.
        QTest::newRow("fallback skip counts a control word") << QByteArray("{\\rtf1 \\u8220\\ldblquote x}") << "“x";
        // Inside the group two characters are skipped, "a" and "b". Outside, the default of one is
        // back, so "a" goes and "b" stays.
        QTest::newRow("\\uc is kept per group") << QByteArray("{\\rtf1 {\\uc2 \\u233 ab}\\u233 ab}") << "ééb";
        QTest::newRow("negative \\u") << QByteArray("{\\rtf1 \\u-3\\'3f}") << QString(QChar(0xFFFD));
        // -10179 and -8704 are D83D and DE00, the two halves of one character. The fallback "?"
        // between them must not split the pair.
        QTest::newRow("surrogate pair") << QByteArray("{\\rtf1 \\u-10179?\\u-8704?}") << "😀";
        // A half without its partner becomes U+FFFD, so the document never holds broken UTF-16 and
        // the text around it is kept.
        QTest::newRow("lone surrogates") << QByteArray("{\\rtf1 a\\u55357?b\\u-8704?c}") << "a\uFFFDb\uFFFDc";
        // 70000 does not fit 16 bits and the other number does not fit 32. Each gives one U+FFFD
        // instead of wrapping round to some other character.
        QTest::newRow("\\u out of range") << QByteArray("{\\rtf1 \\u99999999999?\\u70000?}") << "\uFFFD\uFFFD";
        // In \'3? the one good digit is dropped with the escape and "?" stays as text. In \'zz
        // neither is a digit, so both letters stay.
        QTest::newRow("broken \\' escape") << QByteArray("{\\rtf1 x\\'3?x\\'zz}") << "x?xzz";
        // A lead byte does not wait across a closing brace: 82 and a0 are not joined, and neither
        // leaves a character.
        QTest::newRow("lead byte at a group end") << QByteArray("{\\rtf1\\ansicpg932 {\\'82}\\'a0a}") << "a";
    }
    void characters()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, text);
        QCOMPARE(rtf::read(rtf)->toPlainText(), text);
    }

    // A destination is a group whose content goes somewhere other than the text. The rows tell
    // apart groups that are skipped whole, groups that are shown, and groups of which one part is
    // shown.
    void destinations_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("blocks");
        QTest::newRow("field result kept, instruction not")
            << QByteArray("{\\rtf1 a{\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt click}}b}") << "aclickb";
        // \* before a word the reader does not know drops the whole group, nested groups included.
        QTest::newRow("unknown ignorable destination") << QByteArray("{\\rtf1 a{\\*\\foo bar{\\b x}}b}") << "ab";
        QTest::newRow("known destinations without \\*")
            << QByteArray("{\\rtf1{\\info{\\title T}}{\\stylesheet{\\s1 Normal;}}a{\\header H}{\\footer F}{\\footnote N}"
                          "{\\fldinst X}b}")
            << "ab";
        QTest::newRow("object shows its result")
            << QByteArray("{\\rtf1 {\\object\\objemb{\\*\\objdata 0102}{\\result shown}}}") << "shown";
        // The four bytes after the delimiting space are }{\x. They are data, so the braces do not
        // count and reading resumes at "b".
        QTest::newRow("\\bin data skipped by its length") << QByteArray("{\\rtf1 a\\bin4 }{\\xb}") << "ab";
        // The length is the largest signed 32-bit number, so adding it to a position must not wrap
        // round. The text before the data is kept.
        QTest::newRow("\\bin longer than the file") << QByteArray("{\\rtf1 a\\bin2147483647 bc}") << "a";
        // Skipping a group still has to honour \bin. The three data bytes are }}{ and the brace
        // after them closes the group; counting braces alone would end it too soon.
        QTest::newRow("\\bin in a skipped group") << QByteArray("{\\rtf1 a{\\*\\blob\\bin3 }}{}b}") << "ab";
        QTest::newRow("list text") << QByteArray("{\\rtf1{\\fonttbl{\\f1\\fcharset2 Symbol;}}{\\listtext\\tab 1.\\tab}One\\par"
                                                 "{\\pntext\\f1\\'b7\\tab}Two\\par}")
                                   << "\t1.\tOne|•\tTwo";
        QTest::newRow("Unicode alternative of \\upr") << QByteArray("{\\rtf1 {\\upr{ansi}{\\*\\ud{uni}}}}") << "uni";
        // \cell becomes a tab between cells and \row ends the block, so a table row reads as one
        // paragraph.
        QTest::newRow("table row")
            << QByteArray("{\\rtf1 \\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\cell b\\cell\\row\\pard after\\par}")
            << "a\tb|after";
        // A \par inside a cell must not split the row into two blocks, so it turns into a line
        // break.
        QTest::newRow("paragraphs in a cell")
            << QByteArray("{\\rtf1 \\pard\\intbl a1\\par a2\\cell b\\cell\\row}") << "a1\u2028a2\tb";
        // There are five cells here: empty, a, empty, c, empty. The tabs keep the empty cells in
        // their places, but the last empty one adds no tab at the end.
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

    // Each row names a word of the single fixture in the test below and the look expected for it.
    // Sizes are in points, half the number given to \fs.
    void characterFormatting_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("family");
        QTest::addColumn<double>("points");
        QTest::addColumn<QString>("styles"); // b i u s
        QTest::addColumn<QString>("colour"); // empty: automatic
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
        // The table has entries 0 to 2, so 9 lies outside it and must fall back without failing.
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
        // The group before this word set bold and 15 points. Its end brings back \fs18, which is 9
        // points, and \cf2, which is green.
        QTest::newRow("group end restores") << "after"
                                            << "Times New Roman" << 9.0 << ""
                                            << "#008000";
        // The value is too large for 32 bits and comes out as the upper bound of 1638 points. The
        // colour is still the \cf2 set earlier.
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
        // \deff1 makes Times New Roman the default although Arial is listed first, so text without
        // \f shows whether \deff is followed. A new word must not contain a word that a row looks
        // up further on.
        const auto d = rtf::read("{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
                                 "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}"
                                 "plain {\\b bold}{\\i italic}{\\ul under}{\\uldb double}{\\ul\\ulnone none}{\\strike strike}"
                                 "{\\cf1 red}{\\cf2\\cf0 auto}{\\cf9 missing}{\\f0\\fs48 arial24}{\\b\\b0 notbold}"
                                 "{\\b\\i\\cf1\\plain plain2}\\fs18\\cf2{\\b\\fs30 x}after\\fs99999999999999 huge}");
        const std::optional<Look> found = lookAt(*d, text);
        // A word that is not found prints the whole text, which shows what the reader made of the
        // fixture.
        QVERIFY2(found, qPrintable(blockTexts(*d)));
        Look expected = look(family, points);
        expected.bold = styles.contains('b');
        expected.italic = styles.contains('i');
        expected.underline = styles.contains('u');
        expected.strike = styles.contains('s');
        // An empty column leaves the colour unset. That is not the same as black: automatic colour
        // is no colour at all.
        if (!colour.isEmpty())
            expected.colour = QColor(colour).rgb();
        // The looks are compared as strings so that a failure prints both in full.
        QCOMPARE(found->toString(), expected.toString());
    }

    void paragraphFormatting()
    {
        // Paragraph formatting carries on from one \par to the next until \pard, and a group
        // restores it at its end. The \par inside the group ends "group" with the group's own
        // settings, which is why that block is left-aligned with an indent of 1440.
        const auto d =
            rtf::read("{\\rtf1 \\pard\\qc centre\\par \\qr right\\par \\qj\\li720\\ri360\\fi-360\\sb120\\sa240 just\\par"
                      "{\\ql\\li1440 group\\par}restored\\par\\pard reset\\par}");
        const QList<Block> b = summarise(*d);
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
        // The mark and runs are copied from the block itself, so the comparison covers just what
        // \pard resets: alignment, indents and spacing.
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
        // The single ";" defines entry 0, the automatic colour. \cf1 in the marker then points at
        // nothing and must not pick up some other colour.
        QTest::newRow("no colour 1: automatic") << QByteArray("{\\colortbl ;}") << std::optional<QRgb>();
        QTest::newRow("no colour table: automatic") << QByteArray() << std::optional<QRgb>();
    }
    void endMarkerBlock()
    {
        QFETCH(QByteArray, colourTable);
        QFETCH(std::optional<QRgb>, colour);
        // The lone CR after the last \par is a line end in the file, not text. The first paragraph
        // uses font 1 at 24 points, so the marker shows whether its own \f0 and \fs144 take
        // effect.
        const QByteArray rtf =
            "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Tahoma;}{\\f1\\froman Times New Roman;}}" + colourTable +
            "\r\n\\viewkind4\\uc1\\pard\\f1\\fs48 last\\par\r" + markerBlock;
        const QList<Block> b = summarise(*rtf::read(rtf));
        // "last", the seven empty paragraphs and the marker make nine. The \par after "last" ends
        // that paragraph and adds none of its own.
        QCOMPARE(b.size(), 9);
        QCOMPARE(b[0].text(), QStringLiteral("last"));
        QCOMPARE(b[0].runs[0].look, look("Times New Roman", 24));
        for (int i = 1; i <= 7; ++i) {
            QVERIFY2(b[i].runs.isEmpty(), qPrintable(QString::number(i)));
            // An empty paragraph has no run to carry a size, so the size has to be kept in the
            // block's mark. Otherwise these seven would lose the height that \fs144 gives them.
            QCOMPARE(b[i].mark.points, 72.0);
        }
        QCOMPARE(b[8].runs.size(), 1);
        QCOMPARE(b[8].runs[0], (Run{QStringLiteral("__END__"), look("Tahoma", 72, colour)}));
    }

    void demonstrationDocument()
    {
        // The blanks between the header groups must not reach the first paragraph, which the test
        // expects to have no runs.
        const QByteArray header =
            "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033\\deflangfe1033{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Tahoma;}"
            "{\\f1\\froman\\fprq2\\fcharset0 Times New Roman;}} {\\colortbl ;\\red255\\green255\\blue255;\\red0\\green128\\blue0;"
            "\\red0\\green0\\blue128;\\red255\\green0\\blue0;\\red192\\green255\\blue255;\\red128\\green128\\blue0;"
            "\\red0\\green128\\blue128;\\red0\\green192\\blue192;\\red224\\green224\\blue224;\\red192\\green192\\blue192;} "
            "\\viewkind4\\uc1\\pard\\nowidctlpar\\cf1\\f0\\fs96 ";
        // Where two spaces follow a control word, the first ends the word and the second is text.
        // \fs56 is followed by six, so the paragraph begins with five.
        const QByteArray body =
            "\\par\r\n\\par\r\n\\par\r\n\\par\r\nWelcome to \\cf2 Lectavo\\cf1  \\fs48 v2.0\\fs96\\par\r\n\\par\r\n"
            "\\cf3\\f1\\fs24\\par\r\n\\cf4\\f0\\fs96\\ul Keyboard shortcuts:\\ulnone\\par\r\n"
            "\\cf3\\f1\\fs24\\par\r\n\\cf5\\fs56      F5 = Stop / Start Scroll Up \\par\r\n"
            "\\cf3\\fs144 __END__ \\par }";
        const QList<Block> b = summarise(*rtf::read(header + body));
        const QRgb white = qRgb(255, 255, 255);
        // Four empty paragraphs, the welcome text, two more empty ones, the heading, another empty
        // one, the shortcut text and the marker make eleven.
        QCOMPARE(b.size(), 11);
        for (int i = 0; i < 4; ++i) {
            QVERIFY(b[i].runs.isEmpty());
            QCOMPARE(b[i].mark, look("Tahoma", 48, white));
        }
        QCOMPARE(b[4].text(), QStringLiteral("Welcome to Lectavo v2.0"));
        // The four runs are the opening words, the green name, a single space in white at 48
        // points, and the version at 24. The space is a run of its own because both neighbours
        // differ from it.
        QCOMPARE(b[4].runs.size(), 4);
        QCOMPARE(b[4].runs[0], (Run{QStringLiteral("Welcome to "), look("Tahoma", 48, white)}));
        QCOMPARE(b[4].runs[1], (Run{QStringLiteral("Lectavo"), look("Tahoma", 48, qRgb(0, 128, 0))}));
        QCOMPARE(b[4].runs[3], (Run{QStringLiteral("v2.0"), look("Tahoma", 24, white)}));
        // The paragraph is empty, but its mark shows the font, size and colour set just before its
        // \par.
        QCOMPARE(b[6].mark, look("Times New Roman", 12, qRgb(0, 0, 128)));
        Look heading = look("Tahoma", 48, qRgb(255, 0, 0));
        heading.underline = true;
        QCOMPARE(b[7].runs, (QList<Run>{{QStringLiteral("Keyboard shortcuts:"), heading}}));
        QCOMPARE(b[9].runs, (QList<Run>{{QStringLiteral("     F5 = Stop / Start Scroll Up "),
                                         look("Times New Roman", 28, qRgb(192, 255, 255))}}));
        // "__END__ \par }": the marker paragraph is the last, with no empty one after it.
        QCOMPARE(b[10].runs, (QList<Run>{{QStringLiteral("__END__ "), look("Times New Roman", 72, qRgb(0, 0, 128))}}));
    }

    // Groups nested deeper than the reader keeps states for are skipped whole; the document
    // around them reads on.
    void deepNesting_data()
    {
        // depth counts the document's own group too, so the test adds depth - 1 braces. 999 lies
        // inside the limit of 1000 and 1001 just beyond it.
        QTest::addColumn<int>("depth");
        QTest::addColumn<QString>("text");
        QTest::newRow("999 levels are read") << 999 << "axb";
        QTest::newRow("1001 levels are skipped") << 1001 << "ab";
        // Far beyond the limit the braces still have to be matched one by one, since "b" after
        // them must be read.
        QTest::newRow("100000 levels are skipped") << 100000 << "ab";
    }
    void deepNesting()
    {
        QFETCH(int, depth);
        QFETCH(QString, text);
        const QByteArray rtf = "{\\rtf1 a" + QByteArray(depth - 1, '{') + "x" + QByteArray(depth - 1, '}') + "b}";
        QCOMPARE(rtf::read(rtf)->toPlainText(), text);
    }

    // One test of "is this RTF?" for the reader and the file loader.
    void documentStart_data()
    {
        // The start is the offset of the opening brace, not of \rtf, and blanks may stand between
        // the two.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("start"); // -1: not RTF
        QTest::newRow("plain") << QByteArray("{\\rtf1 x}") << 0;
        QTest::newRow("space after the brace") << QByteArray("{ \\rtf1 x}") << 0;
        QTest::newRow("line break after the brace") << QByteArray("{\r\n  \\rtf1\\ansi x}") << 0;
        // The mark is three bytes and the line end two, so the brace is at byte 5.
        QTest::newRow("byte order mark, blank lines, tab") << QByteArray("\xEF\xBB\xBF\r\n{\t \r\n\t\\rtf1 x}") << 5;
        QTest::newRow("text before the brace") << QByteArray("x{\\rtf1 x}") << -1;
        // The test looks for the letters \rtf and does not ask where the word ends, so \rtfx
        // passes as well.
        QTest::newRow("another word") << QByteArray("{ \\rtfx}") << 0;
        QTest::newRow("no backslash") << QByteArray("{ rtf1}") << -1;
        QTest::newRow("only a brace") << QByteArray("{  ") << -1;
        QTest::newRow("empty") << QByteArray() << -1;
    }
    void documentStart()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, start);
        const std::optional<qsizetype> found = rtf::documentStart(bytes);
        // Offset 0 is a valid start, so the optional itself is tested and not its value; -1 stands
        // for none. Accepted rows that end in " x}" are then read as well, to check that both
        // functions agree.
        QCOMPARE(found ? int(*found) : -1, start);
        // The blanks between the brace and \rtf are no text of the document.
        if (found && bytes.endsWith(" x}"))
            QCOMPARE(rtf::read(bytes)->toPlainText(), QStringLiteral("x"));
    }

    // The damage the reader read around, and the text it still got.
    void faults_data()
    {
        // A fault does not stop the reading: it is listed and the text around it is kept. The
        // faults column gives the kinds in the order met.
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("faults");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("first"); // how the first fault is told
        // The offset is that of the first data byte, after the delimiting space. The data takes
        // all that is left, closing braces included, so the file also counts as cut off.
        QTest::newRow("\\bin past the end in the header")
            << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\bin999999999999 ") << "bin,cut"
            << ""
            << "its binary data at byte 50 claims more bytes than the file holds";
        QTest::newRow("\\bin past the end in a skipped group")
            << QByteArray("{\\rtf1 {\\*\\foo\\bin50 xy}") << "bin,cut"
            << ""
            << "its binary data at byte 21 claims more bytes than the file holds";
        // A cut is reported at the length of the file, here 63 bytes.
        QTest::newRow("cut off inside the header")
            << QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1 Ari") << "cut"
            << ""
            << "the file is cut off at byte 63, before the brace that closes it";
        // The opening takes bytes 0 to 6 and is level 1. The 1000th brace after it, at byte 7 +
        // 999 = 1006, opens level 1001 and is the one reported.
        QTest::newRow("nested too deep") << QByteArray("{\\rtf1 " + QByteArray(1001, '{') + "x" + QByteArray(1001, '}') + "}")
                                         << "deep"
                                         << ""
                                         << "its groups are nested more than 1000 deep at byte 1006";
        // An unfinished picture leaves nothing in the text, not even a placeholder character.
        QTest::newRow("cut off inside a picture") << QByteArray("{\\rtf1 {\\pict\\pngblip 89504e47") << "cut"
                                                  << ""
                                                  << "the file is cut off at byte 30, before the brace that closes it";
        QTest::newRow("damage after text") << QByteArray("{\\rtf1 Hello\\par\\bin999 xyz") << "bin,cut"
                                           << "Hello"
                                           << "its binary data at byte 24 claims more bytes than the file holds";
        QTest::newRow("cut off after text") << QByteArray("{\\rtf1 Hello\\par Wor") << "cut"
                                            << "Hello\nWor"
                                            << "the file is cut off at byte 20, before the brace that closes it";
        QTest::newRow("empty document") << QByteArray("{\\rtf1}") << ""
                                        << ""
                                        << "";
        QTest::newRow("\\bin within the file") << QByteArray("{\\rtf1 {\\*\\foo\\bin2 }{}a}") << ""
                                               << "a"
                                               << "";
        // An extra closing brace loses no text, so it is not reported.
        QTest::newRow("brace too many at the end") << QByteArray("{\\rtf1 a}}") << ""
                                                   << "a"
                                                   << "";
    }
    void faults()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, faults);
        QFETCH(QString, text);
        QFETCH(QString, first);
        // The list is an optional second argument: the other tests call read() without it and get
        // the same kind of document.
        rtf::Faults met;
        const auto d = rtf::read(rtf, &met);
        QCOMPARE(kinds(met), faults);
        QCOMPARE(d->toPlainText(), text);
        // A row without faults expects an empty message, since front() must not be called on an
        // empty list.
        QCOMPARE(met.empty() ? QString() : rtf::describe(met.front()), first);
    }

    // A font's family is the kind of face to fall back on where the font is missing.
    void fontFamilyIsTheStyleHint_data()
    {
        // \fnil and a missing family word both mean that no kind of face is preferred.
        QTest::addColumn<QByteArray>("family");
        QTest::addColumn<int>("hint");
        QTest::newRow("\\froman") << QByteArray("\\froman") << int(QFont::Serif);
        QTest::newRow("\\fswiss") << QByteArray("\\fswiss") << int(QFont::SansSerif);
        QTest::newRow("\\fmodern") << QByteArray("\\fmodern") << int(QFont::Monospace);
        QTest::newRow("\\fscript") << QByteArray("\\fscript") << int(QFont::Cursive);
        QTest::newRow("\\fdecor") << QByteArray("\\fdecor") << int(QFont::Fantasy);
        QTest::newRow("\\ftech") << QByteArray("\\ftech") << int(QFont::System);
        QTest::newRow("\\fnil") << QByteArray("\\fnil") << int(QFont::AnyStyle);
        QTest::newRow("none given") << QByteArray() << int(QFont::AnyStyle);
    }
    void fontFamilyIsTheStyleHint()
    {
        QFETCH(QByteArray, family);
        QFETCH(int, hint);
        const auto d = rtf::read("{\\rtf1\\deff0{\\fonttbl{\\f0\\froman Times;}{\\f1" + family +
                                 "\\fcharset0 Tahoma;}}\\f1 Heading\\par\\f0 Body}");
        const QTextCharFormat heading = d->begin().begin().fragment().charFormat();
        QCOMPARE(heading.fontFamilies().toStringList(), QStringList{QStringLiteral("Tahoma")});
        // An unset hint reads as 0, which is the value of QFont::SansSerif. Without the
        // hasProperty() check a font with no family would look like a \fswiss one.
        QCOMPARE(heading.hasProperty(QTextFormat::FontStyleHint) ? int(heading.fontStyleHint()) : int(QFont::AnyStyle), hint);
        // The body uses font 0, which shows that each font keeps its own hint and the heading's
        // does not carry over.
        QCOMPARE(int(d->lastBlock().begin().fragment().charFormat().fontStyleHint()), int(QFont::Serif));
    }

    // Three control words set the colour behind the text. The rows check each of them, and then
    // the ways in which a highlight ends or never starts.
    void highlight_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("highlight"); // empty: none
        QTest::newRow("\\highlight") << "yellow"
                                     << "#ffff00";
        QTest::newRow("\\cb") << "green"
                              << "#00ff00";
        QTest::newRow("\\chcbpat") << "cyan"
                                   << "#00ffff";
        QTest::newRow("\\highlight0 is none") << "off"
                                              << "";
        QTest::newRow("the automatic colour is none") << "auto"
                                                      << "";
        QTest::newRow("an index the table lacks is none") << "missing"
                                                          << "";
        QTest::newRow("\\plain ends it") << "plain"
                                         << "";
        QTest::newRow("the group's end ends it") << "after"
                                                 << "";
    }
    void highlight()
    {
        QFETCH(QString, text);
        QFETCH(QString, highlight);
        // Entry 0 of the table is the automatic colour, and 1 to 3 are yellow, green and cyan.
        // Index 9 does not exist.
        const auto d =
            rtf::read("{\\rtf1{\\colortbl ;\\red255\\green255\\blue0;\\red0\\green255\\blue0;\\red0\\green255\\blue255;}"
                      "{\\highlight1 yellow} {\\cb2 green} {\\chcbpat3 cyan} {\\highlight1\\highlight0 off} "
                      "{\\highlight0 auto} {\\highlight9 missing} {\\highlight1\\plain plain} {\\highlight2 x}after}");
        const std::optional<Look> found = lookAt(*d, text);
        QVERIFY(found);
        QCOMPARE(found->highlight ? QColor(*found->highlight).name() : QString(), highlight);
    }

    // PNG and JPEG pictures are shown at their size; the file they came from is kept for writing.
    void shownPictures_data()
    {
        // Goal sizes are in twips, 1440 to the inch, and the shown size is in pixels at 96 to the
        // inch, so 15 twips make a pixel: 1500 by 750 gives 100 by 50.
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QByteArray>("words");
        QTest::addColumn<QSizeF>("shown");
        QTest::newRow("PNG at its goal size")
            << QByteArray("png") << QByteArray("\\pngblip\\picw40\\pich20\\picwgoal1500\\pichgoal750") << QSizeF(100, 50);
        QTest::newRow("JPEG at its goal size")
            << QByteArray("jpeg") << QByteArray("\\jpegblip\\picwgoal600\\pichgoal300") << QSizeF(40, 20);
        // With no goal the size comes from the decoded image, which imageFile() makes 40 by 20.
        QTest::newRow("PNG without a goal: its pixels") << QByteArray("png") << QByteArray("\\pngblip") << QSizeF(40, 20);
        // The scales are percentages and apply to the goal size: 100 by 50 becomes 50 by 100.
        QTest::newRow("PNG scaled") << QByteArray("png")
                                    << QByteArray("\\pngblip\\picwgoal1500\\pichgoal750\\picscalex50\\picscaley200")
                                    << QSizeF(50, 100);
        QTest::newRow("PNG in \\shppict, beside \\nonshppict")
            << QByteArray("png") << QByteArray("\\pngblip\\picwgoal300\\pichgoal150") << QSizeF(20, 10);
    }
    void shownPictures()
    {
        QFETCH(QByteArray, format);
        QFETCH(QByteArray, words);
        QFETCH(QSizeF, shown);
        const QByteArray file = imageFile(format.constData(), QSize(40, 20));
        QByteArray group = "{\\pict" + words + "\r\n" + file.toHex() + "}";
        // The row's name decides whether the picture is wrapped, so "shppict" has to stay in it.
        // The second group holds the same picture for older readers and must not add a second one.
        if (QByteArray(QTest::currentDataTag()).contains("shppict"))
            group = "{\\*\\shppict" + group + "}{\\nonshppict{\\pict\\wmetafile8\\picw100\\pich100 0100}}";
        const auto d = rtf::read("{\\rtf1 before " + group + " after\\par}");
        QCOMPARE(d->toPlainText(), QStringLiteral("before \uFFFC after"));
        const QList<QTextImageFormat> found = pictures(*d);
        QCOMPARE(found.size(), 1);
        QCOMPARE(QSizeF(found[0].width(), found[0].height()), shown);
        // The stored bytes must equal the file exactly, so that writing it back does not encode it
        // again. A picture carries either this property or the unshown group, not both.
        QCOMPARE(found[0].property(rtf::PictureFileData).toByteArray(), file);
        QVERIFY(!found[0].hasProperty(rtf::UnshownPictureGroup));
        const QImage image = d->resource(QTextDocument::ImageResource, QUrl(found[0].name())).value<QImage>();
        // A goal or a scale changes the format's size only; the image keeps its own pixels.
        QCOMPARE(image.size(), QSize(40, 20));
        // JPEG does not keep colours exactly, hence the margin of 8 around the red of 200.
        QVERIFY2(std::abs(QColor(image.pixel(5, 5)).red() - 200) <= 8, "the picture's own pixels are shown");
    }

    // Pictures Qt cannot show keep their group as it was and show as an empty frame of their size.
    void keptPictures_data()
    {
        // The group is compared byte for byte, with its line breaks and nested groups. The one row
        // with a different result is the one holding binary data.
        QTest::addColumn<QByteArray>("group");
        QTest::addColumn<QByteArray>("kept"); // empty: the group itself
        QTest::addColumn<QSizeF>("shown");
        QTest::newRow("WMF at its goal size")
            << QByteArray("{\\pict\\wmetafile8\\picw2540\\pich1270\\picwgoal1440\\pichgoal720\r\n0100090000036e00}")
            << QByteArray() << QSizeF(96, 48);
        // Without a goal, \picw of an EMF is used: 5080 hundredths of a millimetre are 2 inches,
        // or 192 pixels. The nested \blipuid group is kept too.
        QTest::newRow("EMF by \\picw in hundredths of a millimetre")
            << QByteArray("{\\pict{\\*\\blipuid 0123}\\emfblip\\picw5080\\pich2540 01000000}") << QByteArray() << QSizeF(192, 96);
        // For a bitmap \picw already counts pixels, so 80 by 40 at 50 per cent is 40 by 20.
        QTest::newRow("bitmap by \\picw in pixels, scaled")
            << QByteArray("{\\pict\\dibitmap0\\picw80\\pich40\\picscalex50\\picscaley50 28000000}") << QByteArray()
            << QSizeF(40, 20);
        QTest::newRow("PNG that does not decode")
            << QByteArray("{\\pict\\pngblip\\picwgoal300\\pichgoal300 89504e470d0a1a0a0000}") << QByteArray() << QSizeF(20, 20);
        QTest::newRow("no size at all") << QByteArray("{\\pict\\macpict 0011}") << QByteArray() << QSizeF(32, 32);
        // The width stops at 2112 pixels, which is 22 inches. The negative height counts as none
        // given and falls back to 32.
        QTest::newRow("huge goal is bounded")
            << QByteArray("{\\pict\\wmetafile8\\picwgoal99999999\\pichgoal-5 01}") << QByteArray() << QSizeF(2112, 32);
        // The three data bytes are 01, ff and a closing brace, which is 7d. They come back as hex
        // digits in place of \bin, so the kept group holds no raw brace that could end it early.
        QTest::newRow("binary data is kept in hex")
            << QByteArray("{\\pict\\wmetafile8\\picwgoal150\\pichgoal150\\bin3 \x01\xff}}")
            << QByteArray("{\\pict\\wmetafile8\\picwgoal150\\pichgoal150\r\n01ff7d}") << QSizeF(10, 10);
    }
    void keptPictures()
    {
        QFETCH(QByteArray, group);
        QFETCH(QByteArray, kept);
        QFETCH(QSizeF, shown);
        const auto d = rtf::read("{\\rtf1 a" + group + "b}");
        QCOMPARE(d->toPlainText(), QStringLiteral("a\uFFFCb"));
        const QList<QTextImageFormat> found = pictures(*d);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found[0].property(rtf::UnshownPictureGroup).toByteArray(), kept.isEmpty() ? group : kept);
        QVERIFY(!found[0].hasProperty(rtf::PictureFileData));
        QCOMPARE(QSizeF(found[0].width(), found[0].height()), shown);
        // The frame: an image with a border and nothing inside.
        const QImage frame = d->resource(QTextDocument::ImageResource, QUrl(found[0].name())).value<QImage>();
        QVERIFY(!frame.isNull());
        // The corner lies on the border and must be visible, while the centre must be fully
        // transparent. The size check below is there because a frame two pixels across has no
        // inside.
        QVERIFY(qAlpha(frame.pixel(0, 0)) > 0);
        if (frame.width() > 2 && frame.height() > 2)
            QCOMPARE(qAlpha(frame.pixel(frame.width() / 2, frame.height() / 2)), 0);
    }

    // In these places a picture leaves nothing behind: no placeholder, no digits as text and no
    // format in the document.
    void picturesThatAreNotRead_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("text");
        QTest::newRow("hidden") << QByteArray("{\\rtf1 a{\\v{\\pict\\wmetafile8 01}}b}") << "ab";
        // \pict counts only as the first word of its group. Here text comes first, so "x" is read,
        // and the digits must still not show up as text.
        QTest::newRow("\\pict not at its group's start") << QByteArray("{\\rtf1 a{x\\pict\\wmetafile8 01}b}") << "axb";
        QTest::newRow("in \\nonshppict") << QByteArray("{\\rtf1 a{\\nonshppict{\\pict\\wmetafile8 01}}b}") << "ab";
        // The stray group must not upset the font table around it; the text after the table is
        // still read.
        QTest::newRow("in the font table") << QByteArray("{\\rtf1{\\fonttbl{\\f0{\\pict\\wmetafile8 01} Arial;}}a}") << "a";
    }
    void picturesThatAreNotRead()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, text);
        const auto d = rtf::read(rtf);
        QCOMPARE(d->toPlainText(), text);
        QVERIFY(pictures(*d).isEmpty());
    }

    // A file of many small pictures that decode to many pixels shows only a budget's worth.
    void decodedPixelsAreBounded()
    {
        // The cost lies in decoding: a file of a few kilobytes unpacks to 16 million pixels, so a
        // limit on file size would not catch it.
        const QByteArray file = imageFile("png", QSize(4000, 4000)); // 16 M pixels, a few kB of PNG
        QByteArray rtf = "{\\rtf1 ";
        for (int i = 0; i < 8; ++i)
            rtf += "{\\pict\\pngblip " + file.toHex() + "}";
        const auto d = rtf::read(rtf + "}");
        int shown = 0;
        for (const QTextImageFormat& f : pictures(*d))
            shown += f.hasProperty(rtf::PictureFileData) ? 1 : 0;
        // Pictures beyond the budget still have their place in the document. They just lack the
        // file data that marks a shown one.
        QCOMPARE(pictures(*d).size(), 8);
        // The budget covers the whole document, not each picture: four times 16 million uses it
        // up, and the other four are not shown.
        QCOMPARE(shown, 4); // 64 M pixels in all
    }
};

// QTEST_MAIN supplies main() with the application object that fonts and images need. The .moc file
// has to be included after the class because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(tst_RtfReader)
#include "tst_RtfReader.moc"
