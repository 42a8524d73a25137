// What the writer writes must open in another word processor with the same text and formatting:
// LibreOffice converts our file to plain text and to flat OpenDocument, and we compare.
#include "document/rtf/ParagraphMarker.h"
#include "document/rtf/PictureProperties.h"
#include "document/rtf/Rtf.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace {

QTextCharFormat format(const QString& family, double points)
{
    QTextCharFormat f;
    f.setFontFamilies({family});
    f.setFontPointSize(points);
    return f;
}

} // namespace

class tst_RtfLibreOffice : public QObject {
    Q_OBJECT

    QString soffice_;
    QTemporaryDir dir_;
    QTextDocument document_;
    QString rtfPath_;

    // Converts our file with LibreOffice; returns the converted file's contents.
    QByteArray convert(const QString& filter, const QString& suffix)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(soffice_, {QStringLiteral("-env:UserInstallation=file://") + dir_.path() + QStringLiteral("/profile"),
                           QStringLiteral("--headless"), QStringLiteral("--convert-to"), filter, QStringLiteral("--outdir"),
                           dir_.path(), rtfPath_});
        if (!p.waitForFinished(300000))
            qWarning("soffice did not finish: %s", p.readAll().constData());
        QFile out(dir_.path() + QStringLiteral("/script.") + suffix);
        if (!out.open(QIODevice::ReadOnly))
            qWarning("soffice wrote nothing: %s", p.readAll().constData());
        return out.readAll();
    }

private slots:
    void initTestCase()
    {
        soffice_ = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (soffice_.isEmpty())
            QSKIP("LibreOffice is not installed (no soffice on the PATH): install libreoffice-writer-nogui to run this check.");
        QVERIFY(dir_.isValid());

        QTextCursor c(&document_);
        c.insertText(QStringLiteral("Welcome to "), format(QStringLiteral("DejaVu Serif"), 24));
        QTextCharFormat bold = format(QStringLiteral("DejaVu Serif"), 36);
        bold.setFontWeight(QFont::Bold);
        bold.setForeground(QColor(255, 0, 0));
        c.insertText(QStringLiteral("Lectavo"), bold);
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        c.insertBlock(centred, format(QStringLiteral("DejaVu Sans"), 12));
        QTextCharFormat styled = format(QStringLiteral("DejaVu Sans"), 12);
        styled.setFontItalic(true);
        styled.setFontUnderline(true);
        styled.setFontStrikeOut(true);
        c.insertText(QStringLiteral("Café, naïve – “quoted” € {braces} \\ back"), styled);
        c.insertBlock(QTextBlockFormat(), format(QStringLiteral("DejaVu Sans"), 12));
        c.insertText(QStringLiteral("Привет, мир\tΓειά σου κόσμε\u2028日本語のテキスト 中文 한국어 😀"));
        c.insertBlock();
        c.insertBlock();
        c.insertText(QStringLiteral("     F5 = Stop / Start Scroll Up "));
        // A highlighted cue, a picture and a picture kept as the group it was read from.
        c.insertBlock();
        QTextCharFormat cue = format(QStringLiteral("DejaVu Sans"), 12);
        cue.setBackground(QColor(255, 255, 0));
        c.insertText(QStringLiteral("Cue"), cue);
        QImage image(20, 10, QImage::Format_RGB32);
        image.fill(Qt::blue);
        document_.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("blue.png")), image);
        QTextImageFormat picture;
        picture.setName(QStringLiteral("blue.png"));
        picture.setWidth(40);
        picture.setHeight(20);
        c.insertImage(picture);
        const auto withKept = rtf::read("{\\rtf1 {\\pict\\wmetafile8\\picw2540\\pich2540\\picwgoal1440\\pichgoal1440 "
                                        "010009000003230000000000}}");
        c.insertFragment(QTextDocumentFragment(withKept.get()));

        // Markers are bookmarks at their paragraphs' starts, an empty paragraph's too: LibreOffice
        // keeps them there.
        for (const auto& [paragraph, name] : {std::pair{1, "Weather [1:30]"}, std::pair{3, "A12"}}) {
            QTextCursor at(document_.findBlockByNumber(paragraph));
            QTextBlockFormat marked;
            marked.setProperty(rtf::ParagraphMarkerName, QString::fromUtf8(name));
            at.mergeBlockFormat(marked);
        }

        rtfPath_ = dir_.path() + QStringLiteral("/script.rtf");
        QFile f(rtfPath_);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(rtf::write(document_));
    }

    void sameText()
    {
        QString text = QString::fromUtf8(convert(QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("txt")));
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // LibreOffice keeps each space of a run as a six-per-em space and a space, on import of any
        // RTF: that is its way of holding runs of spaces, not a change of text.
        text.replace(QStringLiteral("\u2006 "), QStringLiteral(" "));
        // Pictures are no text in LibreOffice's plain text.
        const QString expected = document_.toPlainText().remove(QChar::ObjectReplacementCharacter);
        QCOMPARE(text.split(QLatin1Char('\n')), (expected + QLatin1Char('\n')).split(QLatin1Char('\n')));
    }

    void sameFormatting()
    {
        const QByteArray xml = convert(QStringLiteral("fodt"), QStringLiteral("fodt"));
        QVERIFY(!xml.isEmpty());
        for (const char* expected :
             {"DejaVu Serif", "DejaVu Sans", "fo:font-size=\"36pt\"", "fo:font-size=\"24pt\"", "fo:font-weight=\"bold\"",
              "fo:color=\"#ff0000\"", "fo:font-style=\"italic\"", "style:text-underline-style=\"solid\"",
              "style:text-line-through-style=\"solid\"", "fo:text-align=\"center\"", "fo:background-color=\"#ffff00\""})
            QVERIFY2(xml.contains(expected), expected);
        // Both pictures arrive as images of their own.
        QCOMPARE(xml.count("<draw:image"), 2);
        // The markers as bookmarks, each at the start of its paragraph.
        const QString text = QString::fromUtf8(xml);
        for (const char* expected : {"<text:p[^>]*><text:bookmark text:name=\"Weather \\[1:30\\]\"/>(<text:span[^>]*>)?Café",
                                     "<text:p[^>]*><text:bookmark text:name=\"A12\"/></text:p>"})
            QVERIFY2(text.contains(QRegularExpression(QString::fromUtf8(expected))), expected);
    }
};

QTEST_MAIN(tst_RtfLibreOffice)
#include "tst_RtfLibreOffice.moc"
