// MIDI into the program: a pedal and buttons bound in the table, first as messages handed in, then
// through a real virtual MIDI port on a JACK server (run_with_jack.sh starts one on the dummy
// driver).
#include "../prompt/ScriptFixture.h"
#include "app/MidiControl.h"
#include "app/frmControls.h"
#include "midi/MidiInput.h"
#include "midi/MidiMessage.h"
#include "midi/PedalSpeed.h"
#include "prompt/Bindings.h"

#include <RtMidi.h>

#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <functional>

using midi::MidiEvent;
using prompt::Bindings;
using prompt::ControlInput;
using testsupport::ProgramFixture;

namespace {

frmPrompt& thePrompt() { return frmPrompt::instance(); }
bool scrolling() { return thePrompt().Timer().Enabled(); }
int speed() { return thePrompt().Slider().value(); }

MidiEvent cc(int controller, int value) { return {MidiEvent::Kind::Control, 0, controller, value}; }
MidiEvent note(int number, int velocity) { return {MidiEvent::Kind::Note, 0, number, velocity}; }

void bindDefaults()
{
    Bindings& b = Bindings::instance();
    b.bind(ControlInput::control(7), *prompt::parseTargetText(QStringLiteral("speed pedal"), ControlInput::control(7)));
    b.bind(ControlInput::note(60), *prompt::parseTargetText(QStringLiteral("forward"), ControlInput::note(60)));
    b.bind(ControlInput::control(64), *prompt::parseTargetText(QStringLiteral("top"), ControlInput::control(64)));
}

// A pedal of the test's own: a virtual MIDI output port on the JACK server, or nothing when no
// JACK server runs here.
struct VirtualPedal {
    VirtualPedal()
    {
        try {
            out = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, "Lectavo test");
            out->openVirtualPort("pedal");
        } catch (const RtMidiError& e) {
            failure = QString::fromStdString(e.getMessage());
            out.reset();
        }
    }
    void send(std::vector<unsigned char> bytes) { out->sendMessage(&bytes); }
    // Sends the message again and again until `done`: a port just connected, or a JACK cycle
    // missed on a busy machine, may drop one. Only messages whose repetition changes nothing more
    // (a pedal's same position, a button bound to stop) are sent this way.
    bool sendUntil(const std::vector<unsigned char>& bytes, const std::function<bool()>& done)
    {
        for (int i = 0; i < 100; ++i) {
            send(bytes);
            if (QTest::qWaitFor(done, 50))
                return true;
        }
        return false;
    }
    QString device() const
    {
        for (const QString& d : midi::MidiInput::devices())
            if (d.contains(QLatin1String("Lectavo test")) && d.contains(QLatin1String("pedal")))
                return d;
        return {};
    }
    std::unique_ptr<RtMidiOut> out;
    QString failure;
};

} // namespace

class tst_MidiControl : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { MidiControl::instance().setDevice(QString()); }

    // The pedal through reverse, stop and forward; only changes of speed are commands.
    void pedalZones()
    {
        ProgramFixture fx;
        bindDefaults();
        showPromptWith(paragraphs(300));
        thePrompt().cmdEnd_Click(); // from the end, so that a reverse run has room
        MidiControl& midi = MidiControl::instance();
        midi.handle(cc(7, 64));
        QVERIFY(!scrolling());
        midi.handle(cc(7, 0));
        QVERIFY(scrolling());
        QCOMPARE(speed(), -53);
        midi.handle(cc(7, 40));
        QCOMPARE(speed(), -17);
        QVERIFY(scrolling());
        midi.handle(cc(7, 63));
        QVERIFY(!scrolling());
        midi.handle(cc(7, 100));
        QVERIFY(scrolling());
        QCOMPARE(speed(), 28);
        midi.handle(cc(7, 127));
        QCOMPARE(speed(), 53);
        // Stopped by hand with the pedal still down: the same position does not start it again.
        thePrompt().stopScrollDirectly();
        midi.handle(cc(7, 127));
        QVERIFY(!scrolling());
    }

    // A note bound acts when pressed, not when released; a control change bound as a button acts
    // once each time it rises through the middle; what is not bound does nothing.
    void buttons()
    {
        ProgramFixture fx;
        bindDefaults();
        showPromptWith(paragraphs(300));
        thePrompt().Slider().setValue(10);
        MidiControl& midi = MidiControl::instance();
        midi.handle(note(60, 90));
        QVERIFY(scrolling());
        midi.handle(note(60, 0));
        QVERIFY(scrolling());
        midi.handle(note(60, 90));
        QVERIFY(!scrolling());
        midi.handle(note(61, 90));
        QVERIFY(!scrolling());
        thePrompt().RichTextBox1().setScrollPos(QPoint(0, 500));
        midi.handle(cc(64, 127));
        QCOMPARE(thePrompt().RichTextBox1().scrollPos().y(), 0);
        thePrompt().RichTextBox1().setScrollPos(QPoint(0, 500));
        midi.handle(cc(64, 120));
        QCOMPARE(thePrompt().RichTextBox1().scrollPos().y(), 500);
        midi.handle(cc(64, 0));
        midi.handle(cc(64, 127));
        QCOMPARE(thePrompt().RichTextBox1().scrollPos().y(), 0);
    }

    // Off unless a device was chosen: nothing is opened at start-up with the defaults.
    void noDeviceByDefault()
    {
        ProgramFixture fx;
        MidiControl::instance().startFromSettings();
        QVERIFY(!MidiControl::instance().isOpen());
        MidiControl::instance().setDevice(QStringLiteral("JACK: nothing of that name"));
        QVERIFY(!MidiControl::instance().isOpen());
        QVERIFY(!MidiControl::instance().problem().isEmpty());
    }

    // Through a real virtual port: the device chosen in the Controls dialog, a note bound by
    // pressing it while the dialog waits, and the pedal moving the speed.
    void throughAVirtualPort()
    {
        ProgramFixture fx;
        VirtualPedal pedal;
        if (!pedal.out)
            QSKIP(qPrintable(QStringLiteral("no JACK server for a virtual MIDI port: ") + pedal.failure));
        QString device;
        QTRY_VERIFY((device = pedal.device()).size() > 0);

        frmControls dialog;
        dialog.show();
        QComboBox& devices = dialog.cboMidiDevice();
        const int index = devices.findText(device);
        QVERIFY2(index > 0, qPrintable(device));
        devices.setCurrentIndex(index);
        emit devices.activated(index);
        QVERIFY2(MidiControl::instance().isOpen(), qPrintable(MidiControl::instance().problem()));
        QCOMPARE(MidiControl::instance().device(), device);

        // The pedal's button pressed while the capture waits (again until it is taken).
        dialog.cboAction().setCurrentText(QStringLiteral("stop"));
        auto* poll = new QTimer(&dialog);
        QObject::connect(poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal->objectName() == QLatin1String("frmInputCapture"))
                pedal.send({0x90, 62, 100});
        });
        poll->start(20);
        dialog.cmdAdd_Click();
        poll->stop();
        QCOMPARE(Bindings::instance().forMidi(ControlInput::note(62))->action, QStringLiteral("stop"));
        dialog.close();
        Bindings::instance().bind(ControlInput::control(7),
                                  *prompt::parseTargetText(QStringLiteral("speed pedal"), ControlInput::control(7)));

        showPromptWith(paragraphs(300));
        thePrompt().cmdEnd_Click();
        QVERIFY(pedal.sendUntil({0xB0, 7, 10}, [] { return scrolling() && speed() == midi::pedalSpeed(10); }));
        QVERIFY(speed() < 0);
        QVERIFY(pedal.sendUntil({0xB0, 7, 64}, [] { return !scrolling(); }));
        QVERIFY(pedal.sendUntil({0xB0, 7, 120}, [] { return scrolling() && speed() == midi::pedalSpeed(120); }));
        QVERIFY(pedal.sendUntil({0x90, 62, 100}, [] { return !scrolling(); }));
    }
};

QTEST_MAIN(tst_MidiControl)
#include "tst_midicontrol.moc"
