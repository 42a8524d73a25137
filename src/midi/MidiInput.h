#pragma once

#include "midi/MidiMessage.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class RtMidiIn;

namespace midi {

// One MIDI input device, through RtMidi on whichever of the system's MIDI services is running
// (ALSA's sequencer, JACK). A device is named "<service>: <port>", as the Controls dialog lists it.
// Messages come on RtMidi's own thread and are handed to the user-interface thread in order.
class MidiInput : public QObject {
    Q_OBJECT
public:
    MidiInput();
    ~MidiInput() override;

    // The devices there are now; an unavailable service just lists none.
    static QStringList devices();

    // Opens the device by its name; false with the reason when it is not there.
    bool open(const QString& device, QString* problem);
    void close();
    bool isOpen() const { return m_in != nullptr; }
    QString device() const { return m_device; }

signals:
    void received(const midi::MidiEvent& event);

private:
    static void onMessage(double, std::vector<unsigned char>* message, void* self);
    std::unique_ptr<RtMidiIn> m_in;
    QString m_device;
};

} // namespace midi

Q_DECLARE_METATYPE(midi::MidiEvent)
