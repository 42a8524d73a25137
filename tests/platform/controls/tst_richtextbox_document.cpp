/*
 * Tests how RichTextBox takes in whole documents, from a file through setFileName or from a string
 * through setTextRTF, and which font and colours text gets when it brings none. A load that
 * succeeds must replace the QTextDocument, put the caret back at the start and emit SelChange
 * once. One that fails must throw AppError and leave document, text, name and selection alone,
 * which a Snapshot from before the call and a signal spy check together. Input files are written
 * to a temporary folder, and the data functions pair each input with its expected result.
 */
#include "RichTextBoxFixture.h"

#include "document/AppError.h"

#include <QAccessible>
#include <QFontDatabase>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <sys/stat.h>

using platform::AppError;

namespace {

// Splits each code unit by shifting, so the result does not depend on the byte order of the
// machine. U+00FC gives 00 FC in big-endian order and FC 00 in little-endian. No byte order mark
// is written; the callers put it in front.
QByteArray utf16(const QString& text, bool bigEndian)
{
    QByteArray bytes;
    for (const QChar c : text) {
        const char hi = char(c.unicode() >> 8);
        const char lo = char(c.unicode() & 0xFF);
        bytes.append(bigEndian ? hi : lo);
        bytes.append(bigEndian ? lo : hi);
    }
    return bytes;
}

// Returns an empty path when the file cannot be opened or written in full. Given to setFileName,
// an empty path would only clear the name and load nothing, so a caller that depends on the file
// should check for it. The file is closed on return, which flushes its bytes to disk before the
// control reads them.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

// What the document holds and how the control shows it, to tell that a failure changed nothing.
struct Snapshot {
    // Compared by address and never followed, so a new document holding the same text still counts
    // as a change.
    QTextDocument* document;
    QString text;
    QString fileName;
    int selStart;
    int selLength;

    explicit Snapshot(const platform::RichTextBox& box)
        : document(box.document()), text(box.Text()), fileName(box.FileName()), selStart(box.SelStart()),
          selLength(box.SelLength())
    {}
    bool operator==(const Snapshot& o) const
    {
        return document == o.document && text == o.text && fileName == o.fileName && selStart == o.selStart &&
               selLength == o.selLength;
    }
};

// Each of the three letters outside ASCII takes two bytes in UTF-8, so text decoded with the wrong
// encoding comes out visibly different. The line feed checks that paragraphs survive too.
const QString kGreeting = QStringLiteral("Gr\u00FC\u00DFe aus K\u00F6ln\nzweite Zeile");

} // namespace

class tst_RichTextBoxDocument : public QObject {
    Q_OBJECT
private slots:
    // The encoding and the kind of file are told from the bytes alone. The plain column marks rows
    // whose text brings no formatting, for which the test also checks the default font and colour.
    void loadsScriptFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("plain");
        QTest::newRow("UTF-8") << kGreeting.toUtf8() << kGreeting << true;
        QTest::newRow("UTF-8 with byte order mark") << QByteArray("\xEF\xBB\xBF") + kGreeting.toUtf8() << kGreeting << true;
        QTest::newRow("UTF-16 little-endian with byte order mark")
            << QByteArray("\xFF\xFE") + utf16(kGreeting, false) << kGreeting << true;
        QTest::newRow("UTF-16 big-endian with byte order mark")
            << QByteArray("\xFE\xFF") + utf16(kGreeting, true) << kGreeting << true;
        // E9 followed by a space is not valid UTF-8, so the bytes are read as Windows-1252. There
        // 80 is the euro sign, 93 and 94 are curly quotes and 85 is the ellipsis; Latin-1 would
        // make control characters of these four.
        QTest::newRow("Windows-1252") << QByteArray("Caf\xE9 \x80 5 \x93quoted\x94\n\x85")
                                      << QStringLiteral("Caf\u00E9 \u20AC 5 \u201Cquoted\u201D\n\u2026") << true;
        // The last byte, C3, begins a two-byte UTF-8 sequence that never ends. The whole file is
        // then read as Windows-1252, which makes it a capital A with tilde, rather than showing a
        // replacement character.
        QTest::newRow("invalid UTF-8 reads as Windows-1252")
            << QByteArray("na\xEFve \xC3") << QStringLiteral("na\u00EFve \u00C3") << true;
        // CR LF must count as one line end: taken as two, it would leave an empty paragraph
        // between "one" and "two".
        QTest::newRow("CR LF, CR and LF line ends")
            << QByteArray("one\r\ntwo\rthree\nfour") << QStringLiteral("one\ntwo\nthree\nfour") << true;
        QTest::newRow("empty file") << QByteArray() << QString() << true;
        // The RTF mark counts only at the start of the file. Script text that merely mentions it
        // stays plain, braces and all.
        QTest::newRow("braces later in the text")
            << QByteArray("Notes on {\\rtf1 files}") << QStringLiteral("Notes on {\\rtf1 files}") << true;
        QTest::newRow("RTF") << QByteArray("{\\rtf1\\ansi Hello\\par World}") << QStringLiteral("Hello\nWorld") << false;
        // The byte order mark and blanks are passed over before the opening brace is looked for;
        // otherwise the RTF source would be shown as plain text.
        QTest::newRow("RTF after a byte order mark and blank lines")
            << QByteArray("\xEF\xBB\xBF \r\n{\\rtf1\\ansi Hello\\par World}") << QStringLiteral("Hello\nWorld") << false;
        // Blanks may also stand between the brace and \rtf. The line break after \ansi is not
        // text: in RTF a raw line break means nothing, and only \par starts a new paragraph.
        QTest::newRow("RTF with a line break between the brace and \\rtf")
            << QByteArray("{\r\n \t \\rtf1\\ansi\r\nHello\\par World}") << QStringLiteral("Hello\nWorld") << false;
        // Sound RTF without text loads as an empty script. Damaged RTF that yields no text is
        // refused instead, as the rows of failedLoadChangesNothing show.
        QTest::newRow("RTF that is an empty document") << QByteArray("{\\rtf1}") << QString() << false;
        // \bin999 claims 999 bytes of binary data where the file has hardly any left. The text
        // read before the damage is kept, and the load succeeds.
        QTest::newRow("RTF damaged after its text")
            << QByteArray("{\\rtf1\\ansi Hello\\par World\\bin999 x") << QStringLiteral("Hello\nWorld") << false;
    }
    void loadsScriptFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(bool, plain);
        QTemporaryDir dir;
        // The name has no extension, so it gives no hint whether the file is RTF or plain text,
        // and it holds a space.
        const QString path = writeFile(dir, QStringLiteral("script file"), bytes);
        QVERIFY(!path.isEmpty());
        ShownBox box;
        box->setPlainText(QStringLiteral("The script before"));
        // Moves the caret off the start, so that the check for position 0 after the load means
        // something.
        box->setSelStart(4);
        // Turns null when the document is destroyed. The load must delete the old document before
        // it returns, not leave it until the event loop runs or the control goes.
        QPointer<QTextDocument> before = box->document();
        // Created after the text and caret are set up, so it counts only the signals of the load
        // itself.
        QSignalSpy changes(box.box.get(), &platform::RichTextBox::SelChange);

        box->setFileName(path);
        QCOMPARE(box->Text(), text);
        QCOMPARE(box->FileName(), path);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(box->SelStart(), 0);
        QCOMPARE(box->scrollPos(), QPoint(0, 0));
        // The control must be the parent of the new document, since that is what deletes the
        // document along with the control.
        QCOMPARE(box->document()->parent(), box.box.get());
        QVERIFY(before.isNull());
        if (plain) {
            // Plain text takes the control's default formatting.
            QCOMPARE(box->SelFontName(), std::optional<QString>(QStringLiteral("Times New Roman")));
            QCOMPARE(box->SelFontSize(), std::optional<double>(48));
            QCOMPARE(box->SelColor(), std::optional<std::int32_t>(platform::automaticTextColor));
        }
    }

    // The kind column either names a situation the test builds on disk or, when it starts with
    // "{\rtf", is itself the content of the file. The reason column is the part of the message
    // that follows "Cannot open" and the path.
    void failedLoadChangesNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing file") << QStringLiteral("missing") << platform::errors::FileNotFound
                                      << QStringLiteral(": no such file.");
        // A regular file stands where the path needs a folder. This is reported just as a missing
        // file is.
        QTest::newRow("path through a file")
            << QStringLiteral("through a file") << platform::errors::FileNotFound << QStringLiteral(": no such file.");
        QTest::newRow("folder") << QStringLiteral("folder") << platform::errors::PathAccess
                                << QStringLiteral(": it is a folder, not a file.");
        QTest::newRow("named pipe") << QStringLiteral("pipe") << platform::errors::PathAccess
                                    << QStringLiteral(": it is not a regular file.");
        QTest::newRow("larger than 256 MB") << QStringLiteral("huge") << platform::errors::OutOfMemory
                                            << QStringLiteral(": the file is larger than 256 MB.");
        // A script that would lay out taller than the layout can finish, in a narrow control.
        QTest::newRow("too tall to lay out") << QStringLiteral("too tall") << platform::errors::OutOfMemory
                                             << QStringLiteral(": the script is too long for the prompt to show.");
        // RTF from which damage left no text at all.
        QTest::newRow("RTF whose \\bin runs past the end")
            << QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\bin999999999999 ") << platform::errors::BadFileFormat
            << QStringLiteral(": no text could be read from it, because its binary data at byte 50 claims more bytes than the "
                              "file holds.");
        // The byte in the message is counted from 0. This content is 40 bytes long, at offsets 0
        // to 39, so byte 40 is the point where the file ends.
        QTest::newRow("RTF cut off inside its header")
            << QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Tim") << platform::errors::BadFileFormat
            << QStringLiteral(": no text could be read from it, because the file is cut off at byte 40, before the brace "
                              "that closes it.");
        // The outer brace is level 1, so the 1000th of the inner braces opens level 1001, the
        // first one too deep. They begin at byte 7, after "{\rtf1 ", which puts that brace at 7 +
        // 999 = 1006. The groups are all closed again, so depth is the only fault.
        QTest::newRow("RTF nested too deep")
            << QStringLiteral("{\\rtf1 ") + QString(1001, QLatin1Char('{')) + QStringLiteral("x") +
                   QString(1001, QLatin1Char('}')) + QStringLiteral("}")
            << platform::errors::BadFileFormat
            << QStringLiteral(": no text could be read from it, because its groups are nested more than 1000 deep at byte 1006.");
    }
    void failedLoadChangesNothing()
    {
        QFETCH(QString, kind);
        QFETCH(int, number);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        // The "missing" kind matches none of the branches below, so nothing is ever created at
        // this path.
        QString path = dir.filePath(QStringLiteral("talk.rtf"));
        if (kind == QLatin1String("through a file")) {
            path = writeFile(dir, QStringLiteral("notes.txt"), "text") + QStringLiteral("/talk.rtf");
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("talk.rtf")));
        } else if (kind == QLatin1String("pipe")) {
            // Opening a pipe to read would block with no writer, so the load has to find out what
            // kind of file it is before it opens it.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind.startsWith(QLatin1String("{\\rtf"))) {
            path = writeFile(dir, QStringLiteral("talk.rtf"), kind.toLatin1());
        } else if (kind == QLatin1String("huge")) {
            // A sparse file: its size is checked before a byte of it is read.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(platform::maxScriptFileBytes + 1));
        } else if (kind == QLatin1String("too tall")) {
            // About 2 million characters, four or five to a line at this width: over 35 million
            // pixels tall, past what the layout can finish.
            QByteArray text;
            for (int line = 0; text.size() < 2'000'000; ++line)
                text += "Line " + QByteArray::number(line) + " of a script that has no end in sight\n";
            path = writeFile(dir, QStringLiteral("talk.txt"), text);
        }

        ShownBox box(kind == QLatin1String("too tall") ? QSize(120, 400) : QSize(600, 400));
        const QString earlier = writeFile(dir, QStringLiteral("earlier.txt"), "The script that was loaded");
        // A real load comes first, so that the control has a document, a file name and a selection
        // to lose. A failed load that cleared or reset one of them would show in the snapshot.
        box->setFileName(earlier);
        // Positions 4 to 9 are the word "script".
        box->setSelStart(4);
        box->setSelLength(6);
        const Snapshot before(*box);
        QSignalSpy changes(box.box.get(), &platform::RichTextBox::SelChange);
        try {
            box->setFileName(path);
            QFAIL("the load should have failed");
        } catch (const AppError& e) {
            QCOMPARE(e.number, number);
            QVERIFY2(e.description.startsWith(QStringLiteral("Cannot open ") + path), qPrintable(e.description));
            QCOMPARE(e.description, QStringLiteral("Cannot open ") + path + reason);
        }
        QVERIFY(Snapshot(*box) == before);
        // The snapshot covers the name as well, but a plain comparison prints both values when it
        // fails.
        QCOMPARE(box->FileName(), earlier);
        QCOMPARE(changes.count(), 0);
    }

    // The rows hold content that is easy to count wrongly: line breaks within a paragraph,
    // no-break spaces, the object character that stands for a picture, and the marks a table puts
    // around its cells. TextLength must agree with the size of Text for each of them.
    void textLengthIsTheLengthOfTheText_data()
    {
        QTest::addColumn<QString>("html");
        QTest::newRow("empty") << QString();
        QTest::newRow("one word") << QStringLiteral("word");
        QTest::newRow("paragraphs and a line break") << QStringLiteral("<p>one</p><p>two<br>three</p><p></p>");
        QTest::newRow("no-break spaces") << QStringLiteral("a&nbsp;b&nbsp;&nbsp;c");
        QTest::newRow("a picture") << QStringLiteral("<p>before <img src=\"data:image/png;base64,\"> after</p>");
        QTest::newRow("a table") << QStringLiteral("<p>x</p><table><tr><td>a</td><td>b</td></tr></table><p>y</p>");
    }
    void textLengthIsTheLengthOfTheText()
    {
        QFETCH(QString, html);
        platform::RichTextBox box;
        box.setHtml(html);
        QCOMPARE(box.TextLength(), box.Text().size());
    }

    // An empty name is no request to load: the text stays, nothing is thrown and no SelChange is
    // sent.
    void emptyFileNameClearsOnlyTheName()
    {
        QTemporaryDir dir;
        ShownBox box;
        box->setFileName(writeFile(dir, QStringLiteral("a.txt"), "Kept text"));
        QSignalSpy changes(box.box.get(), &platform::RichTextBox::SelChange);
        box->setFileName(QString());
        QCOMPARE(box->FileName(), QString());
        QCOMPARE(box->Text(), QStringLiteral("Kept text"));
        QCOMPARE(changes.count(), 0);
    }

    // The empty string is accepted although it is not RTF, and it leaves an empty document in the
    // default formatting. A string of blanks, by contrast, is refused, as the next table shows.
    void emptyRtfEmptiesTheDocument()
    {
        ShownBox box;
        box->setPlainText(QStringLiteral("Old\ntext"));
        box->setSelStart(3);
        QSignalSpy changes(box.box.get(), &platform::RichTextBox::SelChange);
        box->setTextRTF(QString());
        QCOMPARE(box->Text(), QString());
        QCOMPARE(changes.count(), 1);
        QCOMPARE(box->SelFontName(), std::optional<QString>(QStringLiteral("Times New Roman")));
        QCOMPARE(box->SelFontSize(), std::optional<double>(48));
        QCOMPARE(box->document()->parent(), box.box.get());
    }

    // A string given as RTF is never taken as plain text, unlike a file, where the same words
    // would load as a plain script.
    void unreadableRtfLeavesTheDocumentAsItWas_data()
    {
        QTest::addColumn<QString>("rtf");
        QTest::newRow("not RTF at all") << QStringLiteral("Just some words");
        QTest::newRow("only blanks") << QStringLiteral(" \r\n ");
        QTest::newRow("text before the opening brace") << QStringLiteral("x{\\rtf1 text}");
    }
    void unreadableRtfLeavesTheDocumentAsItWas()
    {
        QFETCH(QString, rtf);
        ShownBox box;
        box->setPlainText(QStringLiteral("The script on screen"));
        box->setSelStart(4);
        box->setSelLength(6);
        const Snapshot before(*box);
        QSignalSpy changes(box.box.get(), &platform::RichTextBox::SelChange);
        try {
            box->setTextRTF(rtf);
            QFAIL("the RTF should have been refused");
        } catch (const AppError& e) {
            QCOMPARE(e.number, platform::errors::BadFileFormat);
            // Only some wording is required here; the exact messages are checked for files, in
            // failedLoadChangesNothing.
            QVERIFY(!e.description.isEmpty());
        }
        QVERIFY(Snapshot(*box) == before);
        QCOMPARE(changes.count(), 0);
    }

    void rtfReadAndWritten()
    {
        ShownBox box;
        QPointer<QTextDocument> before = box->document();
        QSignalSpy changes(box.box.get(), &platform::RichTextBox::SelChange);
        // \fs counts in half points, so \fs20 is the 10 points expected below. The space that ends
        // a control word such as \b belongs to the word and not to the text.
        box->setTextRTF(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Hello \\b bold\\b0\\par second}"));
        QCOMPARE(changes.count(), 1);
        QVERIFY(before.isNull());
        QCOMPARE(box->document()->parent(), box.box.get());
        QCOMPARE(box->Text(), QStringLiteral("Hello bold\nsecond"));
        // Positions 6 to 9 of "Hello bold" are the word "bold", the only bold run.
        box->setSelStart(6);
        box->setSelLength(4);
        QCOMPARE(box->SelFontName(), std::optional<QString>(QStringLiteral("Arial")));
        QCOMPARE(box->SelFontSize(), std::optional<double>(10));
        QCOMPARE(box->SelBold(), std::optional<bool>(true));

        const QString written = box->TextRTF();
        QVERIFY(written.startsWith(QStringLiteral("{\\rtf")));
        // What is written reads back to the same text and formatting.
        box->setTextRTF(written);
        QCOMPARE(box->Text(), QStringLiteral("Hello bold\nsecond"));
        // Loading has put the caret back at the start, so the word has to be selected again.
        box->setSelStart(6);
        box->setSelLength(4);
        QCOMPARE(box->SelFontName(), std::optional<QString>(QStringLiteral("Arial")));
        QCOMPARE(box->SelBold(), std::optional<bool>(true));
    }

    // A font the machine lacks falls back to a face of its family's kind: "Tahoma", swiss, to a
    // sans-serif face; a roman font to a serif one.
    void missingFontFallsBackToItsKind()
    {
        if (QFontDatabase::hasFamily(QStringLiteral("Tahoma")) || QFontDatabase::hasFamily(QStringLiteral("Garamond")))
            QSKIP("This machine has Tahoma or Garamond: nothing falls back.");
        // QFontInfo gives the face the system really uses for a generic name, which differs
        // between machines. The expected faces are therefore looked up and not written here.
        const QString sans = QFontInfo(QFont(QStringLiteral("sans-serif"))).family();
        const QString serif = QFontInfo(QFont(QStringLiteral("serif"))).family();
        if (sans == serif)
            QSKIP("This machine's sans-serif and serif faces are the same.");
        ShownBox box;
        // The paragraphs use the fonts in the opposite order to the font table, and \deff0 names
        // the roman one. The heading can come out sans-serif only if the family kind of its own
        // font is heeded.
        box->setTextRTF(QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Garamond;}{\\f1\\fswiss Tahoma;}}"
                                       "\\f1\\fs40 Heading\\par\\f0 Body text\\par}"));
        // The face the control draws a block's first run in: its format over the control's font.
        auto shownIn = [&](int blockNumber) {
            const QTextBlock block = box->document()->findBlockByNumber(blockNumber);
            // The run's own format wins, and what it leaves open is filled in from the document's
            // default font.
            const QFont font = block.begin().fragment().charFormat().font().resolve(box->document()->defaultFont());
            return QFontInfo(font).family();
        };
        QCOMPARE(shownIn(0), sans);
        QCOMPARE(shownIn(1), serif);
    }

    // A script read from RTF is laid out as typed text is, without shaping: a font family's hint
    // must not bring the slow shaped layout back.
    void rtfTextIsLaidOutWithoutShaping()
    {
        ShownBox box;
        box->setTextRTF(
            QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Garamond;}{\\f1\\fswiss Tahoma;}{\\f2 Plain;}}"
                           "\\f1 Heading\\par\\f0 Body\\par\\f2 Other\\par}"));
        // The three paragraphs cover a roman font, a swiss one and one whose entry gives no kind.
        // All three hold text, so each has a first fragment to read the font from.
        for (int blockNumber = 0; blockNumber < 3; ++blockNumber) {
            const QTextBlock block = box->document()->findBlockByNumber(blockNumber);
            const QFont font = block.begin().fragment().charFormat().font().resolve(box->document()->defaultFont());
            // The style strategy is a set of flags, so the one bit is tested and others may be set
            // beside it.
            QVERIFY2(font.styleStrategy() & QFont::PreferNoShaping, qPrintable(block.text()));
        }
    }

    void defaultFontIsTimesNewRomanAt48Points()
    {
        ShownBox box;
        QCOMPARE(box->document()->defaultFont().family(), QStringLiteral("Times New Roman"));
        QCOMPARE(box->document()->defaultFont().pointSizeF(), 48.0);
        QCOMPARE(box->SelFontName(), std::optional<QString>(QStringLiteral("Times New Roman")));
        QCOMPARE(box->SelFontSize(), std::optional<double>(48));
        QCOMPARE(box->SelColor(), std::optional<std::int32_t>(platform::automaticTextColor));
        // Emptying the control must not lose the default font, which belongs to the document and
        // not to the text in it.
        box->setTextRTF(QString());
        QCOMPARE(box->document()->defaultFont().pointSizeF(), 48.0);
    }

    // BackColor keeps red in its lowest byte and blue in its third: 0x0000FF is red, 0x00FFFF
    // yellow and 0x400000 a dark blue. Pure red counts as dark and gets white text, while yellow
    // counts as light and gets black.
    void automaticColourContrastsWithTheBackground_data()
    {
        QTest::addColumn<int>("backColor");
        QTest::addColumn<QColor>("base");
        QTest::addColumn<QColor>("text");
        QTest::newRow("prompt's dark blue") << 0x400000 << QColor(0, 0, 0x40) << QColor(Qt::white);
        QTest::newRow("black") << 0 << QColor(Qt::black) << QColor(Qt::white);
        QTest::newRow("white") << 0xFFFFFF << QColor(Qt::white) << QColor(Qt::black);
        QTest::newRow("yellow") << 0x00FFFF << QColor(Qt::yellow) << QColor(Qt::black);
        QTest::newRow("pure red") << 0x0000FF << QColor(Qt::red) << QColor(Qt::white);
    }
    void automaticColourContrastsWithTheBackground()
    {
        QFETCH(int, backColor);
        QFETCH(QColor, base);
        QFETCH(QColor, text);
        ShownBox box(QSize(300, 120));
        box->setBackColor(backColor);
        QCOMPARE(box->BackColor(), backColor);
        QCOMPARE(box->palette().color(QPalette::Base), base);
        QCOMPARE(box->palette().color(QPalette::Text), text);

        // On screen: the background, and text in the contrasting colour.
        box->setPlainText(QStringLiteral("MMMM"));
        const QImage shot = box->viewport()->grab().toImage();
        // This point lies 30 pixels from the right edge and 5 from the bottom, where the one short
        // line of text must not reach.
        QCOMPARE(QColor(shot.pixel(shot.width() - 30, shot.height() - 5)), base);
        int textPixels = 0;
        // Only exact matches count. Smoothed glyph edges are blends of the two colours, so the
        // pixels found come from the solid strokes of the letters, and more than 100 of them are
        // required.
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 150; ++x)
                textPixels += QColor(shot.pixel(x, y)) == text;
        QVERIFY2(textPixels > 100, qPrintable(QString::number(textPixels)));
    }

    // The name is set once, before the steps that replace the document, load a file, change the
    // colours and move the caret. It is then read both from the widget and through the
    // accessibility interface, which is where assistive tools get it.
    void nothingReplacesTheAccessibleName()
    {
        QTemporaryDir dir;
        ShownBox box;
        box->setAccessibleName(QStringLiteral("Script"));
        box->setTextRTF(QString());
        box->setFileName(writeFile(dir, QStringLiteral("a.txt"), "Some text"));
        box->setBackColor(0x400000);
        box->setSelStart(2);
        QCOMPARE(box->accessibleName(), QStringLiteral("Script"));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box.box.get());
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Script"));
    }
};

QTEST_MAIN(tst_RichTextBoxDocument)
#include "tst_richtextbox_document.moc"
