/*
 * Turns the bytes of a WAV file into 16 kHz mono samples in memory. The chunks are walked until
 * the sound data is found, the format is checked, and then each frame is averaged to one value
 * between -1 and 1 before the rate is converted. The checks come before the arithmetic that relies
 * on them: they keep the divisors above zero and bound the size of the buffers.
 */
#include "follow/WavFile.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace follow {

namespace {

// A longer recording is no rehearsal: refusing it bounds the memory a file can take.
constexpr std::uint64_t longestSeconds = 4 * 3600;

std::uint32_t u32(const char* p) { return qFromLittleEndian<std::uint32_t>(p); }
std::uint16_t u16(const char* p) { return qFromLittleEndian<std::uint16_t>(p); }

double sampleAt(const char* p, int bits, bool isFloat)
{
    if (isFloat) {
        float f;
        std::uint32_t raw = u32(p);
        std::memcpy(&f, &raw, sizeof f);
        // A NaN or infinity becomes silence, since it would otherwise spread through the mix and
        // the interpolation.
        return std::isfinite(f) ? std::clamp(double(f), -1.0, 1.0) : 0.0;
    }
    switch (bits) {
    case 8:
        // 8-bit WAV samples are unsigned with silence at 128: 0 gives -1.0 and 255 gives about
        // 0.992.
        return (double(static_cast<unsigned char>(*p)) - 128.0) / 128.0;
    case 16:
        return double(static_cast<std::int16_t>(u16(p))) / 32768.0;
    case 24: {
        // Only the top byte is signed and carries the sign; multiplying avoids shifting a negative
        // value. Bytes FF FF FF give 65535 | -65536 = -1.
        std::int32_t v = std::int32_t(static_cast<unsigned char>(p[0])) | (std::int32_t(static_cast<unsigned char>(p[1])) << 8) |
                         (std::int32_t(static_cast<signed char>(p[2])) * 65536);
        return double(v) / 8388608.0;
    }
    default:
        return double(static_cast<std::int32_t>(u32(p))) / 2147483648.0;
    }
}

} // namespace

std::optional<std::vector<std::int16_t>> readWav(const QByteArray& bytes, QString* error)
{
    const char* data = bytes.constData();
    const std::uint64_t size = std::uint64_t(bytes.size());
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        *error = QStringLiteral("The file is not a WAV recording.");
        return std::nullopt;
    }
    int format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    const char* samples = nullptr;
    std::uint64_t sampleBytes = 0;
    std::uint64_t at = 12;
    // Eight bytes must remain for the chunk's name and size, which also keeps size - body from
    // going below zero.
    while (at + 8 <= size) {
        const std::uint64_t chunkSize = u32(data + at + 4);
        const std::uint64_t body = at + 8;
        const std::uint64_t available = std::min(chunkSize, size - body);
        if (std::memcmp(data + at, "fmt ", 4) == 0 && available >= 16) {
            format = u16(data + body);
            channels = u16(data + body + 2);
            rate = u32(data + body + 4);
            bits = u16(data + body + 14);
            // WAVE_FORMAT_EXTENSIBLE names the real format in its sub-format's first two bytes.
            if (format == 0xFFFE && available >= 26)
                format = u16(data + body + 24);
        } else if (std::memcmp(data + at, "data", 4) == 0) {
            samples = data + body;
            sampleBytes = available; // a recording cut short keeps what it has
            // The walk ends here, so a format chunk placed after the data is not seen and the file
            // is refused below.
            break;
        }
        // Chunks are padded to an even length: one of 5 bytes takes up 6. In 64 bits the sum
        // cannot wrap, so an oversized chunk just ends the loop.
        at = body + chunkSize + (chunkSize & 1);
    }
    const bool isFloat = format == 3 && bits == 32;
    const bool isInteger = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    if (!isFloat && !isInteger) {
        *error = QStringLiteral("The WAV recording is not plain PCM sound.");
        return std::nullopt;
    }
    if (channels < 1 || channels > 32 || rate < 4000 || rate > 384000) {
        *error = QStringLiteral("The WAV recording has an unusual channel count or sample rate.");
        return std::nullopt;
    }
    if (!samples) {
        *error = QStringLiteral("The WAV recording holds no sound.");
        return std::nullopt;
    }
    const std::uint64_t frameBytes = std::uint64_t(channels) * std::uint64_t(bits / 8);
    // An incomplete last frame is dropped.
    const std::uint64_t frames = sampleBytes / frameBytes;
    // Tested before the buffers are allocated. The division drops part seconds.
    if (frames / rate > longestSeconds) {
        *error = QStringLiteral("The WAV recording is longer than four hours.");
        return std::nullopt;
    }
    // Mix to mono, then resample by linear interpolation: speech recognition needs nothing finer.
    std::vector<double> mono(frames);
    for (std::uint64_t f = 0; f < frames; ++f) {
        double sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += sampleAt(samples + f * frameBytes + std::uint64_t(c) * std::uint64_t(bits / 8), bits, isFloat);
        mono[f] = sum / channels;
    }
    // 44100 frames at 44100 Hz become 16000. An empty data chunk gives an empty result, not an
    // error.
    const std::uint64_t outFrames = frames * std::uint64_t(sampleRate) / rate;
    std::vector<std::int16_t> out(outFrames);
    for (std::uint64_t i = 0; i < outFrames; ++i) {
        // From 44100 Hz, output 1 falls at 2.75625: 24.375% of frame 2 plus 75.625% of frame 3.
        const double source = double(i) * double(rate) / double(sampleRate);
        const std::uint64_t s = std::uint64_t(source);
        const double fraction = source - double(s);
        // Past the last frame its value is held. With no frames the loop never runs, so frames - 1
        // cannot wrap.
        const double a = mono[std::min(s, frames - 1)];
        const double b = mono[std::min(s + 1, frames - 1)];
        out[i] = static_cast<std::int16_t>(std::clamp(std::lround((a + (b - a) * fraction) * 32767.0), -32768L, 32767L));
    }
    return out;
}

} // namespace follow
