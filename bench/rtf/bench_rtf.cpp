// Reading and writing throughput of the RTF library, beside pandoc and unrtf on the same files in
// the same run. Figures only: machines are shared and noisy, so compare the ratios.
#include "ScriptGenerator.h"
#include "document/AppError.h"
#include "document/rtf/Rtf.h"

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
#include <sys/resource.h>

namespace {

struct Input {
    QString name;
    QStringList paths;
    QList<QByteArray> contents;
    qint64 bytes = 0;
};

double megabytes(qint64 bytes) { return bytes / 1e6; }

// Wall-clock and CPU seconds. The machine is shared: CPU time is what the work itself costs, wall
// time what a user waits under the load of the moment.
struct Cost {
    double wall = 0;
    double cpu = 0;
};

double cpuSeconds(int who)
{
    rusage u{};
    getrusage(who, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Best of a few runs: the least disturbed one. The work may keep results alive until the next run:
// freeing them is not part of the figure.
template <typename F> Cost bestOf(int runs, F work)
{
    Cost best{1e30, 1e30};
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        const double cpu = cpuSeconds(RUSAGE_SELF);
        t.start();
        work();
        best.wall = std::min(best.wall, t.nsecsElapsed() / 1e9);
        best.cpu = std::min(best.cpu, cpuSeconds(RUSAGE_SELF) - cpu);
    }
    return best;
}

// A peer converting every file of the input, one process per file as it is used; nothing when the
// tool is missing. A file taking longer than the limit is stopped and counts as failed.
std::optional<Cost> peerCost(const QString& program, const QStringList& arguments, const Input& input, int& failures, int limitMs)
{
    if (QStandardPaths::findExecutable(program).isEmpty())
        return std::nullopt;
    failures = 0;
    QElapsedTimer t;
    const double cpu = cpuSeconds(RUSAGE_CHILDREN);
    t.start();
    for (const QString& path : input.paths) {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        p.start(program, arguments + QStringList{path});
        if (!p.waitForFinished(limitMs)) {
            p.kill();
            p.waitForFinished();
            ++failures;
        } else if (p.exitCode() != 0) {
            ++failures;
        }
    }
    return Cost{t.nsecsElapsed() / 1e9, cpuSeconds(RUSAGE_CHILDREN) - cpu};
}

void line(const char* what, const Cost& c, double mb, const QString& note = QString())
{
    std::printf("  %-32s %8.3f %8.3f %10.1f %10.1f  %s\n", what, c.wall, c.cpu, mb / c.wall, mb / c.cpu, qPrintable(note));
}

void report(const Input& input, int limitMs)
{
    std::vector<std::unique_ptr<QTextDocument>> documents;
    std::vector<std::unique_ptr<QTextDocument>> previous;
    int rejected = 0;
    const Cost read = bestOf(3, [&] {
        previous = std::move(documents);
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
    previous.clear();
    qint64 written = 0;
    const Cost write = bestOf(3, [&] {
        written = 0;
        for (const auto& d : documents)
            written += rtf::write(*d).size();
    });
    int pandocFailures = 0, unrtfFailures = 0;
    const auto pandoc = peerCost(QStringLiteral("pandoc"),
                                 {QStringLiteral("-f"), QStringLiteral("rtf"), QStringLiteral("-t"), QStringLiteral("plain")},
                                 input, pandocFailures, limitMs);
    const auto unrtf = peerCost(QStringLiteral("unrtf"), {QStringLiteral("--text")}, input, unrtfFailures, limitMs);

    const double mb = megabytes(input.bytes);
    std::printf("\n%s: %lld files, %.2f MB\n", qPrintable(input.name), static_cast<long long>(input.paths.size()), mb);
    std::printf("  %-32s %8s %8s %10s %10s  %s\n", "", "wall s", "CPU s", "MB/s wall", "MB/s CPU", "ours reads faster by");
    line("ours: read into QTextDocument", read, mb,
         rejected ? QStringLiteral("(%1 files rejected: not RTF)").arg(rejected) : QString());
    line("ours: write", write, megabytes(written), QStringLiteral("(%1 MB of RTF written)").arg(megabytes(written), 0, 'f', 2));
    auto peer = [&](const char* name, const std::optional<Cost>& c, int failures) {
        if (!c) {
            std::printf("  %-32s not installed\n", name);
            return;
        }
        line(name, *c, mb,
             QStringLiteral("%1x wall, %2x CPU%3")
                 .arg(c->wall / read.wall, 0, 'f', 1)
                 .arg(c->cpu / read.cpu, 0, 'f', 1)
                 .arg(failures ? QStringLiteral(" (%1 files failed or timed out)").arg(failures) : QString()));
    };
    peer("pandoc -f rtf -t plain", pandoc, pandocFailures);
    peer("unrtf --text", unrtf, unrtfFailures);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::printf("RTF reading and writing. Ours: in-process, best of 3. Peers: one process per file, as a user runs them.\n");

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
    report(script, 300'000);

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
        report(corpus, 10'000); // the limit other readers' figures for this corpus were taken with
    return 0;
}
