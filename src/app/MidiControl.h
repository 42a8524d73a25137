#pragma once

#include "prompt/ControlInput.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <map>
#include <memory>

namespace midi {
class MidiInput;
struct MidiEvent;
} // namespace midi
namespace prompt {
class PromptView;
} // namespace prompt

// MIDI as the program runs it: the device the operator chose in the Controls dialog (section
// "MIDI", key "Device"; none chosen, none opened), its notes and control changes run through the
// bindings table. A control change bound as "speed pedal" is an expression pedal: its travel is the
// speed, with reverse, a neutral stop and forward; any other control change acts as a button,
// once each time it rises through the middle.
class MidiControl : public QObject {
    Q_OBJECT
public:
    static MidiControl& instance();

    // The prompt a pedal steers (whether it scrolls decides a start), handed at start-up.
    void watch(prompt::PromptView& prompt);

    // Opens the stored device, if one was chosen. Called at start-up.
    void startFromSettings();
    // Opens this device (empty: none) and stores the choice.
    void setDevice(const QString& device);
    QString device() const;
    bool isOpen() const;
    QString problem() const { return m_problem; }

    // What a message does; public for the messages a test hands in.
    void handle(const midi::MidiEvent& event);

signals:
    // A note pressed or a control moved, bound or not: the Controls dialog binds it.
    void heard(const prompt::ControlInput& input);
    void statusChanged();

private:
    MidiControl();
    ~MidiControl() override;
    void open(const QString& device);
    void pedal(int controller, int value);

    QPointer<prompt::PromptView> m_prompt;
    std::unique_ptr<midi::MidiInput> m_input;
    QString m_problem;
    std::map<int, int> m_lastControl;    // controller -> last value, for the rising edge
    std::map<int, int> m_lastPedalSpeed; // controller -> the speed its travel last gave
};
