// Opening a long DOCX beside the same text as RTF, and beside LibreOffice turning the DOCX into
// plain text, in the same run. Prints figures; the targets: the DOCX opens within 1.5 times the
// RTF's time, and at least ten times faster than LibreOffice converts it.
//   bench_office [MEGABYTES-OF-TEXT]   (default 10)
// BENCH_OFFICE_KEEP_FILES=1 keeps the scripts made, for profiling.
#include "document/ScriptDocument.h"
#include "document/ScriptLoad.h"
#include "document/TextFileLoader.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <algorithm>
#include <cstdio>
#include <zip.h>

namespace {

// The words go into RTF and XML unescaped, so none may hold a backslash, brace, ampersand or angle
// bracket. Adding or removing one changes the whole text made from the seed, and figures from
// before and after no longer compare.
const char* const words[] = {"the",      "evening",  "news",   "tonight",  "weather",  "markets", "rain",    "across",
                             "northern", "regions",  "report", "minister", "said",     "that",    "council", "prices",
                             "rose",     "sharply",  "while",  "schools",  "opened",   "again",   "after",   "summer",
                             "crowds",   "gathered", "square", "music",    "festival", "traffic", "delays",  "expected"};

// A stretch of text in one format. Bold and italic are never both set by prose(), and asRtf()
// relies on that: it would write a run with both as bold alone.
struct Run {
    QByteArray text;
    bool bold = false;
    bool italic = false;
};
using Paragraph = std::vector<Run>;

// About `bytes` of prose in paragraphs of some sixty words, one word in thirty bold or italic.
std::vector<Paragraph> prose(qint64 bytes)
{
    // The fixed seed gives the same text on every run, so timings from different builds can be
    // compared.
    QRandomGenerator random(38);
    std::vector<Paragraph> paragraphs;
    qint64 total = 0;
    // The size is checked only between paragraphs, so the text ends on a whole one and may exceed
    // the request by a little less than a paragraph. Zero bytes gives no paragraphs.
    while (total < bytes) {
        // Starting with one empty plain run keeps p.back() valid for the first word.
        Paragraph p(1);
        for (int w = 0; w < 60; ++w) {
            const QByteArray word = words[random.bounded(int(std::size(words)))];
            const int roll = random.bounded(30);
            // Roll 0 makes a word bold, 1 italic. With "the " in the current run and a bold "rain"
            // next, the runs become "the ", bold "rain" and a new plain run that takes the
            // following space. Only the first run of a paragraph can stay empty, when its first
            // word is styled.
            if (roll < 2) {
                p.push_back({word, roll == 0, roll == 1});
                p.push_back({});
            } else {
                p.back().text += word;
            }
            p.back().text += ' ';
            total += word.size() + 1;
        }
        paragraphs.push_back(std::move(p));
    }
    return paragraphs;
}

QByteArray asRtf(const std::vector<Paragraph>& paragraphs)
{
    // RTF counts font sizes in half-points: fs48 is 24 points, the size that the DOCX parts and
    // the font in timeOpening() also use. Change them together, or the formats no longer carry the
    // same script.
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\f0\\fs48 ";
    for (const Paragraph& p : paragraphs) {
        // The braces end the bold or italic with the run, and the space after the control word is
        // its delimiter, not text: a bold "rain" becomes {\b rain}.
        for (const Run& r : p)
            rtf += r.bold ? "{\\b " + r.text + "}" : r.italic ? "{\\i " + r.text + "}" : r.text;
        rtf += "\\par\r\n";
    }
    return rtf + "}\r\n";
}

// WordprocessingML as Word writes it. Styled: the font and size come from the document's
// defaults and the runs state only what differs (bold, italic), as in a document formatted through
// its styles. Direct: every run states its font and size, as in one formatted by hand throughout.
QByteArray asDocumentXml(const std::vector<Paragraph>& paragraphs, bool direct)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                     "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>";
    for (const Paragraph& p : paragraphs) {
        xml += "<w:p>";
        for (const Run& r : p) {
            // An empty run would add an element without text, which the RTF has no counterpart
            // for.
            if (r.text.isEmpty())
                continue;
            xml += "<w:r>";
            // In the styled form a plain run gets no properties element at all, which is what
            // makes that XML so much smaller than the direct one.
            if (direct || r.bold || r.italic) {
                xml += "<w:rPr>";
                if (direct)
                    xml += "<w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\"/>";
                if (r.bold)
                    xml += "<w:b/>";
                if (r.italic)
                    xml += "<w:i/>";
                if (direct)
                    xml += "<w:sz w:val=\"48\"/>";
                xml += "</w:rPr>";
            }
            // Without xml:space="preserve" a reader may drop spaces at the ends of a run. The run
            // between two styled words is a single space, so those words would join.
            xml += "<w:t xml:space=\"preserve\">" + r.text + "</w:t></w:r>";
        }
        xml += "</w:p>";
    }
    return xml + "<w:sectPr/></w:body></w:document>";
}

// States the same Arial at 48 half-points as each run of the direct form. Both DOCX files get this
// part.
const QByteArray stylesXml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                             "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:docDefaults>"
                             "<w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\"/><w:sz w:val=\"48\"/></w:rPr>"
                             "</w:rPrDefault></w:docDefaults><w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\">"
                             "<w:name w:val=\"Normal\"/></w:style></w:styles>";

bool writeDocx(const QString& path, const QByteArray& documentXml)
{
    const QByteArray types =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/word/document.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>";
    const QByteArray rels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"word/document.xml\"/></Relationships>";
    int error = 0;
    // ZIP_TRUNCATE discards what an existing file at this path holds, so no old entries remain in
    // the package.
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    const std::pair<const char*, const QByteArray*> parts[] = {{"[Content_Types].xml", &types},
                                                               {"_rels/.rels", &rels},
                                                               {"word/document.xml", &documentXml},
                                                               {"word/styles.xml", &stylesXml}};
    for (const auto& [name, bytes] : parts) {
        // libzip does not copy the buffer, and the final 0 leaves its ownership here. The bytes
        // are read only in zip_close(), so types, rels and the caller's documentXml must stay
        // alive and unchanged until then.
        zip_source_t* source = zip_source_buffer(archive, bytes->constData(), zip_uint64_t(bytes->size()), 0);
        if (zip_file_add(archive, name, source, ZIP_FL_OVERWRITE) < 0)
            return false;
    }
    // Compression and writing happen here, so a full disk, for one, shows up in this result and
    // not in the calls before it.
    return zip_close(archive) == 0;
}

// A short write counts as failure too. The file is closed on return, so its size can be read
// straight afterwards.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Both are in seconds and come from separate passes: open does its own reading, and does not start
// from the document that read produced.
struct Timing {
    double read = 0; // the file to a document
    double open = 0; // the whole of an Open: read, build and lay out for the prompt
};

// Best of `rounds`, as the program opens a script (on this thread, without the progress dialog).
Timing timeOpening(const QString& path, int rounds, qsizetype* characters)
{
    // The start values exceed any real time, so the first round replaces them. With no rounds they
    // would come back as they are, and *characters would stay untouched.
    Timing best{1e9, 1e9};
    const QFont font(QStringLiteral("Arial"), 24);
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        platform::ScriptFile file = platform::readScriptFile(path);
        std::unique_ptr<QTextDocument> document = platform::readScriptDocument(file, path, font);
        // The clock is read before the characters are counted, to keep the counting out of the
        // figure. The two minima are independent: the best read and the best open may come from
        // different rounds.
        best.read = std::min(best.read, t.nsecsElapsed() / 1e9);
        *characters = document->characterCount();
        // Freed before the clock restarts, so that neither the time to destroy this document nor
        // its memory burdens the second measurement.
        document.reset();

        platform::ScriptLoadProgress progress;
        t.restart();
        const platform::ScriptLoadRequest request{path, font, QTextOption::WrapAtWordBoundaryOrAnywhere, 1200, {}};
        std::unique_ptr<QTextDocument> laidOut = platform::buildLaidOutScript(request, progress);
        // laidOut is destroyed at the end of the round, after this reading, so its destruction is
        // not timed.
        best.open = std::min(best.open, t.nsecsElapsed() / 1e9);
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    // Fonts and text layout need the application object, so it comes before any of the timing.
    QApplication app(argc, argv);
    // Fractions work: 0.5 asks for 524288 bytes of text, which makes a quick trial run.
    const double megabytes = argc > 1 ? QByteArray(argv[1]).toDouble() : 10;
    QTemporaryDir dir;
    // Any value counts, even 0 or an empty one. Otherwise the folder and all in it go when main()
    // returns.
    if (qEnvironmentVariableIsSet("BENCH_OFFICE_KEEP_FILES")) {
        dir.setAutoRemove(false);
        std::printf("The scripts stay in %s\n", qPrintable(dir.path()));
    }
    const std::vector<Paragraph> text = prose(qint64(megabytes * 1024 * 1024));
    const QString rtfPath = dir.filePath(QStringLiteral("script.rtf"));
    const QString docxPath = dir.filePath(QStringLiteral("script.docx"));
    const QString directPath = dir.filePath(QStringLiteral("direct.docx"));
    // Both XML texts are kept in variables because their unpacked sizes are printed below, beside
    // those of the packed files.
    const QByteArray styledXml = asDocumentXml(text, false);
    const QByteArray directXml = asDocumentXml(text, true);
    if (!writeFile(rtfPath, asRtf(text)) || !writeDocx(docxPath, styledXml) || !writeDocx(directPath, directXml)) {
        std::fprintf(stderr, "cannot write the scripts\n");
        return 1;
    }
    std::printf("The same %.1f MB of text (%zu paragraphs) as RTF (%.1f MB) and as DOCX: styled %.1f MB packed (document.xml "
                "%.1f MB), formatted run by run %.1f MB packed (document.xml %.1f MB)\n",
                megabytes, text.size(), QFileInfo(rtfPath).size() / 1048576.0, QFileInfo(docxPath).size() / 1048576.0,
                styledXml.size() / 1048576.0, QFileInfo(directPath).size() / 1048576.0, directXml.size() / 1048576.0);
    std::printf("Ours: in-process, best of 3 (read: the file to a document; open: read, build and lay out for the prompt).\n"
                "LibreOffice: soffice --headless --convert-to txt of the styled DOCX, one run.\n\n");

    qsizetype rtfChars = 0, docxChars = 0, directChars = 0;
    const Timing rtf = timeOpening(rtfPath, 3, &rtfChars);
    const Timing docx = timeOpening(docxPath, 3, &docxChars);
    const Timing direct = timeOpening(directPath, 3, &directChars);
    std::printf("  %-40s %10s %10s\n", "", "read s", "open s");
    std::printf("  %-40s %10.3f %10.3f   (%lld characters)\n", "RTF", rtf.read, rtf.open, static_cast<long long>(rtfChars));
    std::printf("  %-40s %10.3f %10.3f   (%lld characters)\n", "DOCX, styled", docx.read, docx.open,
                static_cast<long long>(docxChars));
    std::printf("  %-40s %10.3f %10.3f   (%lld characters)\n", "DOCX, formatted run by run", direct.read, direct.open,
                static_cast<long long>(directChars));
    // A ratio above 1 means the DOCX is slower: 1.2 is a fifth more time than the RTF. The targets
    // are only printed; missing one does not change the exit code.
    std::printf("  styled DOCX / RTF: reading %.2f, opening %.2f (target: opening at most 1.5)\n", docx.read / rtf.read,
                docx.open / rtf.open);
    std::printf("  run-by-run DOCX / RTF: reading %.2f, opening %.2f\n", direct.read / rtf.read, direct.open / rtf.open);

    // With the variable set to any value, or no soffice on the PATH, the name stays empty and the
    // run ends after our own figures.
    const QString soffice =
        qEnvironmentVariableIsSet("BENCH_OFFICE_NO_PEER") ? QString() : QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        std::printf("  LibreOffice: not installed (Debian: libreoffice-writer-nogui)\n");
        return 0;
    }
    QProcess office;
    office.setWorkingDirectory(dir.path());
    QElapsedTimer t;
    t.start();
    // A profile of its own keeps the conversion apart from a LibreOffice already running, which
    // could otherwise take over the request, and from the user's settings. It is new each time, so
    // setting it up is part of the measured time, as is starting the process.
    office.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                           QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                           QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("--outdir"), dir.path(), docxPath});
    // The default limit is 30 seconds, which a long script could exceed; -1 waits as long as it
    // takes.
    office.waitForFinished(-1);
    const double converted = t.nsecsElapsed() / 1e9;
    // The size of a file that does not exist is 0, so 0.0 MB in the next line means that no text
    // came out and the time beside it is no conversion time.
    const qint64 txtBytes = QFileInfo(dir.filePath(QStringLiteral("script.txt"))).size();
    std::printf("  %-40s %10s %10.3f   (%.1f MB of text out)\n", "LibreOffice, styled DOCX to text", "", converted,
                txtBytes / 1048576.0);
    // Compares one conversion with our best complete open, layout included: 30 s against 2.5 s
    // prints 12.0.
    std::printf("  LibreOffice / our styled DOCX open: %.1f (target: at least 10)\n", converted / docx.open);
    return 0;
}
