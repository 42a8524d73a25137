// The noise suppressor in front of the recogniser: a steady noise falls, a voice in it stays, and
// every sample fed comes back, however the sound is cut into chunks.
#include "follow/NoiseSuppressor.h"

#include <QTest>
#include <cmath>
#include <numbers>
#include <random>

using namespace follow;

namespace {

constexpr int rate = 16000;

// Pink noise: white noise through a three-pole filter whose fall is close to 3 dB an octave, the
// noise of a room full of fans and air.
std::vector<double> pinkNoise(std::size_t count, double rms)
{
    std::mt19937 random(40);
    std::normal_distribution<double> white(0.0, 1.0);
    std::vector<double> out(count);
    double b0 = 0, b1 = 0, b2 = 0, sum = 0;
    for (double& s : out) {
        const double w = white(random);
        b0 = 0.99765 * b0 + w * 0.0990460;
        b1 = 0.96300 * b1 + w * 0.2965164;
        b2 = 0.57000 * b2 + w * 1.0526913;
        s = b0 + b1 + b2 + w * 0.1848;
        sum += s * s;
    }
    const double scale = rms / std::sqrt(sum / double(count));
    for (double& s : out)
        s *= scale;
    return out;
}

// How much of a 440 Hz tone the samples from..to hold: the amplitude of its Fourier component.
double toneAmplitude(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to)
{
    double re = 0, im = 0;
    for (std::size_t i = from; i < to; ++i) {
        const double phase = 2 * std::numbers::pi * 440.0 * double(i) / rate;
        re += samples[i] * std::cos(phase);
        im += samples[i] * std::sin(phase);
    }
    return 2 * std::hypot(re, im) / double(to - from);
}

double rms(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to)
{
    double sum = 0;
    for (std::size_t i = from; i < to; ++i)
        sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / double(to - from));
}

} // namespace

class tst_NoiseSuppressor : public QObject {
    Q_OBJECT
private slots:
    void takesOutSteadyNoiseAndKeepsTheVoice_data();
    void takesOutSteadyNoiseAndKeepsTheVoice();
    void leavesAQuietRoomAsItCame();
};

void tst_NoiseSuppressor::takesOutSteadyNoiseAndKeepsTheVoice_data()
{
    QTest::addColumn<int>("chunk");
    QTest::newRow("100 ms chunks, as the follower feeds it") << 1600;
    QTest::newRow("chunks that are not whole frames") << 1000;
    QTest::newRow("chunks smaller than a frame") << 77;
    QTest::newRow("one frame at a time") << int(NoiseSuppressor::frameSamples);
}

void tst_NoiseSuppressor::takesOutSteadyNoiseAndKeepsTheVoice()
{
    QFETCH(int, chunk);
    // Three seconds of noise alone, then a second of a tone standing 10 dB above it (the voice),
    // then noise alone again.
    const std::size_t toneFrom = 3 * rate, toneTo = 4 * rate, total = 5 * rate;
    const double noiseRms = 300, toneAmp = 300 * std::sqrt(2.0) * std::pow(10.0, 10 / 20.0);
    const std::vector<double> noise = pinkNoise(total, noiseRms);
    std::vector<std::int16_t> in(total);
    for (std::size_t i = 0; i < total; ++i) {
        double s = noise[i];
        if (i >= toneFrom && i < toneTo)
            s += toneAmp * std::sin(2 * std::numbers::pi * 440.0 * double(i) / rate);
        in[i] = std::int16_t(std::lround(s));
    }

    NoiseSuppressor suppressor;
    std::vector<std::int16_t> out;
    for (std::size_t at = 0; at < total; at += std::size_t(chunk)) {
        const std::size_t n = std::min(std::size_t(chunk), total - at);
        const std::vector<std::int16_t> part = suppressor.process(in.data() + at, n);
        // Never more than the start of one frame held back.
        QVERIFY(at + n - (out.size() + part.size()) < NoiseSuppressor::frameSamples);
        out.insert(out.end(), part.begin(), part.end());
    }
    QVERIFY2(suppressor.noisy(), qPrintable(QStringLiteral("voice over noise %1 dB").arg(suppressor.signalToNoise())));
    // Five seconds are whole frames: everything fed has come back.
    QCOMPARE(out.size(), in.size());

    // Once it has heard the noise for a second, the noise falls by at least 6 dB (to half its amplitude)...
    const double noiseIn = rms(in, 2 * rate, toneFrom), noiseOut = rms(out, 2 * rate, toneFrom);
    QVERIFY2(noiseOut < noiseIn / 2, qPrintable(QStringLiteral("noise rms %1 -> %2").arg(noiseIn).arg(noiseOut)));
    const double afterIn = rms(in, toneTo + rate / 2, total), afterOut = rms(out, toneTo + rate / 2, total);
    QVERIFY2(afterOut < afterIn / 2, qPrintable(QStringLiteral("noise after rms %1 -> %2").arg(afterIn).arg(afterOut)));
    // ...while the voice in it keeps most of its strength (past its first tenth of a second, while
    // the suppressor learns it is not the noise).
    const double toneIn = toneAmplitude(in, toneFrom + rate / 10, toneTo),
                 toneOut = toneAmplitude(out, toneFrom + rate / 10, toneTo);
    QVERIFY2(toneOut > 0.7 * toneIn, qPrintable(QStringLiteral("tone amplitude %1 -> %2").arg(toneIn).arg(toneOut)));
}

void tst_NoiseSuppressor::leavesAQuietRoomAsItCame()
{
    // Speech-like bursts (a tone, half a second on, half off) 37 dB over a faint hiss.
    const std::size_t total = 5 * rate;
    const std::vector<double> noise = pinkNoise(total, 40);
    std::vector<std::int16_t> in(total);
    for (std::size_t i = 0; i < total; ++i) {
        const bool voice = (i / (rate / 2)) % 2 == 1;
        in[i] =
            std::int16_t(std::lround(noise[i] + (voice ? 4000 * std::sin(2 * std::numbers::pi * 440.0 * double(i) / rate) : 0)));
    }
    NoiseSuppressor suppressor;
    std::vector<std::int16_t> out;
    for (std::size_t at = 0; at < total; at += 1600) {
        const std::vector<std::int16_t> part = suppressor.process(in.data() + at, 1600);
        out.insert(out.end(), part.begin(), part.end());
    }
    QVERIFY2(!suppressor.noisy(), qPrintable(QStringLiteral("voice over noise %1 dB").arg(suppressor.signalToNoise())));
    QVERIFY(suppressor.signalToNoise() > 30);
    QVERIFY(out == in);
}

QTEST_APPLESS_MAIN(tst_NoiseSuppressor)
#include "tst_noisesuppressor.moc"
