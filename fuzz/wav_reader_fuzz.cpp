// Feeds arbitrary bytes to the WAV reader the voice follower's recordings go through: it must
// survive anything, and what it accepts must be whole 16 kHz samples in proportion to its input.
#include "follow/WavFile.h"

#include <QByteArray>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString error;
    const auto samples = follow::readWav(bytes, &error);
    if (!samples && error.isEmpty()) {
        std::fprintf(stderr, "refused without a reason\n");
        std::abort();
    }
    // The slowest accepted rate (4 kHz, one 8-bit channel) gives four output samples per input byte.
    if (samples && samples->size() > size * 4 + 4) {
        std::fprintf(stderr, "%zu samples from %zu bytes\n", samples->size(), size);
        std::abort();
    }
    return 0;
}
