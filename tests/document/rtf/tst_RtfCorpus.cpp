// The reader against real files from many producers: the shared corpus, read where it lies.
#include "DocumentSummary.h"
#include "document/AppError.h"
#include "document/rtf/PictureProperties.h"
#include "document/rtf/Rtf.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace rtftest;

namespace {

// The macro has to expand to a string literal, as QStringLiteral takes nothing else, so the corpus
// folder is fixed at build time.
QString corpus() { return QStringLiteral(LECTAVO_RTF_CORPUS); }

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList rtfFiles()
{
    QStringList files;
    QDirIterator it(corpus(), {QStringLiteral("*.rtf")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    // The directory iterator promises no order. Sorting makes the printed lists repeatable and
    // lets faultsPicturesAndHighlights() compare its list with expectedRefused entry by entry.
    files.sort();
    return files;
}

// Plain text as the expected files give it: white space runs count as one space, and the "|" those
// tools put between table cells counts as the tab we put there.
QString normalised(QString s)
{
    // Both sides of a comparison go through here. "A|B" and "A", tab, "B" both end as "A B", since
    // simplified() also folds tabs and line ends into one space and trims the ends.
    s.replace(QLatin1Char('|'), QLatin1Char(' '));
    s.replace(QChar::Nbsp, QLatin1Char(' '));
    s.replace(QChar::LineSeparator, QLatin1Char(' '));
    // Removed and not turned into a space, so a picture inside a word does not split it.
    s.remove(QChar::ObjectReplacementCharacter); // a picture is no text

    return s.simplified();
}

// Expected plain text that ours must match. The other expected files differ on purpose:
//  - rtfde__multiple-encodings, rtfde__quoted_printable_01: the expected text is the HTML that
//    the message carried inside \*\htmltag groups; we show the RTF rendering, not the HTML;
//  - striprtf__hyperlink, striprtf__hyperlinks, striprtf__mac_textedit_hyperlink: that tool
//    writes each link's address after its text; we show the text, as a word processor does.
const QStringList mustMatch = {
    QStringLiteral("rtfparserkit__conv_testTextConversion"),
    QStringLiteral("striprtf__BVWGT_20241227_W258_2227269_1_00_01"),
    QStringLiteral("striprtf__Example_text"),
    QStringLiteral("striprtf__Speiseplan_KW_32-33_Eybl"),
    QStringLiteral("striprtf__TX_RTF32_18.0.541.501"),
    QStringLiteral("striprtf__ansicpg1250"),
    QStringLiteral("striprtf__bytes"),
    QStringLiteral("striprtf__calcium_score"),
    QStringLiteral("striprtf__encoding"),
    QStringLiteral("striprtf__french"),
    QStringLiteral("striprtf__hello"),
    QStringLiteral("striprtf__issue_11"),
    QStringLiteral("striprtf__issue_15"),
    QStringLiteral("striprtf__issue_20"),
    QStringLiteral("striprtf__issue_28"),
    QStringLiteral("striprtf__issue_29_bad"),
    QStringLiteral("striprtf__issue_29_good"),
    QStringLiteral("striprtf__issue_37"),
    QStringLiteral("striprtf__issue_38"),
    QStringLiteral("striprtf__issue_55"),
    QStringLiteral("striprtf__issue_55_1"),
    QStringLiteral("striprtf__issue_63"),
    QStringLiteral("striprtf__line_break_textedit_mac"),
    QStringLiteral("striprtf__nbsp"),
    QStringLiteral("striprtf__nested_table"),
    QStringLiteral("striprtf__nutridoc"),
    QStringLiteral("striprtf__sample_3"),
    QStringLiteral("striprtf__simple_table"),
    QStringLiteral("striprtf__specialchars"),
    QStringLiteral("striprtf__test_line_breaks_google_docs"),
    QStringLiteral("striprtf__unicode"),
};

// The files with no readable text because of damage, and why.
const QStringList expectedRefused = {
    QStringLiteral("malformed/gen__deep_nesting_100k.rtf (its groups are nested more than 1000 deep at byte 1011)"),
    QStringLiteral("tika__test_list_override.rtf (the file is cut off at byte 1250, before the brace that closes it)"),
};

} // namespace

// Three slots sweep the corpus and print what they found; the others each check named files
// against known text. rtf::read() is called in two ways: without a Faults list, where the first
// sweep expects an AppError for what is not RTF, and with one, where damage is collected beside
// the document.
class tst_RtfCorpus : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A skip in initTestCase() skips the tests of the whole class, so a machine without the
        // corpus reports a skip and no failures.
        if (!QDir(corpus()).exists())
            QSKIP(qPrintable(QStringLiteral("The RTF corpus is not at %1 (set LECTAVO_RTF_CORPUS).").arg(corpus())));
    }

    // Every file reads, or fails with an error that names the problem; only files that are no RTF
    // document may fail. Whatever reads writes back to the same text and formatting.
    void everyFileReadsAndWritesBack()
    {
        int read = 0, rejected = 0, total = 0;
        for (const QString& path : rtfFiles()) {
            ++total;
            const QByteArray bytes = contents(path);
            std::unique_ptr<QTextDocument> d;
            try {
                // Only this first read is inside the try. An error while writing, or while reading
                // the result back, is not taken for a rejected file but ends the test as a
                // failure.
                d = rtf::read(bytes);
            } catch (const platform::AppError& e) {
                // Only what is no RTF document at all (pandoc's body fragments among them).
                static const QRegularExpression rtfStart(QStringLiteral("^(\\x{EF}\\x{BB}\\x{BF})?\\s*\\{\\s*\\\\rtf"));
                // A rejected file must not begin like RTF: an optional UTF-8 byte order mark,
                // white space, then "{" and "\rtf". Latin-1 turns each byte into one character,
                // which is why the mark can be matched as three. The first 64 bytes are enough for
                // this.
                QVERIFY2(!rtfStart.match(QString::fromLatin1(bytes.left(64))).hasMatch(),
                         qPrintable(path + ": " + e.description));
                QCOMPARE(e.number, platform::errors::BadFileFormat);
                // The message has to end with the place of the problem, in the form "(byte 12).".
                QVERIFY2(e.description.contains(QRegularExpression(QStringLiteral("\\(byte \\d+\\)\\.$"))),
                         qPrintable(e.description));
                ++rejected;
                continue;
            }
            ++read;
            // The documents are compared, not the bytes: the same text and formatting can be
            // written as RTF in many ways.
            const auto back = rtf::read(rtf::write(*d));
            const QString difference = firstDifference(*d, *back);
            QVERIFY2(difference.isEmpty(), qPrintable(path + ": " + difference));
        }
        qInfo("%d files: %d read and written back unchanged, %d rejected as not RTF", total, read, rejected);
        // A folder that exists but holds no readable file would otherwise pass without testing
        // anything.
        QVERIFY(read > 0);
    }

    // Files damaged so that no text can be read are the files the script control refuses; the
    // others keep their pictures and highlights.
    void faultsPicturesAndHighlights()
    {
        QStringList refused, shown, kept, highlighted;
        for (const QString& path : rtfFiles()) {
            const QByteArray bytes = contents(path);
            // Files that are not RTF are the business of everyFileReadsAndWritesBack(); here they
            // would only blur the list of damaged ones.
            if (!rtf::documentStart(bytes))
                continue;
            rtf::Faults faults;
            const auto d = rtf::read(bytes, &faults);
            const QString name = QDir(corpus()).relativeFilePath(path);
            // Both conditions are needed: a damaged file that still gives text is not refused, nor
            // is an undamaged one that is simply empty. The entry is the relative path with the
            // first fault in brackets, the form used in expectedRefused.
            if (!faults.empty() && d->toPlainText().trimmed().isEmpty())
                refused << name + QStringLiteral(" (") + rtf::describe(faults.front()) + QLatin1Char(')');
            // The flags gather over all fragments, so a file appears at most once in each list,
            // however many pictures it has. It can stand in several lists.
            bool hasShown = false, hasKept = false, hasHighlight = false;
            for (QTextBlock b = d->begin(); b.isValid(); b = b.next()) {
                for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
                    const QTextCharFormat f = it.fragment().charFormat();
                    hasShown = hasShown || f.hasProperty(rtf::PictureFileData);
                    hasKept = hasKept || f.hasProperty(rtf::UnshownPictureGroup);
                    hasHighlight = hasHighlight || f.background().style() != Qt::NoBrush;
                }
            }
            if (hasShown)
                shown << name;
            if (hasKept)
                kept << name;
            if (hasHighlight)
                highlighted << name;
        }
        // Printed before the checks below, so the lists are there to read when one of them fails.
        // The casts match the size type to %lld on every platform.
        qInfo("refused, no text because of damage (%lld):\n  %s", static_cast<long long>(refused.size()),
              qPrintable(refused.join(QStringLiteral("\n  "))));
        qInfo("pictures shown (%lld): %s", static_cast<long long>(shown.size()), qPrintable(shown.join(QStringLiteral(", "))));
        qInfo("pictures kept as an empty frame (%lld): %s", static_cast<long long>(kept.size()),
              qPrintable(kept.join(QStringLiteral(", "))));
        qInfo("highlights (%lld): %s", static_cast<long long>(highlighted.size()),
              qPrintable(highlighted.join(QStringLiteral(", "))));
        // The whole list has to agree, order and wording included. A newly damaged corpus file, or
        // a changed fault text or byte position, needs its line in expectedRefused changed, at its
        // sorted place.
        QCOMPARE(refused, expectedRefused);
        // These three ask only for one file of each kind, so the corpus can grow without a change
        // here.
        QVERIFY(!shown.isEmpty());
        QVERIFY(!kept.isEmpty());
        QVERIFY(!highlighted.isEmpty());
    }

    // Starts from the text files and looks for the RTF beside each one. Differences are printed
    // but do not fail by themselves; only the names in mustMatch have to agree.
    void expectedPlainText()
    {
        int compared = 0;
        QStringList matched, differing;
        QDirIterator it(corpus(), {QStringLiteral("*.txt")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString txt = it.next();
            // These have the same ending but are another set of expected files, and this
            // comparison leaves them out.
            if (txt.endsWith(QLatin1String(".lo-expected.txt")))
                continue;
            // Four characters are ".txt", so striprtf__hello.txt leads to striprtf__hello.rtf. A
            // text without such a partner is passed over and not counted.
            const QString rtfPath = txt.chopped(4) + QStringLiteral(".rtf");
            if (!QFile::exists(rtfPath))
                continue;
            ++compared;
            // completeBaseName() cuts only the last ending. For
            // striprtf__TX_RTF32_18.0.541.501.txt it keeps the dots in the name, where baseName()
            // would stop at "striprtf__TX_RTF32_18" and miss the entry in mustMatch.
            const QString stem = QFileInfo(txt).completeBaseName();
            const QString ours = normalised(rtf::read(contents(rtfPath))->toPlainText());
            const QString expected = normalised(QString::fromUtf8(contents(txt)));
            (ours == expected ? matched : differing) << stem;
        }
        qInfo("expected plain text: %lld matched of %d compared; differing: %s", static_cast<long long>(matched.size()), compared,
              qPrintable(differing.join(QStringLiteral(", "))));
        // A name whose files are gone from the corpus fails here too, as it was never matched.
        for (const QString& stem : mustMatch)
            QVERIFY2(matched.contains(stem), qPrintable(stem));
    }

    // What LibreOffice's own tests assert about their files, where it concerns what we read.
    void libreOfficeExpectations_data()
    {
        // File names are relative to the corpus and have no ending, so one may include a folder,
        // as the last row does. Paragraphs count from 0.
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("paragraph"); // -1: the whole text
        QTest::addColumn<QString>("text");
        QTest::newRow("\\uc2 skips two \\'hh") << "lo__fdo42465" << -1 << "kód";
        QTest::newRow("text after \\nosupersub kept") << "lo__fdo47326" << -1 << "Windows®XP: Cartes:";
        QTest::newRow("text after the last \\par kept") << "lo__fdo52389" << 1 << "dania!";
        // A block's own text keeps the line separator U+2028. toPlainText() would turn it into
        // "\n", the character it also puts between paragraphs, so this row looks at the paragraph
        // alone.
        QTest::newRow("\\line inside a paragraph") << "lo__fdo58646line" << 0 << "foo\u2028bar";
        QTest::newRow("\\u with \\'3f fallback") << "lo__fdo62977" << 0 << "年４月";
        QTest::newRow("\\'7d fallback skipped") << "lo__fdo64671" << 0 << "Ž";
        QTest::newRow("\\fcharset204 and \\endash") << "lo__fdo68076" << 0 << "Объект – у";
        QTest::newRow("code page of the \\deff font") << "lo__fdo76628" << 0 << "ОБРАЗЕЦ";
        QTest::newRow("\\ftnsep adds no paragraphs") << "lo__fdo77996" << 0 << "厦门钨业股份有限公司";
        QTest::newRow("cp932 trail bytes } and \\") << "lo__fdo79384" << 0 << "Маркеры спискамЫ";
        QTest::newRow("\\tab after a footnote kept") << "lo__fdo82106" << 1 << "before\tafter";
        QTest::newRow("\\pc is code page 437") << "lo__fdo85889-pc" << 0 << "±≥≤";
        QTest::newRow("\\pca is code page 850") << "lo__fdo85889-pca" << 0 << "±‗¾";
        QTest::newRow("hyperlink text") << "lo__fdo86750" << 0 << "click";
        QTest::newRow("revision table skipped") << "lo__i74153" << -1 << "hello";
        QTest::newRow("empty header and footer") << "lo__kde52609" << -1 << "first line\nsecond line";
        QTest::newRow("invalid hex escape is the fallback") << "malformed/lo__invalid-hex" << -1 << "xřx";
    }
    void libreOfficeExpectations()
    {
        QFETCH(QString, file);
        QFETCH(int, paragraph);
        QFETCH(QString, text);
        const auto d = rtf::read(contents(corpus() + QLatin1Char('/') + file + QStringLiteral(".rtf")));
        // A paragraph number beyond the end gives an invalid block with empty text, so a document
        // that came out too short shows as a plain mismatch.
        if (paragraph < 0)
            QCOMPARE(d->toPlainText(), text);
        else
            QCOMPARE(d->findBlockByNumber(paragraph).text(), text);
    }

    // Entries in RTF list tables end with ";", so a semicolon in the text shows that list
    // definitions were read as body text. This works because the document's own text has none.
    void noListLevelTextInTheBody()
    {
        const auto d = rtf::read(contents(corpus() + QStringLiteral("/lo__fdo78502.rtf")));
        QVERIFY(!d->toPlainText().contains(QLatin1Char(';')));
    }

    // Files with unbalanced braces: every paragraph of text, up to the last one, is read.
    void unbalancedBraces_data()
    {
        // The second column is only a part of the last paragraph, enough to show that reading got
        // that far.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("lastText");
        QTest::newRow("one brace too many mid-file") << "rsrtf__file-sample_100kB"
                                                     << "iaculis non est. Curabitur";
        QTest::newRow("mixed encodings") << "rtfde__multiple-encodings"
                                         << "This is your third encoding.... maybe?";
        QTest::newRow("cp1250") << "striprtf__ansicpg1250"
                                << "danych osobowych";
        QTest::newRow("sample 3") << "striprtf__sample_3"
                                  << "base da lesão de assoalho";
        QTest::newRow("TIKA-1713") << "tika__testRTFTIKA_1713"
                                   << "REDACTED.docx (35 KB)";
        QTest::newRow("TIKA-2500") << "tika__testRTFTIKA_2500"
                                   << "This is level2 paragraph.";
    }
    void unbalancedBraces()
    {
        QFETCH(QString, file);
        QFETCH(QString, lastText);
        const auto d = rtf::read(contents(corpus() + QLatin1Char('/') + file + QStringLiteral(".rtf")));
        // Blank paragraphs at the end do not replace the last one with text. If no text was read
        // at all, this stays empty and the check below fails, since each row expects some words.
        QString last;
        for (QTextBlock b = d->begin(); b.isValid(); b = b.next())
            if (!b.text().trimmed().isEmpty())
                last = b.text();
        QVERIFY2(last.contains(lastText), qPrintable(last));
    }
};

QTEST_MAIN(tst_RtfCorpus)
#include "tst_RtfCorpus.moc"
