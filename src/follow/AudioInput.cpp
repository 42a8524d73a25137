/*
 * Feeds the recogniser's kind of sound, 16-bit mono samples, out through samplesReady from either
 * of two sources. The microphone is driven by its device: bytes gather in a pending buffer and
 * leave it in full chunks. The WAV file is read whole at start() and driven by a timer, with the
 * clock deciding how much of it is due. Both start the shared clock only once nothing more can
 * fail, so secondsSinceStart() counts from a start that worked.
 */
#include "follow/AudioInput.h"

#include "follow/WavFile.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QFile>
#include <QMediaDevices>

namespace follow {

namespace {

// At 16 kHz this is 16 * 100 * 2 = 3200 bytes. The division comes first, so it is exact only for a
// rate that is a whole number of kHz.
constexpr int bytesPerChunk = sampleRate / 1000 * AudioInput::chunkMilliseconds * int(sizeof(std::int16_t));

QAudioFormat recognitionFormat()
{
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

} // namespace

QList<Microphone> microphones()
{
    QList<Microphone> list;
    const QAudioDevice preferred = QMediaDevices::defaultAudioInput();
    for (const QAudioDevice& device : QMediaDevices::audioInputs()) {
        Microphone m{device.id(), device.description(), device == preferred};
        if (m.isDefault)
            list.prepend(m);
        else
            list.append(m);
    }
    return list;
}

MicrophoneInput::MicrophoneInput(const QByteArray& deviceId, QObject* parent) : AudioInput(parent), m_deviceId(deviceId) {}

MicrophoneInput::~MicrophoneInput() { stop(); }

bool MicrophoneInput::start(QString* error)
{
    // A second start() must not leave the earlier source running, nor let its leftover bytes run
    // into the new sound.
    stop();
    QAudioDevice chosen = QMediaDevices::defaultAudioInput();
    for (const QAudioDevice& device : QMediaDevices::audioInputs())
        if (!m_deviceId.isEmpty() && device.id() == m_deviceId)
            chosen = device;
    if (chosen.isNull()) {
        *error = QStringLiteral("There is no microphone to listen with.");
        return false;
    }
    if (!chosen.isFormatSupported(recognitionFormat())) {
        *error = QStringLiteral("The microphone \"%1\" cannot record 16 kHz mono sound.").arg(chosen.description());
        return false;
    }
    m_source = new QAudioSource(chosen, recognitionFormat(), this);
    // Asks for room for four chunks, about 400 ms, so that a busy event loop can be late without
    // losing sound.
    m_source->setBufferSize(bytesPerChunk * 4);
    // The returned device belongs to the source and goes when stop() deletes it, so each start has
    // to connect readyRead anew.
    m_device = m_source->start();
    if (!m_device || m_source->error() != QAudio::NoError) {
        *error = QStringLiteral("The microphone \"%1\" could not be opened; check that the program may use it.")
                     .arg(chosen.description());
        stop();
        return false;
    }
    connect(m_device, &QIODevice::readyRead, this, &MicrophoneInput::readAvailable);
    m_clock.start();
    return true;
}

void MicrophoneInput::stop()
{
    if (m_source) {
        m_source->stop();
        delete m_source;
    }
    m_source = nullptr;
    m_device = nullptr;
    m_pending.clear();
}

void MicrophoneInput::readAvailable()
{
    if (!m_device)
        return;
    m_pending += m_device->readAll();
    // A read may bring any number of bytes: 5000 give one chunk of 3200, and 1800 wait for the
    // next read.
    while (m_pending.size() >= bytesPerChunk) {
        emit samplesReady(m_pending.left(bytesPerChunk));
        m_pending.remove(0, bytesPerChunk);
    }
}

WavFileInput::WavFileInput(const QString& path, QObject* parent) : AudioInput(parent), m_path(path)
{
    // The clock decides how much is due, so a late tick catches up instead of slowing the voice.
    m_timer.setInterval(chunkMilliseconds);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &WavFileInput::tick);
}

bool WavFileInput::start(QString* error)
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot open the recording %1: %2").arg(m_path, file.errorString());
        return false;
    }
    auto samples = readWav(file.readAll(), error);
    if (!samples) {
        *error = QStringLiteral("%1 (%2)").arg(*error, m_path);
        return false;
    }
    m_samples = std::move(*samples);
    m_sent = 0;
    m_clock.start();
    m_timer.start();
    return true;
}

void WavFileInput::stop() { m_timer.stop(); }

void WavFileInput::tick()
{
    const std::size_t chunk = bytesPerChunk / sizeof(std::int16_t);
    const std::size_t elapsed = std::size_t(secondsSinceStart() * sampleRate);
    // Only whole chunks fall due until the end: after 0.25 s, 4000 samples have elapsed and 3200
    // are due. Past the end everything is due, so a short last piece still goes out.
    const std::size_t due = elapsed >= m_samples.size() ? m_samples.size() : elapsed / chunk * chunk;
    while (m_sent < due) {
        const std::size_t n = std::min(chunk, due - m_sent);
        emit samplesReady(
            QByteArray(reinterpret_cast<const char*>(m_samples.data() + m_sent), qsizetype(n * sizeof(std::int16_t))));
        m_sent += n;
    }
    if (m_sent >= m_samples.size()) {
        // Stopped before the signal, so ended() comes once per start and a slot may start the
        // input again. An empty recording ends at the first tick.
        m_timer.stop();
        emit ended();
    }
}

} // namespace follow
