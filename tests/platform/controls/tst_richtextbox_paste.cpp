// Pasting through the real clipboard and the real paste keys: what the script shows after a paste
// is what a save writes and a reopen brings back.

#include "RichTextBoxFixture.h"
#include "document/rtf/DocumentSummary.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

// A small PNG (2 x 2 pixels), as a browser's clipboard carries an image inline.
const char* const pngDataUrl =
    "data:image/png;base64,"
    "iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAD91JpzAAAAFklEQVR4nGP8z8DAwMDAxMDAwMAAAA4AAf8Zr4kAAAAASUVORK5CYII=";

// What a browser or an office program puts on the clipboard for a formatted page.
QString richPage()
{
    return QStringLiteral(
               "<meta charset='utf-8'><html><body>"
               "<h1>Opening</h1>"
               "<p style=\"text-align:center\">Good <b>evening</b>, <i>everyone</i>, <u>welcome</u> "
               "<s>back</s> <span style=\"color:#c00000\">tonight</span> "
               "<span style=\"background-color:#ffff00\">PAUSE</span>.</p>"
               "<p style=\"margin-left:40px; font-size:18pt; font-family:'DejaVu Sans', sans-serif\">Indented aside</p>"
               "<p><img src=\"%1\" width=\"2\" height=\"2\"> after the picture <a href=\"https://example.org/\">link</a></p>"
               "<table border=\"1\"><tr><td>Cue</td><td>Line</td></tr>"
               "<tr><td>Camera <b>two</b></td><td>First<br>second</td></tr></table>"
               "<ul><li>First point</li><li>Second point</li></ul>"
               "<ol><li>Step one</li><li>Step two</li></ol>"
               "<p><span style=\"font-size:large\">Larger</span> close</p>"
               "</body></html>")
        .arg(QLatin1String(pngDataUrl));
}

void putOnClipboard(const QString& html, const QString& text)
{
    auto* data = new QMimeData;
    if (!html.isEmpty())
        data->setHtml(html);
    data->setText(text);
    QGuiApplication::clipboard()->setMimeData(data);
}

bool hasBlock(const QTextDocument& document, const QString& text)
{
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        if (b.text() == text)
            return true;
    return false;
}

} // namespace

class RichTextBoxPasteTest : public QObject {
    Q_OBJECT

private slots:
    void pasteKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Ctrl+V") << int(Qt::Key_V) << int(Qt::ControlModifier);
        QTest::newRow("Shift+Insert") << int(Qt::Key_Insert) << int(Qt::ShiftModifier);
    }

    // Every paste key inserts the same normalised content, and a save and reopen show the same
    // text and formats, run by run.
    void pasteKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        ShownBox box;
        QVERIFY(box.exposed);
        box->setFocus();
        putOnClipboard(richPage(), QStringLiteral("Opening"));
        QTest::keyClick(box.box.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));

        const QTextDocument& shown = *box->document();
        const QString text = shown.toPlainText();
        QVERIFY2(text.contains(QStringLiteral("Good evening, everyone, welcome back tonight PAUSE.")), qPrintable(text));
        // The picture is left out rather than saved as a replacement character; the link keeps its text.
        QVERIFY(!text.contains(QChar::ObjectReplacementCharacter));
        QVERIFY(!text.contains(QChar::ReplacementCharacter));
        QVERIFY(hasBlock(shown, QStringLiteral(" after the picture link")));
        // Tables: a row per paragraph, the cells separated by tabs, a cell's lines by line breaks.
        QVERIFY(hasBlock(shown, QStringLiteral("Cue\tLine")));
        QVERIFY(hasBlock(shown, QStringLiteral("Camera two\tFirst") + QChar::LineSeparator + QStringLiteral("second")));
        // Lists: the bullet or the number is text.
        QVERIFY(hasBlock(shown, QStringLiteral("\u2022\tFirst point")));
        QVERIFY(hasBlock(shown, QStringLiteral("2.\tStep two")));
        QCOMPARE(shown.begin().textList(), nullptr);
        for (QTextBlock b = shown.begin(); b.isValid(); b = b.next())
            QVERIFY2(!b.textList(), qPrintable(b.text()));

        // The formats came through, with sizes relative to the script's own.
        const QList<rtftest::Block> blocks = rtftest::summarise(shown);
        const auto block = [&](const QString& start) {
            for (const rtftest::Block& b : blocks)
                if (b.text().startsWith(start))
                    return b;
            return rtftest::Block();
        };
        QVERIFY(block(QStringLiteral("Opening")).runs.value(0).look.bold);
        QVERIFY(block(QStringLiteral("Opening")).runs.value(0).look.points > box->document()->defaultFont().pointSizeF());
        const rtftest::Block greeting = block(QStringLiteral("Good"));
        QCOMPARE(greeting.alignment, int(Qt::AlignHCenter));
        const auto look = [&](const QString& word) {
            for (const rtftest::Run& r : greeting.runs)
                if (r.text == word)
                    return r.look;
            return rtftest::Look();
        };
        QVERIFY(look(QStringLiteral("evening")).bold);
        QVERIFY(look(QStringLiteral("everyone")).italic);
        QVERIFY(look(QStringLiteral("welcome")).underline);
        QVERIFY(look(QStringLiteral("back")).strike);
        QCOMPARE(look(QStringLiteral("tonight")).colour, std::optional<QRgb>(qRgb(0xc0, 0, 0)));
        QCOMPARE(look(QStringLiteral("PAUSE")).highlight, std::optional<QRgb>(qRgb(0xff, 0xff, 0)));
        const rtftest::Block aside = block(QStringLiteral("Indented"));
        QCOMPARE(aside.leftIndent, 40 * 15);
        QCOMPARE(aside.runs.value(0).look.points, 18.0);
        QCOMPARE(aside.runs.value(0).look.family, QStringLiteral("DejaVu Sans"));

        // Saved and reopened, the script shows exactly what the paste showed.
        platform::RichTextBox reopened;
        reopened.setTextRTF(box->TextRTF());
        const QString difference = rtftest::firstDifference(shown, *reopened.document());
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // Plain text from any system: its line ends become paragraphs, one each, and characters the
    // script cannot hold as text are left out.
    void plainTextLineEnds()
    {
        ShownBox box;
        QVERIFY(box.exposed);
        box->setFocus();
        putOnClipboard(QString(), QStringLiteral("one\r\ntwo\rthree\nfour") + QChar(0x0007) + QChar::ObjectReplacementCharacter +
                                      QChar(0xFDD0) + QStringLiteral("\tend"));
        QTest::keyClick(box.box.get(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box->Text(), QStringLiteral("one\ntwo\nthree\nfour\tend"));
        QCOMPARE(box->document()->blockCount(), 4);
    }

    // Pasted text takes the formatting of a paste in the middle of a formatted word as Qt gives
    // it: plain text takes the format at the caret.
    void plainTextTakesTheCaretFormat()
    {
        ShownBox box;
        QVERIFY(box.exposed);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        box.append(QStringLiteral("ab"), bold);
        QTextCursor caret(box->document());
        caret.setPosition(1);
        box->setTextCursor(caret);
        box->setFocus();
        putOnClipboard(QString(), QStringLiteral("X"));
        QTest::keyClick(box.box.get(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box->Text(), QStringLiteral("aXb"));
        QTextCursor after(box->document());
        after.setPosition(2);
        QCOMPARE(after.charFormat().fontWeight(), int(QFont::Bold));
    }
};

QTEST_MAIN(RichTextBoxPasteTest)
#include "tst_richtextbox_paste.moc"
