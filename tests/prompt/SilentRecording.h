#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

// A minute of silence in a 16 kHz mono WAV file: the prompt listens to it in place of a microphone.
inline QString silentRecording(const QString& folder)
{
    const QByteArray samples(16000 * 2 * 60, '\0');
    auto le32 = [](quint32 v) {
        QByteArray b(4, 0);
        qToLittleEndian(v, b.data());
        return b;
    };
    auto le16 = [](quint16 v) {
        QByteArray b(2, 0);
        qToLittleEndian(v, b.data());
        return b;
    };
    const QByteArray fmt = le16(1) + le16(1) + le32(16000) + le32(32000) + le16(2) + le16(16);
    const QByteArray body = "WAVEfmt " + le32(16) + fmt + "data" + le32(quint32(samples.size())) + samples;
    const QString path = folder + QStringLiteral("/silence.wav");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("RIFF" + le32(quint32(body.size())) + body);
    return path;
}
