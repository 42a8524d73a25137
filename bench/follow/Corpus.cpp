/*
 * Turns a script into one long stretch of speech together with a list of what was said when. Each
 * line goes through espeak-ng once and is kept as a WAV file, then the trimmed clips are joined
 * with silences and the disturbances of the chosen condition. Times are taken from the length of
 * the audio built so far, so the list and the sound agree. Noise comes last, over the finished
 * audio. One random generator serves gaps, pauses, skips and noise, so an added draw changes the
 * ones after it.
 */
#include "Corpus.h"

#include "follow/WavFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <cmath>
#include <random>
#include <stdexcept>

namespace bench {

namespace {

// Samples per second. Reading::seconds() divides by the same figure written out, so the two must
// change together; nothing here resamples, so readWav has to deliver this rate.
constexpr int rate = 16000;

const QStringList adLibs = {
    QStringLiteral("Sorry, let me just find my place here for a second."),
    QStringLiteral("You know, I did not plan to say this, but please bear with me."),
    QStringLiteral("And a quick hello to everyone watching at home tonight."),
    QStringLiteral("Excuse me, I have had a bit of a cold all week."),
    QStringLiteral("As my grandmother used to say, never trust a quiet cat."),
};

// Returns the clip for one text, running espeak-ng only when the cache has no file for it. The
// file keeps the untrimmed sound, so the trimming below can change without emptying the cache.
// Failures are thrown as std::runtime_error.
std::vector<std::int16_t> synthesise(const QString& text, const Voice& voice, const QString& cacheFolder)
{
    // Voice, speed and text all enter the name, so changing one of them makes a new clip. Changes
    // to espeak-ng itself do not, and old clips stay in use until the folder is emptied.
    const QByteArray key = QCryptographicHash::hash((voice.name + '|' + QString::number(voice.wordsPerMinute) + '|' + text).toUtf8(),
                                                    QCryptographicHash::Sha1)
                               .toHex();
    const QString path = cacheFolder + QLatin1Char('/') + QString::fromLatin1(key) + QStringLiteral(".wav");
    if (!QFile::exists(path)) {
        QProcess speak;
        speak.start(QStringLiteral("espeak-ng"), {QStringLiteral("-v"), voice.name, QStringLiteral("-s"),
                                                  QString::number(voice.wordsPerMinute), QStringLiteral("-w"), path, text});
        // A program that cannot be started ends here too, as does one still running after 60
        // seconds.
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
    while (end > 0 && std::abs((*samples)[end - 1]) < 100)
        --end;
    // Leaves 50 ms, 800 samples, after the last sample of at least 100 so the word does not end
    // abruptly. With end at 18000 a clip of 20000 shrinks to 18800; the minimum keeps a shorter
    // tail from being padded.
    samples->resize(std::min(samples->size(), end + rate / 20));
    return *samples;
}

// Pink noise (Paul Kellet's filter over white noise), scaled to lie snrDb below the speech.
void addPinkNoise(std::vector<std::int16_t>& audio, double snrDb, std::mt19937& random)
{
    double speech = 0;
    std::size_t voiced = 0;
    // Only samples above 300 count towards the speech level. Otherwise the silences would lower
    // it, and a reading with long gaps would get weaker noise.
    for (const std::int16_t s : audio)
        if (std::abs(s) > 300) {
            speech += double(s) * s;
            ++voiced;
        }
    const double speechRms = std::sqrt(speech / double(std::max<std::size_t>(voiced, 1)));
    std::normal_distribution<double> white(0.0, 1.0);
    std::vector<double> noise(audio.size());
    double b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0, power = 0;
    for (double& n : noise) {
        const double w = white(random);
        b0 = 0.99886 * b0 + w * 0.0555179;
        b1 = 0.99332 * b1 + w * 0.0750759;
        b2 = 0.96900 * b2 + w * 0.1538520;
        b3 = 0.86650 * b3 + w * 0.3104856;
        b4 = 0.55000 * b4 + w * 0.5329522;
        b5 = -0.7616 * b5 - w * 0.0168980;
        // Uses b6 from the sample before; it is renewed only afterwards, so these two lines must
        // keep their order.
        n = b0 + b1 + b2 + b3 + b4 + b5 + b6 + w * 0.5362;
        b6 = w * 0.115926;
        power += n * n;
    }
    const double noiseRms = std::sqrt(power / double(std::max<std::size_t>(noise.size(), 1)));
    // At 20 dB the speech level is divided by 10, so speech at 3000 gets noise at 300; at 10 dB
    // the divisor is about 3.16. The floor avoids dividing by zero when there is no audio.
    const double gain = speechRms / std::pow(10.0, snrDb / 20.0) / std::max(noiseRms, 1e-9);
    for (std::size_t i = 0; i < audio.size(); ++i)
        audio[i] = std::int16_t(std::clamp(std::lround(audio[i] + noise[i] * gain), -32768L, 32767L));
}

} // namespace

// The order matters to the follow benchmark, whose subset takes entry 0 as the undisturbed reading
// and picks from entries 1 to 6 for the rest. makeReading compares these names as text, and one it
// does not know yields a plain reading.
const QStringList& conditions()
{
    static const QStringList all = {QStringLiteral("clean"),  QStringLiteral("pauses"),  QStringLiteral("adlibs"),
                                    QStringLiteral("skips"),  QStringLiteral("reread"),  QStringLiteral("noise20"),
                                    QStringLiteral("noise10")};
    return all;
}

Reading makeReading(const QString& scriptName, const QString& scriptText, const Voice& voice, const QString& condition,
                    const QString& cacheFolder)
{
    QDir().mkpath(cacheFolder);
    Reading reading;
    reading.name = QStringLiteral("%1/%2/%3").arg(scriptName, voice.name, QString::number(voice.wordsPerMinute));
    reading.condition = condition;
    reading.script = scriptText;
    // Paragraph numbers in the segments index this list, so they match the script's own only if it
    // has no empty lines.
    const QStringList lines = scriptText.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    std::mt19937 random(std::uint32_t(qHash(reading.name + condition)));
    std::uniform_real_distribution<double> gap(0.3, 0.6);
    std::uniform_real_distribution<double> pause(2.0, 6.0);
    std::uniform_int_distribution<int> skip(3, 10);

    auto now = [&] { return double(reading.audio.size()) / rate; };
    auto silence = [&](double seconds) { reading.audio.resize(reading.audio.size() + std::size_t(seconds * rate), 0); };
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
            const QStringList words = lines[i].split(QLatin1Char(' '));
            // Half the words but at least two: 11 words give 5, 3 give 2. Both readings carry the
            // same paragraph number.
            say(words.mid(0, std::max<qsizetype>(2, words.size() / 2)).join(QLatin1Char(' ')), Segment::Kind::Broken, i, false);
            silence(0.5);
        }
        say(lines[i], Segment::Kind::Line, i, skipped);
        skipped = false;
        if (condition == QLatin1String("pauses") && i % 3 == 2) {
            const double start = now();
            silence(pause(random));
            reading.segments.push_back({Segment::Kind::Pause, start, now(), i});
            // The pause stands in for the ordinary gap.
            continue;
        }
        silence(gap(random));
        if (condition == QLatin1String("adlibs") && i % 4 == 2) {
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
    if (condition == QLatin1String("noise20"))
        addPinkNoise(reading.audio, 20, random);
    else if (condition == QLatin1String("noise10"))
        addPinkNoise(reading.audio, 10, random);
    return reading;
}

} // namespace bench
