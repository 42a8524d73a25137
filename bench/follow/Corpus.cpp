/*
 * Builds spoken readings of scripts together with the times at which each part is heard, so that
 * something following the speech can be checked against them. One route speaks a script line by
 * line through espeak-ng and disturbs it according to a named condition; the other takes real
 * recordings with known line times and cuts or dirties them. Both append to one sample buffer and
 * derive segment times from its length, so samples must be added in the order they are heard.
 * Noise goes on last because it leaves the length, and with it those times, unchanged. Real
 * recordings are loaded and checked by recordings() before they are turned into readings.
 */
#include "Corpus.h"

#include "follow/WavFile.h"
#include "script/CueText.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <cmath>
#include <cstring>
#include <optional>
#include <random>
#include <stdexcept>

namespace bench {

namespace {

// Samples per second for all audio here. Dividing a sample count by it gives seconds: 8000 samples
// are 0.5 s.
constexpr int rate = 16000;

// Sentences spoken between script lines in the "adlibs" condition, taken in turn and starting over
// after the last.
const QStringList adLibs = {
    QStringLiteral("Sorry, let me just find my place here for a second."),
    QStringLiteral("You know, I did not plan to say this, but please bear with me."),
    QStringLiteral("And a quick hello to everyone watching at home tonight."),
    QStringLiteral("Excuse me, I have had a bit of a cold all week."),
    QStringLiteral("As my grandmother used to say, never trust a quiet cat."),
};

// Returns one spoken line, running espeak-ng only when the cache has no clip for it yet. Throws
// std::runtime_error when the clip cannot be made or read.
std::vector<std::int16_t> synthesise(const QString& text, const Voice& voice, const QString& cacheFolder)
{
    // Whatever changes the sound has to be part of this key, or a clip made with other settings
    // would be reused. A new speed, for example, gives a new file name.
    const QByteArray key =
        QCryptographicHash::hash((voice.name + '|' + QString::number(voice.wordsPerMinute) + '|' + text).toUtf8(),
                                 QCryptographicHash::Sha1)
            .toHex();
    const QString path = cacheFolder + QLatin1Char('/') + QString::fromLatin1(key) + QStringLiteral(".wav");
    if (!QFile::exists(path)) {
        QProcess speak;
        speak.start(QStringLiteral("espeak-ng"), {QStringLiteral("-v"), voice.name, QStringLiteral("-s"),
                                                  QString::number(voice.wordsPerMinute), QStringLiteral("-w"), path, text});
        // A program that cannot be started ends up here too, since waitForFinished then returns
        // false.
        if (!speak.waitForFinished(60000) || speak.exitCode() != 0)
            throw std::runtime_error("espeak-ng failed");
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read a synthesised line");
    QString error;
    auto samples = follow::readWav(file.readAll(), &error);
    if (!samples)
        throw std::runtime_error(error.toStdString());
    // espeak-ng ends every clip with silence of its own; trim it so gaps are what the condition says.
    std::size_t end = samples->size();
    // Samples below 100 in size count as silence. A clip with nothing louder walks back to 0.
    while (end > 0 && std::abs((*samples)[end - 1]) < 100)
        --end;
    // Keeps 800 samples (50 ms) after the last loud one so that a soft word ending is not clipped.
    // The min stops resize from lengthening a clip that has less than that left.
    samples->resize(std::min(samples->size(), end + rate / 20));
    return *samples;
}

// Pink noise (Paul Kellet's filter over white noise), scaled to lie snrDb below the speech.
void addPinkNoise(std::vector<std::int16_t>& audio, double snrDb, std::mt19937& random)
{
    // The speech level is measured over samples above 300 only. Counting the pauses would lower
    // it: with three quarters of the audio silent the RMS would halve, and the noise would come
    // out 6 dB too quiet.
    double speech = 0;
    std::size_t voiced = 0;
    for (const std::int16_t s : audio)
        if (std::abs(s) > 300) {
            speech += double(s) * s;
            ++voiced;
        }
    // With no voiced sample the level is 0, so the gain is 0 and the audio stays as it was.
    const double speechRms = std::sqrt(speech / double(std::max<std::size_t>(voiced, 1)));
    std::normal_distribution<double> white(0.0, 1.0);
    std::vector<double> noise(audio.size());
    // The filter's memory, carried from one sample to the next; resetting it inside the loop would
    // leave no pink slope.
    double b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0, power = 0;
    for (double& n : noise) {
        const double w = white(random);
        b0 = 0.99886 * b0 + w * 0.0555179;
        b1 = 0.99332 * b1 + w * 0.0750759;
        b2 = 0.96900 * b2 + w * 0.1538520;
        b3 = 0.86650 * b3 + w * 0.3104856;
        b4 = 0.55000 * b4 + w * 0.5329522;
        b5 = -0.7616 * b5 - w * 0.0168980;
        // Uses b6 as the previous sample left it, so b6 may only be updated after this sum.
        n = b0 + b1 + b2 + b3 + b4 + b5 + b6 + w * 0.5362;
        b6 = w * 0.115926;
        power += n * n;
    }
    const double noiseRms = std::sqrt(power / double(std::max<std::size_t>(noise.size(), 1)));
    // A ratio of 20 dB divides the speech level by 10, and 10 dB by about 3.16. With a speech RMS
    // of 3000 and a noise RMS of 2, 20 dB gives a gain of 3000 / 10 / 2 = 150. The lower bound
    // avoids dividing by zero when there is no audio.
    const double gain = speechRms / std::pow(10.0, snrDb / 20.0) / std::max(noiseRms, 1e-9);
    // Loud speech plus noise can leave the 16-bit range; clamping keeps such peaks at the limit
    // where a bare cast would wrap them to the opposite sign.
    for (std::size_t i = 0; i < audio.size(); ++i)
        audio[i] = std::int16_t(std::clamp(std::lround(audio[i] + noise[i] * gain), -32768L, 32767L));
}

} // namespace

// makeReading compares against these exact strings. "clean" has no branch of its own: it is what a
// reading becomes when no other name matches.
const QStringList& conditions()
{
    static const QStringList all = {QStringLiteral("clean"),  QStringLiteral("pauses"), QStringLiteral("adlibs"),
                                    QStringLiteral("skips"),  QStringLiteral("reread"), QStringLiteral("noise20"),
                                    QStringLiteral("noise10")};
    return all;
}

// Speaks the script line by line and records a segment for each thing said and each long pause.
// Ordinary gaps get no segment. Exceptions from the synthesis pass through to the caller.
Reading makeReading(const QString& scriptName, const QString& scriptText, const Voice& voice, const QString& condition,
                    const QString& cacheFolder)
{
    QDir().mkpath(cacheFolder);
    Reading reading;
    reading.name = QStringLiteral("%1/%2/%3").arg(scriptName, voice.name, QString::number(voice.wordsPerMinute));
    reading.condition = condition;
    reading.script = scriptText;
    // Empty lines are dropped, so a segment's paragraph number counts the non-empty lines from 0:
    // in "A", an empty line, "B", the number of B is 1.
    const QStringList lines = scriptText.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Seeding from name and condition makes a reading independent of which others were built
    // before it. It also means that the gaps differ between conditions of the same script.
    std::mt19937 random(std::uint32_t(qHash(reading.name + condition)));
    std::uniform_real_distribution<double> gap(0.3, 0.6);
    std::uniform_real_distribution<double> pause(2.0, 6.0);
    std::uniform_int_distribution<int> skip(3, 10);

    auto now = [&] { return double(reading.audio.size()) / rate; };
    // Appends zero samples; a fraction of a sample is dropped.
    auto silence = [&](double seconds) { reading.audio.resize(reading.audio.size() + std::size_t(seconds * rate), 0); };
    // The start is taken before the samples are appended and the end after, so a segment spans
    // exactly its clip, including the short tail left by the trimming.
    auto say = [&](const QString& text, Segment::Kind kind, int paragraph, bool afterSkip) {
        const double start = now();
        const auto samples = synthesise(text, voice, cacheFolder);
        reading.audio.insert(reading.audio.end(), samples.begin(), samples.end());
        reading.segments.push_back({kind, start, now(), paragraph, afterSkip});
    };

    silence(1.0);
    int adLib = 0;
    bool skipped = false;
    int skipsLeft = 2;
    for (int i = 0; i < lines.size(); ++i) {
        if (condition == QLatin1String("reread") && i % 5 == 3) {
            // Broken off halfway, then the whole line again.
            const QStringList words = script::withoutCueText(lines[i]).simplified().split(QLatin1Char(' '));
            // A line of 9 words breaks off after 4, and one of 3 words after 2. A single word is
            // said whole, as mid() stops at the end of the list.
            say(words.mid(0, std::max<qsizetype>(2, words.size() / 2)).join(QLatin1Char(' ')), Segment::Kind::Broken, i, false);
            silence(0.5);
        }
        // Directions in square brackets are for the reader's eyes: not said.
        say(script::withoutCueText(lines[i]).simplified(), Segment::Kind::Line, i, skipped);
        // Only the first line after a jump carries the mark.
        skipped = false;
        if (condition == QLatin1String("pauses") && i % 3 == 2) {
            const double start = now();
            silence(pause(random));
            reading.segments.push_back({Segment::Kind::Pause, start, now(), i});
            continue;
        }
        silence(gap(random));
        if (condition == QLatin1String("adlibs") && i % 4 == 2) {
            // The segment carries the number of the line just read, which is where the reader
            // still is in the script.
            say(adLibs[adLib++ % adLibs.size()], Segment::Kind::AdLib, i, false);
            silence(gap(random));
        }
        if (condition == QLatin1String("skips") && skipsLeft > 0 && (i == 2 || i == lines.size() / 2 + 1)) {
            const int over = skip(random);
            if (i + over + 2 < lines.size()) {
                i += over;
                skipped = true;
                --skipsLeft;
            }
        }
    }
    silence(2.0);
    // The noise also covers the gaps and the silence at both ends, as room noise would.
    if (condition == QLatin1String("noise20"))
        addPinkNoise(reading.audio, 20, random);
    else if (condition == QLatin1String("noise10"))
        addPinkNoise(reading.audio, 10, random);
    return reading;
}

} // namespace bench

namespace bench {

namespace {

// Any file sox reads (FLAC here), as 16 kHz mono samples.
std::optional<std::vector<std::int16_t>> decoded(const QString& path, QString* error)
{
    QProcess sox;
    sox.start(QStringLiteral("sox"),
              {path, QStringLiteral("-t"), QStringLiteral("raw"), QStringLiteral("-r"), QStringLiteral("16000"),
               QStringLiteral("-e"), QStringLiteral("signed"), QStringLiteral("-b"), QStringLiteral("16"), QStringLiteral("-c"),
               QStringLiteral("1"), QStringLiteral("-")});
    // Decoding gets up to two minutes; a sox that cannot be started is reported in the same way as
    // a file it cannot read.
    if (!sox.waitForFinished(120000) || sox.exitCode() != 0) {
        *error = QStringLiteral("sox cannot read %1").arg(path);
        return std::nullopt;
    }
    const QByteArray bytes = sox.readAllStandardOutput();
    // The output is bare 16-bit samples without a header, so two bytes make one sample, and sox
    // writes them in the machine's own byte order, which allows the plain copy.
    std::vector<std::int16_t> samples(std::size_t(bytes.size()) / 2);
    std::memcpy(samples.data(), bytes.constData(), samples.size() * 2);
    return samples;
}

// A file that cannot be opened gives an empty list, just as an empty file does, so callers treat
// both as missing.
QStringList linesOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The recogniser's test data: a LibriVox reading cut into utterances with exact transcripts.
// Joined with a short silence, every line's start is known.
std::optional<Recording> testDataReading()
{
    const QString folder = QStringLiteral("/usr/share/pocketsphinx/test/data/librivox");
    const QStringList transcripts = linesOf(folder + QStringLiteral("/transcription"));
    // This data is optional: without it the caller carries on with the other recordings.
    if (transcripts.isEmpty())
        return std::nullopt;
    Recording r;
    r.name = QStringLiteral("sense-and-sensibility");
    r.audio.resize(rate / 2, 0);
    QStringList script;
    // Captures the words spoken and then the name of the sound file, as in "<s> some words </s>
    // (name)".
    static const QRegularExpression line(QStringLiteral("^<s> (.*) </s> \\((.*)\\)$"));
    for (const QString& t : transcripts) {
        const auto m = line.match(t.trimmed());
        QFile wav(folder + QLatin1Char('/') + m.captured(2) + QStringLiteral(".wav"));
        QString error;
        // The match is tested first, so no file is opened under the empty name that a failed match
        // leaves.
        const auto samples =
            m.hasMatch() && wav.open(QIODevice::ReadOnly) ? follow::readWav(wav.readAll(), &error) : std::nullopt;
        // One unusable line gives up the whole reading, since script lines and line times have to
        // stay in step.
        if (!samples)
            return std::nullopt;
        const double start = double(r.audio.size()) / rate;
        r.audio.insert(r.audio.end(), samples->begin(), samples->end());
        // The end is taken before the joining silence of 0.35 s (5600 samples) is added, so that
        // silence belongs to no line.
        r.lines.push_back({start, double(r.audio.size()) / rate});
        r.audio.resize(r.audio.size() + rate * 35 / 100, 0);
        script << m.captured(1);
    }
    r.audio.resize(r.audio.size() + rate, 0);
    r.script = script.join(QLatin1Char('\n'));
    return r;
}

} // namespace

// As with "clean" above, "straight" has no branch of its own and leaves the recording as it is.
const QStringList& realConditions()
{
    static const QStringList all = {QStringLiteral("straight"), QStringLiteral("skip"), QStringLiteral("noise15"),
                                    QStringLiteral("noise10")};
    return all;
}

// Each recording needs three files with the same base name: .flac for the sound, .txt for the
// script and .lines for the start and end of each line in seconds. If one set fails, the result is
// empty, even if earlier ones loaded, and *error says why. An empty result with *error untouched
// means that nothing was found.
QList<Recording> recordings(const QString& folder, QString* error)
{
    QList<Recording> all;
    const QStringList flacs = QDir(folder).entryList({QStringLiteral("*.flac")}, QDir::Files, QDir::Name);
    for (const QString& flac : flacs) {
        const QString base = folder + QLatin1Char('/') + QFileInfo(flac).completeBaseName();
        Recording r;
        r.name = QFileInfo(flac).completeBaseName();
        const QStringList script = linesOf(base + QStringLiteral(".txt"));
        for (const QString& l : linesOf(base + QStringLiteral(".lines"))) {
            const QStringList t = l.split(QLatin1Char(' '));
            r.lines.push_back({t.value(0).toDouble(), t.value(1).toDouble()});
        }
        auto audio = decoded(base + QStringLiteral(".flac"), error);
        if (!audio)
            return {};
        // makeReading uses one index for both the script line and its times, so a difference in
        // count would shift every later segment.
        if (script.isEmpty() || std::size_t(script.size()) != r.lines.size()) {
            *error = QStringLiteral("%1: the script and its line times differ in length").arg(r.name);
            return {};
        }
        r.script = script.join(QLatin1Char('\n'));
        r.audio = std::move(*audio);
        all << r;
    }
    if (auto r = testDataReading())
        all << *r;
    return all;
}

// Copies the recording in stretches, leaving out skipped lines, and moves the line times to match
// what remains.
Reading makeReading(const Recording& recording, const QString& condition)
{
    Reading reading;
    reading.name = recording.name;
    reading.condition = condition;
    reading.script = recording.script;
    const int count = int(recording.lines.size());
    // Skips cut whole lines out of the audio, a third and two thirds of the way in: 4 lines, then
    // 6, where the script is long enough to leave lines after them.
    std::vector<std::pair<int, int>> skips;
    if (condition == QLatin1String("skip") && count >= 16) {
        skips.push_back({count / 3, 4});
        skips.push_back({2 * count / 3, 6});
    }
    auto sampleAt = [](double t) { return std::size_t(std::max(0.0, t) * rate); };
    // The position in the recording from which the next stretch will be copied; what lies before
    // it has been copied or cut.
    std::size_t copiedTo = 0;
    bool afterSkip = false;
    for (int i = 0; i < count; ++i) {
        const auto skip = std::find_if(skips.begin(), skips.end(), [&](const auto& s) { return s.first == i; });
        // Both ends of the cut lie 0.1 s (1600 samples) ahead of a line's start, so the first
        // sound of the next line is kept.
        if (skip != skips.end()) {
            // From the start of the first line skipped to the start of the line read next.
            const std::size_t from = sampleAt(recording.lines[std::size_t(i)].first) - rate / 10;
            reading.audio.insert(reading.audio.end(), recording.audio.begin() + std::ptrdiff_t(copiedTo),
                                 recording.audio.begin() + std::ptrdiff_t(from));
            // Moves to the line read next, and the rest of this pass then records that line's
            // segment.
            i += skip->second;
            copiedTo = sampleAt(recording.lines[std::size_t(i)].first) - rate / 10;
            afterSkip = true;
        }
        // How far the current stretch has moved. If 40 s have been copied and copying resumes at
        // 52 s of the recording, the shift is -12 s, and a line at 52.1 s is heard at 40.1 s.
        // Before the first cut it is 0.
        const double shift = double(reading.audio.size()) / rate - double(copiedTo) / rate;
        reading.segments.push_back({Segment::Kind::Line, recording.lines[std::size_t(i)].first + shift,
                                    recording.lines[std::size_t(i)].second + shift, i, afterSkip});
        afterSkip = false;
    }
    // Adds what follows the last cut, or the entire recording when there was none.
    reading.audio.insert(reading.audio.end(), recording.audio.begin() + std::ptrdiff_t(copiedTo), recording.audio.end());
    std::mt19937 random(std::uint32_t(qHash(recording.name + condition)));
    if (condition == QLatin1String("noise15"))
        addPinkNoise(reading.audio, 15, random);
    else if (condition == QLatin1String("noise10"))
        addPinkNoise(reading.audio, 10, random);
    return reading;
}

} // namespace bench
