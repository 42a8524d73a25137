/*
 * Checks two free functions of the midi code with tables of inputs: parseMidiMessage(), which
 * turns raw bytes into a note or control event or into nothing, and pedalSpeed(), which turns a
 * pedal position into a signed speed. A further test walks the whole pedal travel, since a table
 * of single values cannot show that no speed is skipped.
 */
#include "midi/MidiMessage.h"
#include "midi/PedalSpeed.h"

#include <QTest>
#include <vector>

// QFETCH and addColumn() need both types known to Qt's meta-type system.
Q_DECLARE_METATYPE(std::vector<std::uint8_t>)
Q_DECLARE_METATYPE(std::optional<midi::MidiEvent>)

using midi::MidiEvent;
using Kind = midi::MidiEvent::Kind;

class tst_MidiMessages : public QObject {
    Q_OBJECT
private slots:
    void messages_data()
    {
        QTest::addColumn<std::vector<std::uint8_t>>("bytes");
        QTest::addColumn<std::optional<MidiEvent>>("expected");
        using E = std::optional<MidiEvent>;
        QTest::addRow("note on") << std::vector<std::uint8_t>{0x90, 60, 100} << E(MidiEvent{Kind::Note, 0, 60, 100});
        // The low four bits of the status byte are the channel counted from 0, so 0x99 is channel
        // 9, shown to users as 10.
        QTest::addRow("note on, channel 10") << std::vector<std::uint8_t>{0x99, 36, 1} << E(MidiEvent{Kind::Note, 9, 36, 1});
        QTest::addRow("note on of velocity 0 releases")
            << std::vector<std::uint8_t>{0x90, 60, 0} << E(MidiEvent{Kind::Note, 0, 60, 0});
        // The release velocity of 64 is dropped: a note off gives the same event as a note on of
        // velocity 0.
        QTest::addRow("note off") << std::vector<std::uint8_t>{0x80, 60, 64} << E(MidiEvent{Kind::Note, 0, 60, 0});
        QTest::addRow("control change") << std::vector<std::uint8_t>{0xB0, 7, 127} << E(MidiEvent{Kind::Control, 0, 7, 127});
        QTest::addRow("pitch bend") << std::vector<std::uint8_t>{0xE0, 0, 64} << E();
        QTest::addRow("program change") << std::vector<std::uint8_t>{0xC0, 5} << E();
        QTest::addRow("clock") << std::vector<std::uint8_t>{0xF8} << E();
        // Data bytes stay below 0x80, so 0x90 cannot be a controller number.
        QTest::addRow("status byte as data") << std::vector<std::uint8_t>{0xB0, 0x90, 1} << E();
        QTest::addRow("cut short") << std::vector<std::uint8_t>{0xB0, 7} << E();
        QTest::addRow("empty") << std::vector<std::uint8_t>{} << E();
    }
    void messages()
    {
        QFETCH(std::vector<std::uint8_t>, bytes);
        QFETCH(std::optional<MidiEvent>, expected);
        QVERIFY(midi::parseMidiMessage(bytes.data(), bytes.size()) == expected);
    }

    // Heel down is the fastest reverse, the middle stops, toe down the fastest forward.
    void pedalZones_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("speed");
        QTest::addRow("heel down") << 0 << -53;
        QTest::addRow("reverse, near the middle") << 57 << -1;
        QTest::addRow("stop zone, first") << 58 << 0;
        QTest::addRow("stop zone, middle") << 64 << 0;
        QTest::addRow("stop zone, last") << 69 << 0;
        QTest::addRow("forward, near the middle") << 70 << 1;
        QTest::addRow("toe down") << 127 << 53;
        // Values outside 0 to 127 get the speed of the nearer end.
        QTest::addRow("below the range") << -5 << -53;
        QTest::addRow("above the range") << 200 << 53;
    }
    void pedalZones()
    {
        QFETCH(int, value);
        QFETCH(int, speed);
        QCOMPARE(midi::pedalSpeed(value), speed);
    }

    // The travel never turns back: from heel to toe the speed only grows, through every speed.
    void pedalIsMonotonic()
    {
        int previous = midi::pedalSpeed(0);
        // 53 reverse speeds, 53 forward and the stop make 107. Speed s has index s + 53, from 0
        // for -53 to 106 for 53.
        std::vector<bool> reached(107, false);
        for (int v = 0; v <= 127; ++v) {
            const int s = midi::pedalSpeed(v);
            QVERIFY2(s >= previous, qPrintable(QString::number(v)));
            previous = s;
            reached[std::size_t(s + 53)] = true;
        }
        // Each half's 57 steps cover the 53 speeds of its direction, none skipped.
        for (int s = -53; s <= 53; ++s)
            QVERIFY2(reached[std::size_t(s + 53)], qPrintable(QString::number(s)));
    }
};

QTEST_GUILESS_MAIN(tst_MidiMessages)
#include "tst_midimessages.moc"
