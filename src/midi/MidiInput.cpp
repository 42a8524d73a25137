/*
 * Finds MIDI input ports across the services RtMidi was built with and turns their messages into
 * received() signals. devices() and open() build the same "<service>: <port>" text, so a listed
 * name can be opened again by comparing strings. An opened port lives in m_in until close(). Its
 * messages reach onMessage() on RtMidi's thread, are parsed there, and are emitted later from the
 * object's own thread.
 */
#include "midi/MidiInput.h"

#include <RtMidi.h>

#include <QMetaObject>

namespace midi {

namespace {

const char* clientName = "Lectavo";

// Errors of a service that is not running are reported to us, not printed or thrown.
void quietErrors(RtMidiError::Type, const std::string&, void*) {}

std::vector<RtMidi::Api> services()
{
    std::vector<RtMidi::Api> apis;
    // These services are compiled in, not necessarily running: inputOf() finds out which of them
    // answer.
    RtMidi::getCompiledApi(apis);
    return apis;
}

QString serviceName(RtMidi::Api api) { return QString::fromStdString(RtMidi::getApiDisplayName(api)); }

std::unique_ptr<RtMidiIn> inputOf(RtMidi::Api api)
{
    try {
        auto in = std::make_unique<RtMidiIn>(api, clientName);
        // The callback needs a finished object, so a failure in the constructor still throws and
        // is caught below.
        in->setErrorCallback(quietErrors, nullptr);
        return in;
    } catch (const RtMidiError&) {
        return nullptr; // the service is not there (no sequencer device, no JACK server)
    }
}

} // namespace

MidiInput::MidiInput() { qRegisterMetaType<midi::MidiEvent>(); }

MidiInput::~MidiInput() { close(); }

QStringList MidiInput::devices()
{
    QStringList names;
    for (const RtMidi::Api api : services()) {
        const std::unique_ptr<RtMidiIn> in = inputOf(api);
        if (!in)
            continue;
        try {
            const unsigned count = in->getPortCount();
            for (unsigned i = 0; i < count; ++i)
                names << serviceName(api) + QStringLiteral(": ") + QString::fromStdString(in->getPortName(i));
        } catch (const RtMidiError&) {
        }
    }
    return names;
}

bool MidiInput::open(const QString& device, QString* problem)
{
    // The old device goes first, so a failed open() leaves none open.
    close();
    for (const RtMidi::Api api : services()) {
        const QString prefix = serviceName(api) + QStringLiteral(": ");
        if (!device.startsWith(prefix))
            continue;
        // With a service named ALSA, "ALSA: Keys 1" loses the six characters of "ALSA: " and
        // leaves the port "Keys 1". Of two ports with the same name, the first is taken.
        const std::string port = device.mid(prefix.size()).toStdString();
        std::unique_ptr<RtMidiIn> in = inputOf(api);
        if (!in)
            break;
        try {
            const unsigned count = in->getPortCount();
            for (unsigned i = 0; i < count; ++i) {
                if (in->getPortName(i) != port)
                    continue;
                // Notes and control changes only: clock, active sensing and system exclusive are
                // left out by the service already.
                in->ignoreTypes(true, true, true);
                // Set before the port opens, so that no message lands in RtMidi's own queue, which
                // nothing here reads.
                in->setCallback(&MidiInput::onMessage, this);
                in->openPort(i, clientName);
                m_in = std::move(in);
                m_device = device;
                return true;
            }
        } catch (const RtMidiError& e) {
            if (problem)
                *problem = QStringLiteral("MIDI device %1: %2").arg(device, QString::fromStdString(e.getMessage()));
            return false;
        }
        break;
    }
    if (problem)
        *problem = QStringLiteral("MIDI device %1 is not there").arg(device);
    return false;
}

void MidiInput::close()
{
    if (!m_in)
        return;
    try {
        m_in->cancelCallback();
        m_in->closePort();
    } catch (const RtMidiError&) {
    }
    // Reached after an error too, so isOpen() is false whatever the service answered.
    m_in.reset();
    m_device.clear();
}

void MidiInput::onMessage(double, std::vector<unsigned char>* message, void* self)
{
    if (!message)
        return;
    const std::optional<MidiEvent> event = parseMidiMessage(message->data(), message->size());
    if (!event)
        return;
    // The object is also the context of the queued call: Qt drops calls still waiting when it is
    // destroyed, but those queued before a close() are still emitted.
    auto* input = static_cast<MidiInput*>(self);
    // Queued calls into one thread run in the order they were queued.
    QMetaObject::invokeMethod(
        input, [input, e = *event] { emit input->received(e); }, Qt::QueuedConnection);
}

} // namespace midi
