// The fidelity corpus (corpus/, made by corpus/make_corpus.sh): DOCX and ODT files that
// LibreOffice and pandoc made from the same sources, each beside LibreOffice's own plain text of
// it and the formatting LibreOffice gives its named runs. Read as Lectavo opens a file, each must
// show the same paragraphs, words, bullets and numbers, and its named runs the same formatting.
#include "document/ScriptDocument.h"
#include "document/TextFileLoader.h"
#include "document/docx/Docx.h"
#include "document/odt/Odt.h"
#include "document/office/Limits.h"
#include "document/office/ZipPackage.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

QString corpus(const QString& name) { return QStringLiteral(LECTAVO_OFFICE_CORPUS "/") + name; }

// LibreOffice's text export writes bullets of its own, by level, not the character the list
// shows (a DOCX level whose bullet is "–", shown as such, comes out as "◦"): a bullet is compared
// as being one, whichever.
QString bullet(const QString& piece)
{
    const qsizetype space = piece.indexOf(QLatin1Char(' '));
    const QStringView first = QStringView(piece).left(space < 0 ? piece.size() : space);
    if (first.size() == 1 && !first.front().isLetterOrNumber() && first.front().category() != QChar::Punctuation_Other)
        return QStringLiteral("\u2022") + piece.mid(1);
    return piece;
}

// A document's text as lines a reader compares: a paragraph or a line of it, a table cell (shown
// by us as a row of tab-separated cells, by LibreOffice's export one cell a line), the text either
// side of a tab. White space inside collapses, indents go, empty lines go, and a list's label
// goes with the text that follows it.
QStringList comparable(QString text)
{
    static const QRegularExpression label(QStringLiteral(R"(^([\x{2022}\x{25E6}\x{25AA}\x{2013}-]|[0-9a-zA-Z]{1,4}[.)])$)"));
    text.remove(QChar(0xFEFF));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    QStringList pieces;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        bool afterLabel = false;
        for (const QString& part : line.split(QLatin1Char('\t'))) {
            const QString piece = part.simplified();
            if (piece.isEmpty())
                continue;
            if (afterLabel)
                pieces.last() += QLatin1Char(' ') + piece;
            else
                pieces.append(bullet(piece));
            afterLabel = label.match(piece).hasMatch() && !afterLabel;
        }
    }
    return pieces;
}

// The footnotes a package refers to from its text: LibreOffice's text shows each one's number
// right after the word it follows, where Lectavo leaves the note out.
int footnoteReferences(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    office::ZipPackage package(file.readAll());
    if (package.contains(QStringLiteral("word/document.xml")))
        return int(package.read(QStringLiteral("word/document.xml"), office::MaxPartBytes).count("<w:footnoteReference"));
    return int(package.read(QStringLiteral("content.xml"), office::MaxPartBytes).count("<text:note "));
}

std::unique_ptr<QTextDocument> opened(const QString& path)
{
    platform::ScriptFile file = platform::readScriptFile(path);
    return platform::readScriptDocument(file, path, QFont(QStringLiteral("DejaVu Sans"), 30));
}

QStringList corpusFiles()
{
    return QDir(QStringLiteral(LECTAVO_OFFICE_CORPUS))
        .entryList({QStringLiteral("*.docx"), QStringLiteral("*.odt")}, QDir::Files, QDir::Name);
}

QString colourName(const QBrush& brush, const char* none)
{
    if (brush.style() == Qt::NoBrush)
        return QString::fromLatin1(none);
    return brush.color().name();
}

QString alignmentName(Qt::Alignment a)
{
    if (a & Qt::AlignHCenter)
        return QStringLiteral("center");
    if (a & Qt::AlignRight)
        return QStringLiteral("right");
    if (a & Qt::AlignJustify)
        return QStringLiteral("justify");
    return QStringLiteral("left");
}

// The value of `attribute` over the whole of the run at [start, end): one value, or "mixed".
QString shownAttribute(QTextDocument& document, int start, int end, const QString& attribute, const QFont& scriptFont)
{
    QString value;
    for (int at = start + 1; at <= end; ++at) {
        QTextCursor cursor(&document);
        cursor.setPosition(at);
        const QTextCharFormat f = cursor.charFormat();
        QString here;
        if (attribute == u"bold")
            here = f.fontWeight() >= QFont::Bold ? QStringLiteral("1") : QStringLiteral("0");
        else if (attribute == u"italic")
            here = f.fontItalic() ? QStringLiteral("1") : QStringLiteral("0");
        else if (attribute == u"underline")
            here = f.fontUnderline() ? QStringLiteral("1") : QStringLiteral("0");
        else if (attribute == u"strike")
            here = f.fontStrikeOut() ? QStringLiteral("1") : QStringLiteral("0");
        else if (attribute == u"colour")
            here = colourName(f.foreground(), "auto");
        else if (attribute == u"highlight")
            here = colourName(f.background(), "none");
        else if (attribute == u"points")
            here = QString::number(f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : scriptFont.pointSizeF());
        else if (attribute == u"font")
            here = f.fontFamilies().toStringList().value(0, scriptFont.family());
        else if (attribute == u"align")
            here = alignmentName(cursor.blockFormat().alignment());
        if (value.isEmpty())
            value = here;
        else if (value != here)
            return QStringLiteral("mixed");
    }
    return value;
}

} // namespace

class tst_OfficeFidelity : public QObject {
    Q_OBJECT

private slots:
    void shownTextIsLibreOfficesText_data()
    {
        QTest::addColumn<QString>("file");
        const QStringList files = corpusFiles();
        QVERIFY2(files.size() >= 4, "the corpus is missing");
        for (const QString& f : files)
            QTest::newRow(qPrintable(f)) << f;
    }

    void shownTextIsLibreOfficesText()
    {
        QFETCH(QString, file);
        QFile expected(corpus(file + QStringLiteral(".txt")));
        QVERIFY(expected.open(QIODevice::ReadOnly));
        QStringList theirs = comparable(QString::fromUtf8(expected.readAll()));
        const std::unique_ptr<QTextDocument> document = opened(corpus(file));
        const QStringList ours = comparable(document->toPlainText());

        // LibreOffice's text keeps a footnote's number after the word it follows; the note is
        // left out of a script, its number with it. Those are the only words allowed to differ.
        int notes = 0;
        static const QRegularExpression noteNumber(QStringLiteral(R"(^(.*\D)(\d+)$)"));
        for (qsizetype i = 0; i < theirs.size() && i < ours.size(); ++i) {
            if (theirs[i] == ours[i])
                continue;
            QStringList theirWords = theirs[i].split(QLatin1Char(' '));
            const QStringList ourWords = ours[i].split(QLatin1Char(' '));
            if (theirWords.size() != ourWords.size())
                continue;
            for (qsizetype w = 0; w < theirWords.size(); ++w) {
                const QRegularExpressionMatch m = noteNumber.match(theirWords[w]);
                if (theirWords[w] != ourWords[w] && m.hasMatch() && m.captured(1) == ourWords[w]) {
                    theirWords[w] = ourWords[w];
                    ++notes;
                }
            }
            theirs[i] = theirWords.join(QLatin1Char(' '));
        }
        QCOMPARE(notes, footnoteReferences(corpus(file)));
        QCOMPARE(ours, theirs);
    }

    // The headings are the places a script's markers go, named by their text; the bookmark in the
    // first heading does not rename it.
    void headingsAreMarkerPlaces_data() { shownTextIsLibreOfficesText_data(); }
    void headingsAreMarkerPlaces()
    {
        QFETCH(QString, file);
        QFile f(corpus(file));
        QVERIFY(f.open(QIODevice::ReadOnly));
        office::ZipPackage package(f.readAll());
        std::vector<office::Landmark> landmarks;
        const std::unique_ptr<QTextDocument> document =
            docx::isDocx(package) ? docx::read(package, &landmarks) : odt::read(package, &landmarks);
        QStringList names;
        for (const office::MarkerPlace& place : office::markerPlaces(landmarks)) {
            names << place.name;
            QCOMPARE(document->findBlockByNumber(place.paragraph).text().trimmed(), place.name);
        }
        QCOMPARE(names, (QStringList{QStringLiteral("Opening"), QStringLiteral("Headlines"), QStringLiteral("Figures"),
                                     QStringLiteral("Changes and notes"), QStringLiteral("Languages")}));
    }

    void namedRunsAreFormattedAsLibreOfficeShowsThem_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("run");
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("value");
        for (const QString& f : corpusFiles()) {
            QFile table(corpus(f + QStringLiteral(".runs.tsv")));
            QVERIFY(table.open(QIODevice::ReadOnly));
            for (const QByteArray& line : table.readAll().split('\n')) {
                const QList<QByteArray> cells = line.split('\t');
                if (cells.size() != 3)
                    continue;
                const QString run = QString::fromUtf8(cells[0]);
                QTest::newRow(qPrintable(QStringLiteral("%1 | %2 | %3").arg(f, run, QString::fromUtf8(cells[1]))))
                    << f << run << QString::fromUtf8(cells[1]) << QString::fromUtf8(cells[2]);
            }
        }
    }

    void namedRunsAreFormattedAsLibreOfficeShowsThem()
    {
        QFETCH(QString, file);
        QFETCH(QString, run);
        QFETCH(QString, attribute);
        QFETCH(QString, value);
        static std::map<QString, std::unique_ptr<QTextDocument>> documents;
        std::unique_ptr<QTextDocument>& document = documents[file];
        if (!document)
            document = opened(corpus(file));
        const QString text = document->toPlainText();
        const int start = int(text.indexOf(run));
        QVERIFY2(start >= 0, qPrintable(QStringLiteral("\"%1\" is not in the text shown").arg(run)));
        const QFont scriptFont(QStringLiteral("DejaVu Sans"), 30);
        // A script keeps sizes in half points: 16.1 points (115 % of 14) is kept as 16.
        if (attribute == u"points")
            value = QString::number(std::round(value.toDouble() * 2) / 2);
        QCOMPARE(shownAttribute(*document, start, start + int(run.size()), attribute, scriptFont), value);
    }
};

QTEST_MAIN(tst_OfficeFidelity)
#include "tst_officefidelity.moc"
