#pragma once

// Speech made by espeak-ng for the follower's tests: a voice that says exactly the words given.
#include "follow/WavFile.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdint>
#include <optional>
#include <vector>

namespace follow {

// True when espeak-ng can be run.
inline bool canSynthesise() { return !QStandardPaths::findExecutable(QStringLiteral("espeak-ng")).isEmpty(); }

// The text said at 150 words a minute as 16 kHz samples; nothing with *error set when it cannot.
inline std::optional<std::vector<std::int16_t>> synthesisedSpeech(const QString& text, QString* error)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("reading.wav"));
    QProcess speak;
    speak.start(QStringLiteral("espeak-ng"), {QStringLiteral("-v"), QStringLiteral("en-us"), QStringLiteral("-s"),
                                              QStringLiteral("150"), QStringLiteral("-w"), path, text});
    QFile file(path);
    if (!speak.waitForFinished(60000) || speak.exitCode() != 0 || !file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("espeak-ng made no speech");
        return std::nullopt;
    }
    return readWav(file.readAll(), error);
}

} // namespace follow
