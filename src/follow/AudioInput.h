#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <vector>

class QAudioSource;
class QIODevice;

// Where the voice comes from: a microphone, or a WAV file played in real time as if it were one.
// Either hands on 16 kHz mono 16-bit samples about every 100 ms.
namespace follow {

class AudioInput : public QObject {
    Q_OBJECT
public:
    // How much sound each hand-over carries.
    static constexpr int chunkMilliseconds = 100;

    using QObject::QObject;
    // False with *error set to a sentence for the user when the input cannot start.
    virtual bool start(QString* error) = 0;
    virtual void stop() = 0;
    // Seconds since start() succeeded.
    double secondsSinceStart() const { return m_clock.isValid() ? double(m_clock.nsecsElapsed()) / 1e9 : 0.0; }

signals:
    void samplesReady(const QByteArray& samples); // native-endian int16, 16 kHz mono
    void ended();                                 // a file has played to its end

protected:
    QElapsedTimer m_clock;
};

struct Microphone {
    QByteArray id;
    QString description;
    bool isDefault = false;
};
// The audio inputs the system offers, the default first.
QList<Microphone> microphones();

class MicrophoneInput : public AudioInput {
    Q_OBJECT
public:
    // An empty or unknown id takes the system's default input.
    explicit MicrophoneInput(const QByteArray& deviceId, QObject* parent = nullptr);
    ~MicrophoneInput() override;
    bool start(QString* error) override;
    void stop() override;

private:
    void readAvailable();

    QByteArray m_deviceId;
    QAudioSource* m_source = nullptr;
    QIODevice* m_device = nullptr;
    QByteArray m_pending;
};

class WavFileInput : public AudioInput {
    Q_OBJECT
public:
    explicit WavFileInput(const QString& path, QObject* parent = nullptr);
    bool start(QString* error) override;
    void stop() override;

private:
    void tick();

    QString m_path;
    std::vector<std::int16_t> m_samples;
    std::size_t m_sent = 0;
    QTimer m_timer;
};

} // namespace follow
