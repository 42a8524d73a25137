#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// WAV files read as the recogniser hears: 16 kHz mono 16-bit samples.
namespace follow {

constexpr int sampleRate = 16000;

// Reads a RIFF WAV file's bytes: 8-, 16-, 24- or 32-bit integer PCM or 32-bit float, any rate, any
// number of channels, mixed to mono and resampled to 16 kHz. Nothing, with *error set to a
// sentence, when the bytes are no such file.
std::optional<std::vector<std::int16_t>> readWav(const QByteArray& bytes, QString* error);

} // namespace follow
