// OSC into the program: real datagrams on the loopback range to the program's own server, run as
// the prompt's actions, and the state sent back to a subscriber.
#include "../osc/OscTestPackets.h"
#include "../prompt/ScriptFixture.h"
#include "app/OscCommands.h"
#include "app/OscControl.h"
#include "osc/OscPacket.h"

#include <QNetworkDatagram>
#include <QUdpSocket>
#include <map>

using namespace osctest;
using testsupport::ProgramFixture;

namespace {

frmPrompt& thePrompt() { return frmPrompt::instance(); }
// Read from the prompt's own timer, so a test that checks this sees what the program does and not
// what the server reports about it.
bool scrolling() { return thePrompt().Timer().Enabled(); }

// Binding to port 0 lets the system pick an unused port, which localPort() then gives back. The
// probe closes when it goes out of scope, and that releases the port for the server to bind.
quint16 freePort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    return probe.localPort();
}

// An OSC message is the padded address, the padded type tags and then the argument data. A caller
// with arguments joins tags and data itself, as in padded(",i") + int32(20); the default "," is
// the tag string of a message that has none.
QByteArray message(const char* address, const QByteArray& tagsAndArgs = padded(",")) { return padded(address) + tagsAndArgs; }

// A lighting desk: sends from its own loopback address and keeps the last value of every state
// address it has been sent.
struct Desk {
    // The address is what tells two desks apart, since the port is left to the system. The handler
    // captures this, so a Desk has to stay where it was built; its socket member already rules out
    // copying.
    explicit Desk(const char* address = "127.0.0.1")
    {
        socket.bind(QHostAddress(QString::fromLatin1(address)), 0);
        QObject::connect(&socket, &QUdpSocket::readyRead, [this] {
            // One readyRead can stand for several datagrams, and Qt may not signal again while
            // some are left unread, so the queue is emptied on each call.
            while (socket.hasPendingDatagrams())
                if (const auto messages = osc::parsePacket(socket.receiveDatagram().data()))
                    for (const osc::Message& m : *messages) {
                        // Counted before the look at the arguments, so a message that leaves the
                        // state map alone still counts. senderNotAllowed() needs this: 0 there
                        // means that no readable message came at all.
                        ++received;
                        if (m.arguments.size() == 1)
                            state[m.address] = m.arguments.front();
                    }
        });
    }
    void send(const QByteArray& packet) { socket.writeDatagram(packet, QHostAddress::LocalHost, OscControl::instance().port()); }
    // The field is the last part of the address: "speed" looks up /lectavo/state/speed. Nothing
    // comes back both when the field never arrived and when its last value was no 32-bit integer,
    // so a test can wait on has_value().
    std::optional<std::int32_t> integer(const char* field) const
    {
        const auto it = state.find(QStringLiteral("/lectavo/state/") + QLatin1String(field));
        if (it == state.end() || !std::holds_alternative<std::int32_t>(it->second))
            return std::nullopt;
        return std::get<std::int32_t>(it->second);
    }
    QUdpSocket socket;
    std::map<QString, osc::Argument> state;
    int received = 0;
};

// Has to run after the fixture exists, because it writes to the fixture's settings file, and
// before startFromSettings(), which reads the settings. The QSettings object writes its changes
// out when it is destroyed, so they are on disk once this returns.
void configure(ProgramFixture& fx, bool network = false, const QString& allowed = {})
{
    QSettings file(fx.settingsPath, QSettings::IniFormat);
    file.setValue(QStringLiteral("OSC/Enabled"), QStringLiteral("True"));
    file.setValue(QStringLiteral("OSC/Port"), QString::number(freePort()));
    file.setValue(QStringLiteral("OSC/Network"), network ? QStringLiteral("True") : QStringLiteral("False"));
    file.setValue(QStringLiteral("OSC/Allowed"), allowed);
}

} // namespace

// requests() checks the step from message to action request with no socket involved; the later
// tests send datagrams to the running server. A desk's replies are handled in the event loop,
// which the QTRY_ macros keep turning, so its state moves on only during those waits.
class tst_OscControl : public QObject {
    Q_OBJECT
private slots:
    // Runs after each test, a failed one too. The server is one shared instance, so without this a
    // test would inherit a listening socket, and offByDefault() would depend on what ran before
    // it.
    void cleanup() { OscControl::instance().setEnabled(false); }

    // The last column has two special values: empty means a request without parameters, "-" means
    // no request. In the "-" rows the action is left empty, as requests() returns before it would
    // compare it.
    void requests_data()
    {
        QTest::addColumn<QByteArray>("packet");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("parameters"); // as a binding writes them; "-" for no request
        QTest::addRow("forward") << message("/lectavo/forward") << "forward"
                                 << "";
        QTest::addRow("speed 20") << message("/lectavo/speed", padded(",i") + int32(20)) << "speed"
                                  << "value=20";
        // A float counts as a number when it is whole: -7.0 gives value=-7, while 2.5 in a later
        // row gives no request.
        QTest::addRow("speed as a whole float") << message("/lectavo/speed", padded(",f") + float32(-7)) << "speed"
                                                << "value=-7";
        // The step from message to request does not check the range, so 99 passes through here.
        // badPacketsChangeNothing() sends 54 to the running program and finds the slider unmoved.
        QTest::addRow("speed out of range is the action's to refuse")
            << message("/lectavo/speed", padded(",i") + int32(99)) << "speed"
            << "value=99";
        // The /delta ending keeps the action speed but fills its delta parameter in place of
        // value.
        QTest::addRow("a step") << message("/lectavo/speed/delta", padded(",i") + int32(-5)) << "speed"
                                << "delta=-5";
        QTest::addRow("mirror on") << message("/lectavo/mirror", padded(",T")) << "mirror"
                                   << "on=true";
        // Numbers 0 and 1 stand for off and on, as an integer or as a float; the row "mirror 2"
        // shows that other numbers are not rounded to a switch.
        QTest::addRow("mirror off by number") << message("/lectavo/mirror", padded(",i") + int32(0)) << "mirror"
                                              << "on=false";
        QTest::addRow("toolbar switches") << message("/lectavo/toolbar") << "toolbar"
                                          << "";
        QTest::addRow("toolbar hidden by float") << message("/lectavo/toolbar", padded(",f") + float32(1)) << "toolbar"
                                                 << "hidden=true";
        // The argument's type picks the parameter: a string is a name, an integer an index. With
        // neither there is no request, unlike setMarker, which also works bare.
        QTest::addRow("marker by name") << message("/lectavo/marker", padded(",s") + padded("A12")) << "marker"
                                        << "name=A12";
        QTest::addRow("marker by index") << message("/lectavo/marker", padded(",i") + int32(2)) << "marker"
                                         << "index=2";
        QTest::addRow("set a marker") << message("/lectavo/setMarker") << "setMarker"
                                      << "";
        QTest::addRow("set a named marker") << message("/lectavo/setMarker", padded(",s") + padded("Weather")) << "setMarker"
                                            << "name=Weather";
        QTest::addRow("next marker") << message("/lectavo/nextMarker") << "nextMarker"
                                     << "";
        QTest::addRow("marker without either") << message("/lectavo/marker") << ""
                                               << "-";
        QTest::addRow("marker by a fraction") << message("/lectavo/marker", padded(",f") + float32(2.5f)) << ""
                                              << "-";
        QTest::addRow("set a marker by number") << message("/lectavo/setMarker", padded(",i") + int32(2)) << ""
                                                << "-";
        QTest::addRow("speed as a fraction") << message("/lectavo/speed", padded(",f") + float32(2.5f)) << ""
                                             << "-";
        // Text is not converted, even when it reads as a number.
        QTest::addRow("speed as a string") << message("/lectavo/speed", padded(",s") + padded("20")) << ""
                                           << "-";
        QTest::addRow("speed without value") << message("/lectavo/speed") << ""
                                             << "-";
        QTest::addRow("speed with two") << message("/lectavo/speed", padded(",ii") + int32(1) + int32(2)) << ""
                                        << "-";
        QTest::addRow("forward with an argument") << message("/lectavo/forward", padded(",i") + int32(1)) << ""
                                                  << "-";
        QTest::addRow("mirror 2") << message("/lectavo/mirror", padded(",i") + int32(2)) << ""
                                  << "-";
        QTest::addRow("delta of another action") << message("/lectavo/top/delta", padded(",i") + int32(1)) << ""
                                                 << "-";
        QTest::addRow("an action kept from the network") << message("/lectavo/save") << ""
                                                         << "-";
        QTest::addRow("unknown action") << message("/lectavo/explode") << ""
                                        << "-";
        QTest::addRow("another program's address") << message("/cue/go") << ""
                                                   << "-";
    }
    void requests()
    {
        QFETCH(QByteArray, packet);
        QFETCH(QString, action);
        QFETCH(QString, parameters);
        const auto messages = osc::parsePacket(packet);
        QVERIFY(messages && messages->size() == 1);
        const auto request = oscActionRequest(messages->front());
        // Compared before the early return, so a message that should be refused but is accepted
        // fails here, and so does the reverse.
        QCOMPARE(request.has_value(), parameters != QLatin1String("-"));
        if (!request)
            return;
        QCOMPARE(request->name, action);
        QCOMPARE(request->source, prompt::ActionSource::Osc);
        const QString written = prompt::targetText({request->name, request->parameters, false});
        // trimmed() drops the space left behind when there are no parameters: "forward" + " " + ""
        // has to equal "forward", while speed gives "speed value=20".
        QCOMPARE(written, (action + QLatin1Char(' ') + parameters).trimmed());
    }

    // Off unless switched on: with the defaults nothing listens.
    void offByDefault()
    {
        ProgramFixture fx;
        OscControl::instance().startFromSettings();
        QVERIFY(!OscControl::instance().listening());
    }

    // Packets act in the order sent; the subscriber gets the whole state at once, then each change.
    void actsInOrderAndStateComesBack()
    {
        ProgramFixture fx;
        configure(fx);
        showPromptWith(paragraphs(300));
        OscControl::instance().startFromSettings();
        QVERIFY2(OscControl::instance().listening(), qPrintable(OscControl::instance().problem()));
        Desk desk;
        desk.send(message("/lectavo/subscribe"));
        // Only speed is waited for. The fields after it are checked at once, which holds as long
        // as the first answer brings the whole state together.
        QTRY_VERIFY(desk.integer("speed").has_value());
        QCOMPARE(desk.integer("scrolling"), std::optional<std::int32_t>(0));
        QVERIFY(desk.state.count(QStringLiteral("/lectavo/state/left")));
        QVERIFY(desk.state.count(QStringLiteral("/lectavo/state/wpm")));

        // The result depends on the order: 20 and then -5 gives 15, whereas the step taken first
        // would leave 20.
        desk.send(message("/lectavo/speed", padded(",i") + int32(20)));
        desk.send(message("/lectavo/forward"));
        desk.send(message("/lectavo/speed/delta", padded(",i") + int32(-5)));
        QTRY_COMPARE(desk.integer("speed"), std::optional<std::int32_t>(15));
        QTRY_COMPARE(desk.integer("scrolling"), std::optional<std::int32_t>(1));
        // The prompt itself can be read without a retry here, because the desk has already been
        // told of both changes.
        QVERIFY(scrolling());
        QCOMPARE(thePrompt().Slider().value(), 15);
        // While scrolling, the time left comes as a float.
        QTRY_VERIFY(std::holds_alternative<float>(desk.state[QStringLiteral("/lectavo/state/left")]));

        // In a bundle, in order: stop, then speed 3.
        desk.send(bundle({message("/lectavo/stop"), message("/lectavo/speed", padded(",i") + int32(3))}));
        // Both values differ from those before the bundle, 15 and 1, so neither check can pass on
        // old state.
        QTRY_COMPARE(desk.integer("speed"), std::optional<std::int32_t>(3));
        QTRY_COMPARE(desk.integer("scrolling"), std::optional<std::int32_t>(0));
    }

    // Wrong types, out-of-range values and malformed packets change nothing; the next good one acts.
    void badPacketsChangeNothing()
    {
        ProgramFixture fx;
        configure(fx);
        showPromptWith(paragraphs(300));
        OscControl::instance().startFromSettings();
        // A known start value: had one of the speed packets below been obeyed, the slider would no
        // longer stand at 10.
        thePrompt().Slider().setValue(10);
        Desk desk;
        desk.send(message("/lectavo/speed", padded(",s") + padded("20")));
        desk.send(message("/lectavo/speed", padded(",i") + int32(54)));
        desk.send(message("/lectavo/speed", padded(",f") + float32(2.5f)));
        // The two extra bytes break the rule that the size of an OSC packet is a multiple of four.
        // The 64 bytes of 0xff further down keep that rule but start neither an address nor a
        // bundle.
        desk.send(message("/lectavo/speed", padded(",i") + int32(20)) + "xy");
        desk.send(message("/lectavo/forward", padded(",i") + int32(1)));
        desk.send(message("/lectavo/save"));
        desk.send(QByteArray(64, '\xff'));
        desk.send(message("/lectavo/mirror", padded(",T")));
        // The good packet is sent last, so once the mirror is on, the bad ones have had their
        // turn. Checking the slider straight after sending would pass before anything had arrived.
        QTRY_VERIFY(Module1::AppState.MirrorOn);
        QCOMPARE(thePrompt().Slider().value(), 10);
        QVERIFY(!scrolling());
    }

    // The story at the reading height comes back by name as markers are set and gone to.
    void storiesComeBack()
    {
        ProgramFixture fx;
        configure(fx);
        showPromptWith(paragraphs(300));
        OscControl::instance().startFromSettings();
        Desk desk;
        desk.send(message("/lectavo/subscribe"));
        QTRY_VERIFY(desk.state.count(QStringLiteral("/lectavo/state/story")));
        // "?" stands for a story that never came or came as another type, so it cannot be mistaken
        // for the empty name sent where no story has begun.
        const auto story = [&desk] {
            const auto it = desk.state.find(QStringLiteral("/lectavo/state/story"));
            return it == desk.state.end() || !std::holds_alternative<QString>(it->second) ? QStringLiteral("?")
                                                                                          : std::get<QString>(it->second);
        };
        QCOMPARE(story(), QString());
        desk.send(message("/lectavo/speed", padded(",i") + int32(10)));
        // The marker is set at the end, away from the top, so that going back to the top leaves
        // the story and the name turns empty again.
        desk.send(message("/lectavo/end"));
        desk.send(message("/lectavo/setMarker", padded(",s") + padded("Weather")));
        QTRY_COMPARE(story(), QStringLiteral("Weather"));
        desk.send(message("/lectavo/top"));
        QTRY_COMPARE(story(), QString());
        // Asked for in small letters: the marker is found whatever the case, and the state gives
        // the name as it was set.
        desk.send(message("/lectavo/marker", padded(",s") + padded("weather")));
        QTRY_COMPARE(story(), QStringLiteral("Weather"));
    }

    // With the network allowed, a sender not named is not heard, not even to subscribe.
    void senderNotAllowed()
    {
        ProgramFixture fx;
        configure(fx, true, QStringLiteral("127.0.0.3"));
        showPromptWith(paragraphs(300));
        OscControl::instance().startFromSettings();
        QVERIFY(OscControl::instance().listening());
        thePrompt().Slider().setValue(10);
        Desk stranger("127.0.0.2");
        Desk allowed("127.0.0.3");
        // The stranger sends first. When the allowed desk sees its 4, the stranger's packets are
        // already behind it, so the count of 0 at the end is not just an early look.
        stranger.send(message("/lectavo/subscribe"));
        stranger.send(message("/lectavo/speed", padded(",i") + int32(30)));
        allowed.send(message("/lectavo/subscribe"));
        allowed.send(message("/lectavo/speed", padded(",i") + int32(4)));
        QTRY_COMPARE(allowed.integer("speed"), std::optional<std::int32_t>(4));
        QCOMPARE(thePrompt().Slider().value(), 4);
        QCOMPARE(stranger.received, 0);
    }
};

QTEST_MAIN(tst_OscControl)
#include "tst_osccontrol.moc"
