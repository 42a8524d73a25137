#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// Synthetic readings of a script with known timings: every line synthesised on its own by
// espeak-ng, then joined with the gaps, pauses, ad-libs, skips, restarts and noise of a condition.
namespace bench {

struct Segment {
    enum class Kind { Line, Broken, AdLib, Pause };
    Kind kind;
    double start;
    double end;
    int paragraph; // the script line (Line, Broken); the last line read before (AdLib, Pause)
    bool afterSkip = false;
};

struct Reading {
    QString name;
    QString condition;
    QString script; // the script's text, one paragraph per line
    std::vector<std::int16_t> audio;
    std::vector<Segment> segments;
    double seconds() const { return double(audio.size()) / 16000.0; }
};

struct Voice {
    QString name; // an espeak-ng voice
    int wordsPerMinute;
};

const QStringList& conditions(); // clean, pauses, adlibs, skips, reread, noise20, noise10

// Synthesised lines are kept in cacheFolder, so a second run only joins them.
Reading makeReading(const QString& scriptName, const QString& scriptText, const Voice& voice, const QString& condition,
                    const QString& cacheFolder);

// People reading: a recording, its script and when each line of it is read.
struct Recording {
    QString name;
    QString script;                               // one paragraph per line
    std::vector<std::int16_t> audio;              // 16 kHz mono
    std::vector<std::pair<double, double>> lines; // start and end of each line, seconds
};

const QStringList& realConditions(); // straight, skip, noise15, noise10

// The recordings kept beside the benchmark (NAME.flac, NAME.txt, NAME.lines), and the LibriVox
// reading of the speech recogniser's test data when it is installed. Empty with *error set when
// one cannot be read.
QList<Recording> recordings(const QString& folder, QString* error);

// A recording read straight, with lines cut out of its audio (the reader skipped them), or with
// pink noise mixed in.
Reading makeReading(const Recording& recording, const QString& condition);

} // namespace bench
