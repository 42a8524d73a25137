// Reading and writing throughput of the RTF library, beside pandoc and unrtf on the same files in
// the same run. Figures only: machines are shared and noisy, so compare the ratios.
#include "ScriptGenerator.h"
#include "platform/AppError.h"
#include "platform/rtf/Rtf.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <cstdio>
#include <optional>

namespace {

struct Input {
    QString name;
    QStringList paths;
    QList<QByteArray> contents;
    qint64 bytes = 0;
};

double megabytes(qint64 bytes) { return bytes / 1e6; }

// Best of a few runs, in seconds: the least disturbed one.
template <typename F> double bestOf(int runs, F f)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        best = std::min(best, t.nsecsElapsed() / 1e9);
    }
    return best;
}

// Seconds for a peer to convert every file of the input, one process per file as it is used;
// nothing when the tool is missing. A file taking over 10 s is stopped and counts as failed.
std::optional<double> peerSeconds(const QString& program, const QStringList& arguments, const Input& input, int& failures)
{
    if (QStandardPaths::findExecutable(program).isEmpty())
        return std::nullopt;
    failures = 0;
    QElapsedTimer t;
    t.start();
    for (const QString& path : input.paths) {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        p.start(program, arguments + QStringList{path});
        if (!p.waitForFinished(10000)) {
            p.kill();
            p.waitForFinished();
            ++failures;
        } else if (p.exitCode() != 0) {
            ++failures;
        }
    }
    return t.nsecsElapsed() / 1e9;
}

void report(const Input& input)
{
    std::vector<std::unique_ptr<QTextDocument>> documents;
    int rejected = 0;
    const double read = bestOf(3, [&] {
        documents.clear();
        rejected = 0;
        for (const QByteArray& bytes : input.contents) {
            try {
                documents.push_back(rtf::read(bytes));
            } catch (const platform::AppError&) {
                ++rejected;
            }
        }
    });
    qint64 written = 0;
    const double write = bestOf(3, [&] {
        written = 0;
        for (const auto& d : documents)
            written += rtf::write(*d).size();
    });
    int pandocFailures = 0, unrtfFailures = 0;
    const auto pandoc = peerSeconds(QStringLiteral("pandoc"),
                                    {QStringLiteral("-f"), QStringLiteral("rtf"), QStringLiteral("-t"), QStringLiteral("plain")},
                                    input, pandocFailures);
    const auto unrtf = peerSeconds(QStringLiteral("unrtf"), {QStringLiteral("--text")}, input, unrtfFailures);

    const double mb = megabytes(input.bytes);
    std::printf("\n%s: %lld files, %.2f MB\n", qPrintable(input.name), static_cast<long long>(input.paths.size()), mb);
    std::printf("  %-34s %9.3f s %9.1f MB/s\n", "ours: read into QTextDocument", read, mb / read);
    std::printf("  %-34s %9.3f s %9.1f MB/s (%.2f MB of RTF)\n", "ours: write", write, megabytes(written) / write,
                megabytes(written));
    if (rejected)
        std::printf("  (%d files rejected as not RTF)\n", rejected);
    auto peer = [&](const char* name, const std::optional<double>& seconds, int failures) {
        if (!seconds) {
            std::printf("  %-34s not installed\n", name);
            return;
        }
        std::printf("  %-34s %9.3f s %9.1f MB/s   ours reads %.1fx as fast%s\n", name, *seconds, mb / *seconds, *seconds / read,
                    failures ? qPrintable(QStringLiteral(" (%1 files failed)").arg(failures)) : "");
    };
    peer("pandoc -f rtf -t plain", pandoc, pandocFailures);
    peer("unrtf --text", unrtf, unrtfFailures);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::printf("RTF reading and writing. Ours: in-process, best of 3. Peers: one process per file, as run.\n");

    QTemporaryDir dir;
    Input script;
    script.name = QStringLiteral("generated 10 MB script");
    script.paths << dir.path() + QStringLiteral("/script.rtf");
    script.contents << rtfbench::generateScript(10'000'000);
    script.bytes = script.contents.first().size();
    QFile f(script.paths.first());
    if (!f.open(QIODevice::WriteOnly) || f.write(script.contents.first()) != script.bytes) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(script.paths.first()));
        return 1;
    }
    f.close();
    report(script);

    Input corpus;
    corpus.name = QStringLiteral("RTF corpus " LECTAVO_RTF_CORPUS);
    QDirIterator it(QStringLiteral(LECTAVO_RTF_CORPUS), {QStringLiteral("*.rtf")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        corpus.paths << it.next();
        QFile file(corpus.paths.last());
        corpus.contents << (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        corpus.bytes += corpus.contents.last().size();
    }
    if (corpus.paths.isEmpty())
        std::printf("\nRTF corpus not found at %s\n", LECTAVO_RTF_CORPUS);
    else
        report(corpus);
    return 0;
}
