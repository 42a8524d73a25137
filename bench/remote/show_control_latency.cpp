// A lighting desk over OSC and a MIDI pedal steer the real prompt window, fifty commands a second
// each, while it scrolls: how long from a command sent to the action having run on the prompt, are
// commands lost, and does the scroll keep its rate meanwhile. The MIDI part needs a JACK server
// (tests/midi/run_with_jack.sh starts one on the dummy driver); without one it is left out.
// Run it on a real display (Xvfb will do):
//   xvfb-run -a -s "-screen 0 1280x800x24" tests/midi/run_with_jack.sh build/bench/remote/bench_show_control [seconds]
#include "PromptBench.h"
#include "app/Application.h"
#include "app/MidiControl.h"
#include "app/OscControl.h"
#include "app/frmMain.h"
#include "midi/MidiInput.h"
#include "osc/OscPacket.h"
#include "platform/Settings.h"
#include "prompt/Actions.h"
#include "prompt/Bindings.h"
#include "prompt/SpeedMapping.h"
#include "prompt/frmPrompt.h"

#include <RtMidi.h>

#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <QUdpSocket>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

namespace {

using bench::runEventLoopFor;
using Clock = std::chrono::steady_clock;

constexpr int speed = 10;
constexpr int commandsPerSecond = 50;

// When each command left the desk or the pedal, in order; matched with the actions in the order
// they ran, since both OSC and MIDI keep their order on this computer.
struct Sent {
    std::mutex lock;
    std::vector<Clock::time_point> osc;
    std::vector<std::pair<Clock::time_point, int>> midi; // and the note pressed
};

// The pedal's buttons: notes in turn, so that a message lost on the way shows as one.
constexpr int firstNote = 20;
constexpr int notes = 64;

// The desk and the pedal live on a thread of their own, as they live in devices of their own.
class Senders : public QThread {
public:
    Senders(quint16 oscPort, bool withMidi, int seconds, Sent& sent)
        : m_oscPort(oscPort), m_withMidi(withMidi), m_seconds(seconds), m_sent(sent)
    {}
    // The pedal's virtual port is open: the program may choose it.
    std::atomic<bool> pedalReady{false};
    std::atomic<bool> go{false};
    // Until the program has heard the pedal, it presses the button now and then: a port just
    // connected may miss the first messages, and those must not count as lost.
    std::atomic<bool> warmingUp{true};

protected:
    void run() override
    {
        QUdpSocket desk;
        desk.bind(QHostAddress::LocalHost, 0);
        const QByteArray command = osc::encodeMessage({QStringLiteral("/lectavo/speed"), {std::int32_t(speed)}});
        std::unique_ptr<RtMidiOut> pedal;
        if (m_withMidi) {
            pedal = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, "Lectavo bench");
            pedal->openVirtualPort("pedal");
        }
        pedalReady = true;
        std::vector<unsigned char> noteOn = {0x90, firstNote, 100};
        while (!go) {
            if (pedal && warmingUp)
                pedal->sendMessage(&noteOn);
            QThread::msleep(50);
        }
        int sequence = 0;
        const auto period = std::chrono::microseconds(1'000'000 / commandsPerSecond);
        const auto end = Clock::now() + std::chrono::seconds(m_seconds);
        for (auto next = Clock::now(); next < end; next += period) {
            std::this_thread::sleep_until(next);
            {
                std::lock_guard guard(m_sent.lock);
                m_sent.osc.push_back(Clock::now());
            }
            desk.writeDatagram(command, QHostAddress::LocalHost, m_oscPort);
            if (pedal) {
                // Half a period later, so that the two do not arrive together.
                std::this_thread::sleep_until(next + period / 2);
                const int note = firstNote + sequence++ % notes;
                noteOn[1] = static_cast<unsigned char>(note);
                {
                    std::lock_guard guard(m_sent.lock);
                    m_sent.midi.emplace_back(Clock::now(), note);
                }
                pedal->sendMessage(&noteOn);
            }
        }
        QThread::msleep(500); // the last ones arrive
    }

private:
    quint16 m_oscPort;
    bool m_withMidi;
    int m_seconds;
    Sent& m_sent;
};

std::vector<double> latencies(const std::vector<Clock::time_point>& sent, const std::vector<Clock::time_point>& ran)
{
    std::vector<double> ms;
    for (std::size_t i = 0; i < std::min(sent.size(), ran.size()); ++i)
        ms.push_back(std::chrono::duration<double, std::milli>(ran[i] - sent[i]).count());
    std::sort(ms.begin(), ms.end());
    return ms;
}

// Each note heard matched with the first one of that number sent after the last match: the notes
// skipped on the way were lost.
std::vector<double> latencies(const std::vector<std::pair<Clock::time_point, int>>& sent,
                              const std::vector<std::pair<Clock::time_point, int>>& heard)
{
    std::vector<double> ms;
    std::size_t next = 0;
    for (const auto& [time, note] : heard) {
        while (next < sent.size() && sent[next].second != note)
            ++next;
        if (next == sent.size())
            break;
        ms.push_back(std::chrono::duration<double, std::milli>(time - sent[next].first).count());
        ++next;
    }
    std::sort(ms.begin(), ms.end());
    return ms;
}

double at(const std::vector<double>& sorted, double p)
{
    if (sorted.empty())
        return 0;
    return sorted[std::min(sorted.size() - 1, std::size_t(p * double(sorted.size() - 1) + 0.5))];
}

} // namespace

int main(int argc, char* argv[])
{
    Application app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 30;
    const bench::PromptOverLongScript shown;
    frmPrompt& prompt = shown.prompt();

    const QString application = QStringLiteral("Lecta2.0");
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    const quint16 oscPort = probe.localPort();
    probe.close();
    platform::settings::write(application, QStringLiteral("OSC"), QStringLiteral("Port"), QString::number(oscPort));
    OscControl::instance().setEnabled(true);
    if (!OscControl::instance().listening()) {
        std::printf("OSC did not start: %s\n", qPrintable(OscControl::instance().problem()));
        return 1;
    }
    // The pedal's button sets the speed it already has: an action that runs each time and leaves
    // the scroll as it is.
    for (int note = firstNote; note < firstNote + notes; ++note) {
        const prompt::ControlInput button = prompt::ControlInput::note(note);
        prompt::Bindings::instance().bind(button, *prompt::parseTargetText(QStringLiteral("speed value=10"), button));
    }

    bool withMidi = true;
    try {
        RtMidiOut probeMidi(RtMidi::UNIX_JACK, "Lectavo bench probe");
        probeMidi.openVirtualPort("probe");
    } catch (const RtMidiError&) {
        withMidi = false;
    }

    Sent sent;
    std::vector<Clock::time_point> oscRan;
    std::vector<std::pair<Clock::time_point, int>> midiRan;
    // The note heard is the one whose action runs next, in the same call.
    int lastNote = -1;
    QObject::connect(&MidiControl::instance(), &MidiControl::heard,
                     [&](const prompt::ControlInput& input) { lastNote = input.code; });
    QObject::connect(&prompt::Actions::instance(), &prompt::Actions::Invoked, [&](const QString&, prompt::ActionSource source) {
        if (source == prompt::ActionSource::Osc)
            oscRan.push_back(Clock::now());
        else if (source == prompt::ActionSource::Midi)
            midiRan.emplace_back(Clock::now(), lastNote);
    });

    std::printf("OSC %s at %d commands/s for %d s on 127.0.0.1:%u, prompt scrolling at v = %d\n\n",
                withMidi ? "and MIDI (JACK virtual port)" : "alone (no JACK server for MIDI)", commandsPerSecond, seconds,
                oscPort, speed);
    const double quietRatio = bench::scrollRatio(prompt, speed, std::min(seconds, 10));
    Senders senders(oscPort, withMidi, seconds, sent);
    senders.start();
    while (!senders.pedalReady)
        runEventLoopFor(10);
    if (withMidi) {
        QString device;
        for (int i = 0; i < 100 && device.isEmpty(); ++i) {
            for (const QString& d : midi::MidiInput::devices())
                if (d.contains(QLatin1String("Lectavo bench")) && d.contains(QLatin1String("pedal")))
                    device = d;
            if (device.isEmpty())
                runEventLoopFor(20);
        }
        MidiControl::instance().setDevice(device);
        if (!MidiControl::instance().isOpen()) {
            std::printf("the pedal's port did not open: %s\n", qPrintable(MidiControl::instance().problem()));
            return 1;
        }
    }
    if (withMidi) {
        for (int i = 0; i < 200 && midiRan.empty(); ++i)
            runEventLoopFor(10);
        senders.warmingUp = false;
        runEventLoopFor(200);
        if (midiRan.empty()) {
            std::printf("the program never heard the pedal\n");
            return 1;
        }
        midiRan.clear();
    }
    const double loadedRatio = bench::scrollRatio(prompt, speed, seconds, [&] { senders.go = true; });
    // The last commands still arrive: the program keeps running meanwhile.
    while (!senders.isFinished())
        runEventLoopFor(10);
    runEventLoopFor(300);

    const std::vector<double> oscMs = latencies(sent.osc, oscRan);
    const std::vector<double> midiMs = latencies(sent.midi, midiRan);
    std::printf("OSC   sent %zu, ran %zu   command -> action ran ms: median %.2f  p99 %.2f  max %.2f\n", sent.osc.size(),
                oscRan.size(), at(oscMs, 0.5), at(oscMs, 0.99), at(oscMs, 1.0));
    const std::size_t midiLost = sent.midi.size() - midiMs.size();
    if (withMidi)
        std::printf("MIDI  sent %zu, ran %zu, lost %zu   command -> action ran ms: median %.2f  p99 %.2f  max %.2f\n",
                    sent.midi.size(), midiRan.size(), midiLost, at(midiMs, 0.5), at(midiMs, 0.99), at(midiMs, 1.0));
    std::printf("scroll achieved/nominal: %.3f under OSC%s, %.3f quiet (peer run before)\n", loadedRatio,
                withMidi ? " and MIDI" : "", quietRatio);
    const bool met = sent.osc.size() == oscRan.size() && at(oscMs, 0.5) < 5 &&
                     (!withMidi || (midiLost == 0 && at(midiMs, 0.5) < 5)) && loadedRatio >= 0.98;
    std::printf("\n%s\n", met ? "every goal met" : "some goals missed");
    MidiControl::instance().setDevice(QString());
    frmMain::instance().Exit();
    return 0;
}
