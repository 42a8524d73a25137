// Prints how well the prompt follows a voice: per condition, the share of time the paragraph at
// the reading height is within one of the spoken one (and exact), how long the prompt takes to
// reach a new line, re-lock after a skip, wander during ad-libs, movement during pauses, the
// recogniser's and aligner's CPU and memory, and how soon following is ready after a load.
//
// Then the same figures for people reading (recordings kept beside the benchmark and the LibriVox
// reading of the recogniser's test data), per recording: read straight, with lines skipped, and
// with pink noise 15 and 10 dB below the voice.
//
// bench_follow            a subset: each script once clean and under two other conditions; the
//                         recordings straight and at 10 dB
// bench_follow --full     every script, two voices, 120/150/180 words a minute, every condition;
//                         the recordings under every condition
// --condition NAME keeps one condition only; --each prints every synthetic reading's figures too;
// --real only the recordings; --late names each recording's lines reached late (after 0.6 s) or
// never, under its row; --synthetic only the synthetic readings; --reading NAME one
// synthetic reading only; --directions only the rundown read without its bracketed directions,
// beside the same rundown written without them (also printed after the synthetic readings);
// --recording NAME one recording only; --trace prints, chunk by chunk, the line being read, where
// the follower places it (the aligner's word and the word shown) and the words recognised, for
// looking into one reading
#include "Corpus.h"

#include "follow/Follower.h"
#include "prompt/VoiceSteering.h"
#include "script/CueText.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>

namespace {

constexpr double tick = 0.01; // the steering's clock, as in the prompt
constexpr int chunk = 1600;   // 100 ms of sound
constexpr int screenHeight = 768;
constexpr int readingHeight = screenHeight / 16 * 5 + 16; // the reader cue's middle at its default height
constexpr int lineHeight = 56;                            // a 36-point prompt font
constexpr int charactersPerLine = 36;

bool tracing = false;

// The prompt's layout, simplified: paragraphs wrapped at a fixed width into lines of one height,
// with room above and below so that every line can stand at the reading height.
class Layout {
public:
    explicit Layout(const QString& text)
    {
        int offset = 0;
        const QStringList paragraphs = text.split(QLatin1Char('\n'));
        for (int p = 0; p < paragraphs.size(); ++p) {
            const QStringList words = paragraphs[p].split(QLatin1Char(' '), Qt::SkipEmptyParts);
            int lineStart = offset, length = 0, at = offset;
            m_lines.push_back({p, lineStart});
            for (const QString& w : words) {
                const int wordAt = int(paragraphs[p].indexOf(w, at - offset)) + offset;
                if (length > 0 && length + 1 + w.size() > charactersPerLine) {
                    m_lines.push_back({p, wordAt});
                    length = 0;
                }
                length += (length > 0 ? 1 : 0) + int(w.size());
                at = wordAt + int(w.size());
            }
            offset += int(paragraphs[p].size()) + 1;
        }
    }
    int top() const { return readingHeight; }
    int scrollFor(int textPosition) const
    {
        int line = 0;
        while (line + 1 < int(m_lines.size()) && m_lines[line + 1].start <= textPosition)
            ++line;
        return top() + line * lineHeight + lineHeight / 2 - readingHeight;
    }
    int paragraphAt(int scrollY) const
    {
        const int line = std::clamp((scrollY + readingHeight - top()) / lineHeight, 0, int(m_lines.size()) - 1);
        return m_lines[line].paragraph;
    }

private:
    struct Line {
        int paragraph;
        int start;
    };
    std::vector<Line> m_lines;
};

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

long statusKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(strlen(field))).trimmed().split(' ').value(0).toLong();
    return 0;
}

struct Figures {
    int samples = 0, within = 0, exact = 0;
    std::vector<double> latencies, relocks;
    int adLibs = 0, adLibsSteady = 0, maxWander = 0;
    int pauses = 0, stillPauses = 0, pausePixels = 0;
    double cpu = 0, audio = 0, readyMs = 0;
    int readings = 0, missedLines = 0;
    // Lines reached after the p90 goal or never (seconds < 0): what --late names, to tune on.
    std::vector<std::pair<int, double>> lateLines;
    void add(const Figures& o)
    {
        samples += o.samples, within += o.within, exact += o.exact;
        latencies.insert(latencies.end(), o.latencies.begin(), o.latencies.end());
        relocks.insert(relocks.end(), o.relocks.begin(), o.relocks.end());
        adLibs += o.adLibs, adLibsSteady += o.adLibsSteady, maxWander = std::max(maxWander, o.maxWander);
        pauses += o.pauses, stillPauses += o.stillPauses, pausePixels += o.pausePixels;
        cpu += o.cpu, audio += o.audio, readyMs = std::max(readyMs, o.readyMs);
        readings += o.readings, missedLines += o.missedLines;
    }
};

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(p * double(v.size() - 1) + 0.5))];
}

// `blankDirections` false hands the follower the script as written, directions and all: the peer
// that shows what leaving them out is worth.
Figures run(const bench::Reading& reading, bool blankDirections = true)
{
    Figures f;
    f.readings = 1;
    QElapsedTimer ready;
    ready.start();
    QString error;
    // As the prompt hands it over: directions in square brackets are not expected (blanked in place).
    auto follower = follow::Follower::create(blankDirections ? script::withoutCueText(reading.script) : reading.script,
                                             follow::ModelFiles::installed(), &error);
    f.readyMs = double(ready.nsecsElapsed()) / 1e6;
    if (!follower) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(reading.name), qPrintable(error));
        return f;
    }
    const Layout layout(reading.script);
    prompt::VoiceSteering steering;
    int y = layout.scrollFor(0);
    struct Sample {
        double t;
        int shown;
        int placed;
        int y;
    };
    std::vector<Sample> samples;
    auto spokenAt = [&](double t) {
        int p = 0;
        for (const bench::Segment& s : reading.segments)
            if (s.start <= t && (s.kind == bench::Segment::Kind::Line || s.kind == bench::Segment::Kind::Broken))
                p = s.paragraph;
        return p;
    };
    QString traced;
    const double cpuStart = threadCpuSeconds();
    for (std::size_t at = 0, k = 0; at < reading.audio.size(); at += chunk, ++k) {
        if (follower->feed(reading.audio.data() + at, std::min<std::size_t>(chunk, reading.audio.size() - at)))
            steering.setTarget(layout.scrollFor(follower->place().position));
        if (tracing) {
            const QString line =
                QStringLiteral("line %1 placed %2 word %3 aligned %4%5 | %6")
                    .arg(spokenAt(double(k + 1) * 0.1), 3)
                    .arg(follower->place().paragraph, 3)
                    .arg(follower->place().word, 4)
                    .arg(follower->alignedWord(), 4)
                    .arg(follower->lost() ? QStringLiteral(" lost") : QString())
                    .arg(follower->recentWords()
                             .mid(std::max<qsizetype>(0, follower->recentWords().size() - follow::Aligner::heldWords))
                             .join(QLatin1Char(' ')));
            if (line != traced)
                std::fprintf(stderr, "%6.1f %s\n", double(k + 1) * 0.1, qPrintable(line));
            traced = line;
        }
        for (int i = 1; i <= 10; ++i) {
            y += steering.step(y, tick);
            samples.push_back({double(k) * 0.1 + i * tick, layout.paragraphAt(y), follower->place().paragraph, y});
        }
    }
    f.cpu = threadCpuSeconds() - cpuStart;
    f.audio = reading.seconds();

    auto sampleAt = [&](double t) { return std::min(samples.size() - 1, std::size_t(std::max(0.0, t / tick))); };
    for (std::size_t i = 0; i < samples.size(); i += 10) {
        const int d = std::abs(samples[i].shown - spokenAt(samples[i].t));
        ++f.samples;
        f.within += d <= 1;
        f.exact += d == 0;
    }
    for (std::size_t n = 0; n < reading.segments.size(); ++n) {
        const bench::Segment& s = reading.segments[n];
        if (s.kind == bench::Segment::Kind::Line && s.paragraph > 0) {
            // From the line's start until the prompt shows it at the reading height; a line never
            // reached within three seconds of its end counts as missed. After a skip: until the
            // follower places the voice in the line being spoken, which is a later one when it
            // re-locks only there (counting only the first line, such a re-lock was "never");
            // none within ten seconds counts as missed.
            std::size_t i = sampleAt(s.start);
            const bool byFollower = s.afterSkip;
            const std::size_t last = sampleAt(byFollower ? s.start + 10.0 : s.end + 3.0);
            auto arrived = [&](std::size_t k) {
                return byFollower ? samples[k].placed == spokenAt(samples[k].t) : samples[k].shown == s.paragraph;
            };
            while (i < last && !arrived(i))
                ++i;
            const bool reached = arrived(i);
            const double seconds = samples[i].t - s.start;
            if (!reached)
                ++f.missedLines;
            if (!byFollower && (!reached || seconds > 0.6))
                f.lateLines.push_back({s.paragraph, reached ? seconds : -1.0});
            if (byFollower) // a skip never re-locked counts with the longest time waited
                f.relocks.push_back(seconds);
            else if (reached)
                f.latencies.push_back(seconds);
        } else if (s.kind == bench::Segment::Kind::AdLib) {
            const int before = samples[sampleAt(s.start)].shown;
            int wander = 0;
            for (std::size_t i = sampleAt(s.start); i <= sampleAt(s.end + 0.3); ++i)
                wander = std::max(wander, std::abs(samples[i].shown - before));
            ++f.adLibs;
            f.adLibsSteady += wander <= 1;
            f.maxWander = std::max(f.maxWander, wander);
        } else if (s.kind == bench::Segment::Kind::Pause) {
            // The first second lets the text settle on the line just finished.
            int moved = 0;
            for (std::size_t i = sampleAt(s.start + 1.0) + 1; i <= sampleAt(s.end); ++i)
                moved += std::abs(samples[i].y - samples[i - 1].y);
            ++f.pauses;
            f.stillPauses += moved == 0;
            f.pausePixels += moved;
        }
    }
    return f;
}

void print(QTextStream& out, const QString& name, const Figures& f)
{
    auto share = [](int a, int b) { return b ? 100.0 * a / b : 0.0; };
    out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
               .arg(name, -9)
               .arg(f.readings, 3)
               .arg(f.audio / 60, 6, 'f', 1)
               .arg(share(f.within, f.samples), 6, 'f', 1)
               .arg(share(f.exact, f.samples), 6, 'f', 1)
               .arg(percentile(f.latencies, 0.5), 6, 'f', 2)
               .arg(percentile(f.latencies, 0.9), 6, 'f', 2)
               .arg(f.missedLines, 5)
               .arg(f.relocks.empty() ? QStringLiteral("     -")
                                      : QStringLiteral("%1/%2")
                                            .arg(percentile(f.relocks, 0.5), 0, 'f', 1)
                                            .arg(percentile(f.relocks, 1.0), 0, 'f', 1),
                    9)
        << QStringLiteral(" %1 %2 %3 %4\n")
               .arg(f.adLibs ? QStringLiteral("%1/%2 (max %3)").arg(f.adLibsSteady).arg(f.adLibs).arg(f.maxWander)
                             : QStringLiteral("-"),
                    13)
               .arg(f.pauses ? QStringLiteral("%1/%2 %3px").arg(f.stillPauses).arg(f.pauses).arg(f.pausePixels)
                             : QStringLiteral("-"),
                    12)
               .arg(f.audio > 0 ? 100.0 * f.cpu / f.audio : 0.0, 5, 'f', 1)
               .arg(f.readyMs, 6, 'f', 0);
    out.flush();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bool full = app.arguments().contains(QStringLiteral("--full"));
    tracing = app.arguments().contains(QStringLiteral("--trace"));
    const bool late = app.arguments().contains(QStringLiteral("--late"));
    QTextStream out(stdout);
    const QString cache = QDir::tempPath() + QStringLiteral("/lectavo-follow-corpus");
    const QStringList scriptNames = {QStringLiteral("news"),   QStringLiteral("keynote"), QStringLiteral("technical"),
                                     QStringLiteral("toast"),  QStringLiteral("weather"), QStringLiteral("verse"),
                                     QStringLiteral("address")};
    const QList<bench::Voice> voices = {{QStringLiteral("en-us"), 120}, {QStringLiteral("en-us+f3"), 150},
                                        {QStringLiteral("en-us"), 180}, {QStringLiteral("en-us+f3"), 120},
                                        {QStringLiteral("en-us"), 150}, {QStringLiteral("en-us+f3"), 180}};
    const QStringList& conditions = bench::conditions();

    struct Job {
        QString script;
        bench::Voice voice;
        QString condition;
    };
    const qsizetype only = app.arguments().indexOf(QStringLiteral("--condition"));
    const QString onlyCondition = only > 0 ? app.arguments().value(only + 1) : QString();
    QList<Job> jobs;
    for (int k = 0; k < scriptNames.size(); ++k) {
        if (full) {
            for (const bench::Voice& v : voices)
                for (const QString& c : conditions)
                    jobs.append({scriptNames[k], v, c});
        } else {
            // Each script clean and under two other conditions, voices and speeds rotating.
            jobs.append({scriptNames[k], voices[k % voices.size()], conditions[0]});
            jobs.append({scriptNames[k], voices[(k + 1) % voices.size()], conditions[1 + (2 * k) % 6]});
            jobs.append({scriptNames[k], voices[(k + 2) % voices.size()], conditions[1 + (2 * k + 1) % 6]});
        }
    }

    if (!onlyCondition.isEmpty())
        jobs.removeIf([&](const Job& j) { return j.condition != onlyCondition; });
    // One reading only, named as --each prints it ("keynote/en-us+f3/120").
    const qsizetype reading = app.arguments().indexOf(QStringLiteral("--reading"));
    if (reading > 0)
        jobs.removeIf([&](const Job& j) {
            return QStringLiteral("%1/%2/%3").arg(j.script, j.voice.name).arg(j.voice.wordsPerMinute) !=
                   app.arguments().value(reading + 1);
        });
    const bool directionsOnly = app.arguments().contains(QStringLiteral("--directions"));
    if (app.arguments().contains(QStringLiteral("--real")) || directionsOnly)
        jobs.clear();
    out << "Following a voice: " << jobs.size() << " synthetic readings"
        << (full ? " (full corpus)" : " (subset; --full for all)")
        << "\nlatency: line start to the prompt showing it at the reading height; relock: after a skip, until the follower\n"
           "places the voice in the paragraph being spoken (median/worst); pauses: still after the first second / all, pixels "
           "moved\n\n";
    out << "condition readings min  ±1 %  exact% lat.md lat.90 missed relock(s) adlibs≤1       pauses still  cpu%  ready\n";
    std::map<QString, Figures> byCondition;
    Figures all;
    long rssAfterLoad = 0;
    for (const Job& job : jobs) {
        QFile file(QStringLiteral(LECTAVO_FOLLOW_SCRIPTS "/") + job.script + QStringLiteral(".txt"));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "missing script %s\n", qPrintable(job.script));
            return 1;
        }
        const bench::Reading reading =
            bench::makeReading(job.script, QString::fromUtf8(file.readAll()).trimmed(), job.voice, job.condition, cache);
        const Figures f = run(reading);
        rssAfterLoad = std::max(rssAfterLoad, statusKb("VmRSS:"));
        byCondition[job.condition].add(f);
        all.add(f);
        if (app.arguments().contains(QStringLiteral("--each")))
            print(out, reading.name + ' ' + job.condition, f);
    }
    for (const QString& c : conditions)
        if (byCondition.count(c))
            print(out, c, byCondition[c]);
    print(out, QStringLiteral("all"), all);

    // Directions: a rundown whose lines carry "[ROLL VT]" and the like, read aloud without them,
    // beside the same rundown written without them (the peer): the same audio, so following should
    // not suffer from the words left out.
    if (!app.arguments().contains(QStringLiteral("--real")) && onlyCondition.isEmpty()) {
        QFile file(QStringLiteral(LECTAVO_FOLLOW_SCRIPTS "/rundown.txt"));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "missing script rundown\n");
            return 1;
        }
        const QString withDirections = QString::fromUtf8(file.readAll()).trimmed();
        QStringList plainLines;
        for (const QString& line : withDirections.split(QLatin1Char('\n')))
            plainLines << script::withoutCueText(line).simplified();
        const QString plain = plainLines.join(QLatin1Char('\n'));
        out << "\ndirections: the rundown read without its bracketed directions; the script with them (+dir), without them\n"
               "(-dir), and with them handed to the follower as words to be said (+raw)\n";
        for (const QString& condition : {conditions[0], QStringLiteral("pauses"), QStringLiteral("skips")}) {
            const bench::Voice& voice = voices[1];
            print(out, condition + QStringLiteral("+dir"),
                  run(bench::makeReading(QStringLiteral("rundown"), withDirections, voice, condition, cache)));
            print(out, condition + QStringLiteral("-dir"),
                  run(bench::makeReading(QStringLiteral("rundown"), plain, voice, condition, cache)));
            print(out, condition + QStringLiteral("+raw"),
                  run(bench::makeReading(QStringLiteral("rundown"), withDirections, voice, condition, cache), false));
        }
    }

    if (!app.arguments().contains(QStringLiteral("--synthetic")) && !directionsOnly) {
        QString error;
        QList<bench::Recording> recordings = bench::recordings(QStringLiteral(LECTAVO_FOLLOW_VOICES), &error);
        if (!error.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        QStringList real = bench::realConditions();
        if (!full)
            real = {QStringLiteral("straight"), QStringLiteral("noise10")};
        if (!onlyCondition.isEmpty())
            real.removeIf([&](const QString& c) { return c != onlyCondition; });
        double minutes = 0;
        for (const bench::Recording& r : recordings)
            minutes += double(r.audio.size()) / 16000.0 / 60.0;
        out << "\nPeople reading: " << recordings.size() << " recordings, " << QString::number(minutes, 'f', 1)
            << " min read straight (sources: bench/follow/voices/SOURCES.md)\n\n";
        const qsizetype onlyRecording = app.arguments().indexOf(QStringLiteral("--recording"));
        if (onlyRecording > 0)
            recordings.removeIf([&](const bench::Recording& r) { return r.name != app.arguments().value(onlyRecording + 1); });
        // Recording names differ in length: padded to the longest, the columns stay under their heads.
        qsizetype width = QStringLiteral("recording").size();
        for (const bench::Recording& r : recordings)
            width = std::max(width, r.name.size());
        auto label = [&](const QString& name, const QString& c) {
            return name.leftJustified(width) + QLatin1Char(' ') + c.leftJustified(9);
        };
        out << label(QStringLiteral("recording"), QStringLiteral("condition"))
            << " readings min  ±1 %  exact% lat.md lat.90 missed relock(s) adlibs≤1       pauses still  cpu%  ready\n";
        std::map<QString, Figures> realByCondition;
        for (bench::Recording& r : recordings) {
            for (const QString& c : real) {
                bench::Reading reading = bench::makeReading(r, c);
                // A reading too short to have lines cut out of it would count as read straight.
                if (c == QLatin1String("skip") && std::none_of(reading.segments.begin(), reading.segments.end(),
                                                               [](const bench::Segment& s) { return s.afterSkip; }))
                    continue;
                const Figures f = run(reading);
                rssAfterLoad = std::max(rssAfterLoad, statusKb("VmRSS:"));
                realByCondition[c].add(f);
                print(out, label(r.name, c), f);
                if (late && !f.lateLines.empty()) {
                    const QStringList script = reading.script.split(QLatin1Char('\n'));
                    for (const auto& [line, seconds] : f.lateLines)
                        out << "    late: line " << line + 1 << ' '
                            << (seconds < 0 ? QStringLiteral("never") : QString::number(seconds, 'f', 2) + 's') << " \""
                            << script.value(line).left(60) << "\"\n";
                }
            }
            // Done with: the memory figure is the follower's, not the recordings'.
            r.audio = {};
        }
        for (const QString& c : real)
            if (realByCondition.count(c))
                print(out, label(QStringLiteral("people"), c), realByCondition[c]);
    }
    out << "\nresident memory: " << rssAfterLoad / 1024 << " MB at most after a reading (" << statusKb("VmHWM:") / 1024
        << " MB peak, the synthesised audio included)\n";
    out << "goals: ±1 >= 98 % overall, >= 95 % with skips, >= 97 % at 10 dB; people read straight >= 99 %;\n"
           "       latency < 0.3 s median, < 0.6 s p90 in every condition;\n"
           "       relock < 2 s median, < 4 s worst; every ad-lib within 1 line; no movement in pauses;\n"
           "       < 5 % of one core and < 64 MB; ready within 1 s of a load (ms above)\n";
    return 0;
}
