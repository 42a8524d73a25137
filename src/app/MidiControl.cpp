/*
 * Turns the messages of one MIDI device into prompt actions. The stored choice leads to open,
 * which connects the input's received signal to handle; handle announces a press or movement
 * through heard, looks it up in the bindings, and either invokes the bound action or passes the
 * value to pedal. Two maps keyed by controller number remember the last value and the last pedal
 * speed, and open clears both so that a newly opened device starts without history.
 */
#include "app/MidiControl.h"

#include "midi/MidiInput.h"
#include "midi/PedalSpeed.h"
#include "platform/Settings.h"
#include "prompt/Actions.h"
#include "prompt/Bindings.h"
#include "prompt/PromptSnapshot.h"
#include "prompt/PromptView.h"

namespace {

// These three strings locate the stored choice, so changing one leaves a device saved earlier
// unfound.
const QString application = QStringLiteral("Lecta2.0");
const QString section = QStringLiteral("MIDI");
const QString deviceKey = QStringLiteral("Device");

// A control change used as a button: on once it reaches the middle of its travel.
constexpr int buttonThreshold = 64;

void run(const prompt::BindingTarget& target)
{
    prompt::Actions::instance().invoke(target.action, prompt::ActionSource::Midi, target.parameters);
}

} // namespace

MidiControl& MidiControl::instance()
{
    static MidiControl* control = new MidiControl; // lives for the whole run
    return *control;
}

MidiControl::MidiControl() = default;
MidiControl::~MidiControl() = default;

void MidiControl::watch(prompt::PromptView& prompt) { m_prompt = &prompt; }

void MidiControl::startFromSettings()
{
    const QString device = platform::settings::read(application, section, deviceKey, QString());
    if (!device.isEmpty())
        open(device);
}

void MidiControl::setDevice(const QString& device)
{
    // Stored before opening, so a device that fails to open is still the one tried at the next
    // start.
    if (device.isEmpty())
        platform::settings::remove(application, section, deviceKey);
    else
        platform::settings::write(application, section, deviceKey, device);
    open(device);
}

QString MidiControl::device() const { return platform::settings::read(application, section, deviceKey, QString()); }
bool MidiControl::isOpen() const { return m_input && m_input->isOpen(); }

void MidiControl::open(const QString& device)
{
    // The old input is released before the new one is opened. If opening fails, m_input stays
    // empty and isOpen gives false.
    m_input.reset();
    m_problem.clear();
    m_lastControl.clear();
    m_lastPedalSpeed.clear();
    if (!device.isEmpty()) {
        auto input = std::make_unique<midi::MidiInput>();
        if (input->open(device, &m_problem)) {
            connect(input.get(), &midi::MidiInput::received, this, &MidiControl::handle);
            m_input = std::move(input);
        }
    }
    emit statusChanged();
}

void MidiControl::handle(const midi::MidiEvent& event)
{
    using Kind = midi::MidiEvent::Kind;
    if (event.kind == Kind::Note) {
        if (event.value == 0)
            return; // released
        const prompt::ControlInput input = prompt::ControlInput::note(event.number);
        emit heard(input);
        if (const auto target = prompt::Bindings::instance().forMidi(input))
            if (!target->pedal)
                run(*target);
        return;
    }
    const prompt::ControlInput input = prompt::ControlInput::control(event.number);
    const auto last = m_lastControl.find(event.number);
    // A controller not heard before counts as 0, so a first value of 100 is already a press. After
    // that 90 does nothing, while 30 followed by 64 presses again.
    const int before = last == m_lastControl.end() ? 0 : last->second;
    m_lastControl[event.number] = event.value;
    emit heard(input);
    const auto target = prompt::Bindings::instance().forMidi(input);
    if (!target)
        return;
    if (target->pedal)
        pedal(event.number, event.value);
    else if (before < buttonThreshold && event.value >= buttonThreshold)
        run(*target);
}

void MidiControl::pedal(int controller, int value)
{
    const int speed = midi::pedalSpeed(value);
    // A pedal sends a stream of values; only a change of speed is a command.
    const auto last = m_lastPedalSpeed.find(controller);
    // A controller's first value gets through even at speed 0, because it has no entry yet.
    if (last != m_lastPedalSpeed.end() && last->second == speed)
        return;
    m_lastPedalSpeed[controller] = speed;
    prompt::Actions& actions = prompt::Actions::instance();
    // Read before the speed action is invoked, so it tells how the pedal found the prompt; one
    // already scrolling gets the new speed without another scroll action.
    const bool running = prompt::promptScrolling(m_prompt);
    if (speed == 0) {
        actions.invoke(QStringLiteral("stop"), prompt::ActionSource::Midi);
        return;
    }
    actions.invoke(QStringLiteral("speed"), prompt::ActionSource::Midi, prompt::ActionParameters::speedValue(speed));
    if (!running)
        actions.invoke(QStringLiteral("scroll"), prompt::ActionSource::Midi);
}
