/*
 * Feeds packets to the OSC parser and compares what comes out with messages written by hand, then
 * runs one message through the encoder as well. Two table-driven tests split the input: one table
 * pairs each packet with the messages it must yield, in order, and the other holds packets that
 * must be refused outright. A refused packet gives a false result, while an accepted one may still
 * hold no messages. The depth limit is tried from both sides, one test at the limit and one table
 * row just beyond it.
 */
#include "OscTestPackets.h"
#include "osc/OscPacket.h"

#include <QTest>

using namespace osctest;
using osc::Message;

// Qt Test keeps table cells as QVariant, so the type of the expected column has to be known to the
// meta-type system.
Q_DECLARE_METATYPE(std::vector<osc::Message>)

class tst_OscPacket : public QObject {
    Q_OBJECT
private slots:
    void wellFormed_data()
    {
        QTest::addColumn<QByteArray>("packet");
        QTest::addColumn<std::vector<Message>>("expected");
        const auto msg = [](const char* address, std::vector<osc::Argument> args = {}) {
            return Message{QString::fromLatin1(address), std::move(args)};
        };
        QTest::addRow("no arguments") << padded("/lectavo/forward") + padded(",") << std::vector{msg("/lectavo/forward")};
        // The packet ends right after the address, and this reads the same as an empty type tag.
        QTest::addRow("no type tag at all") << padded("/lectavo/stop") << std::vector{msg("/lectavo/stop")};
        QTest::addRow("an integer") << padded("/lectavo/speed") + padded(",i") + int32(20)
                                    << std::vector{msg("/lectavo/speed", {std::int32_t(20)})};
        QTest::addRow("a negative integer") << padded("/lectavo/speed") + padded(",i") + int32(-53)
                                            << std::vector{msg("/lectavo/speed", {std::int32_t(-53)})};
        QTest::addRow("a float") << padded("/lectavo/speed") + padded(",f") + float32(12.0f)
                                 << std::vector{msg("/lectavo/speed", {12.0f})};
        // T and F carry their value in the type tag, so no argument bytes follow: the packet is 4
        // + 4 bytes.
        QTest::addRow("true and false") << padded("/a") + padded(",TF") << std::vector{msg("/a", {true, false})};
        QTest::addRow("a string") << padded("/lectavo/marker") + padded(",s") + padded("A12")
                                  << std::vector{msg("/lectavo/marker", {QStringLiteral("A12")})};
        QTest::addRow("a UTF-8 string") << padded("/m") + padded(",s") + padded("Grüße")
                                        << std::vector{msg("/m", {QStringLiteral("Grüße")})};
        // Four characters fill a word and leave no room for the terminator, so padded() adds four
        // NULs and the string takes 8 bytes.
        QTest::addRow("string of four bytes")
            << padded("/m") + padded(",s") + padded("abcd") << std::vector{msg("/m", {QStringLiteral("abcd")})};
        QTest::addRow("mixed") << padded("/m") + padded(",isN") + int32(1) + padded("x")
                               << std::vector{msg("/m", {std::int32_t(1), QStringLiteral("x"), osc::Nil{}})};
        QTest::addRow("bundle of two, in order")
            << bundle({padded("/lectavo/speed") + padded(",i") + int32(5), padded("/lectavo/forward") + padded(",")})
            << std::vector{msg("/lectavo/speed", {std::int32_t(5)}), msg("/lectavo/forward")};
        // Nested bundles come out flattened, depth first: the inner /a before the outer /b.
        QTest::addRow("nested bundle") << bundle({bundle({padded("/a") + padded(",")}), padded("/b") + padded(",")})
                                       << std::vector{msg("/a"), msg("/b")};
        // A bundle without elements is valid: parsing succeeds with an empty list.
        QTest::addRow("empty bundle") << bundle({}) << std::vector<Message>{};
    }
    void wellFormed()
    {
        QFETCH(QByteArray, packet);
        QFETCH(std::vector<Message>, expected);
        const auto parsed = osc::parsePacket(packet);
        // QVERIFY leaves the function on failure, so the next line dereferences only a parsed
        // result.
        QVERIFY(parsed);
        QVERIFY(*parsed == expected);
    }

    void malformed_data()
    {
        QTest::addColumn<QByteArray>("packet");
        const QByteArray speed = padded("/lectavo/speed");
        QTest::addRow("empty") << QByteArray();
        QTest::addRow("not a multiple of four") << speed + padded(",i") + int32(1) + "x";
        QTest::addRow("no leading slash") << padded("lectavo/speed") + padded(",");
        QTest::addRow("space in the address") << padded("/lectavo speed") + padded(",");
        QTest::addRow("control byte in the address") << padded("/lectavo\x01") + padded(",");
        // Four bytes, so the length is a proper multiple of four and only the terminating NUL is
        // missing.
        QTest::addRow("unterminated address") << QByteArray("/abc");
        QTest::addRow("padding not NUL") << QByteArray("/ab\0x\0\0\0", 8) + padded(",");
        QTest::addRow("type tag without comma") << speed + padded("i") + int32(1);
        QTest::addRow("integer missing") << speed + padded(",i");
        // The tag announces two integers but the data holds one.
        QTest::addRow("integer cut short") << speed + padded(",ii") + int32(1);
        QTest::addRow("bytes after the arguments") << speed + padded(",i") + int32(1) + int32(2);
        // The blob itself is complete, a size of 4 and four bytes of data; the parser refuses the
        // type.
        QTest::addRow("blob") << speed + padded(",b") + int32(4) + int32(0);
        QTest::addRow("unknown type") << speed + padded(",z");
        QTest::addRow("string not UTF-8") << padded("/m") + padded(",s") + padded("\xff\xfe");
        QTest::addRow("string unterminated") << padded("/m") + padded(",s") + QByteArray("abcd");
        QTest::addRow("bundle element size negative") << padded("#bundle") + QByteArray(8, '\0') + int32(-4);
        QTest::addRow("bundle element size past the end") << padded("#bundle") + QByteArray(8, '\0') + int32(64) + padded("/a");
        // The element really has 8 bytes and the whole packet stays a multiple of four, so only
        // the stated size of 6 is at fault.
        QTest::addRow("bundle element size not a multiple of four")
            << padded("#bundle") + QByteArray(8, '\0') + int32(6) + padded("/a") + padded(",");
        QTest::addRow("bundle without time tag") << padded("#bundle");
        // One bad element refuses the whole packet, the good message before it included.
        QTest::addRow("bundle with a bad message") << bundle({padded("/a") + padded(","), padded("a") + padded(",")});
        QByteArray deep = padded("/a") + padded(",");
        // With <= the message is wrapped maxBundleDepth + 1 times, one level more than is
        // accepted.
        for (int i = 0; i <= osc::maxBundleDepth; ++i)
            deep = bundle({deep});
        QTest::addRow("bundles too deep") << deep;
        QList<QByteArray> many;
        for (std::size_t i = 0; i <= osc::maxMessagesPerPacket; ++i)
            many << padded("/a") + padded(",");
        QTest::addRow("too many messages") << bundle(many);
        QTest::addRow("too big") << padded("/a") + padded(",") + QByteArray(osc::maxPacketBytes, '\0');
    }
    void malformed()
    {
        QFETCH(QByteArray, packet);
        QVERIFY(!osc::parsePacket(packet));
    }

    void deepestBundleTaken()
    {
        QByteArray deep = padded("/a") + padded(",");
        // Here < stops at exactly maxBundleDepth levels, the deepest nesting that must still
        // parse.
        for (int i = 0; i < osc::maxBundleDepth; ++i)
            deep = bundle({deep});
        QVERIFY(osc::parsePacket(deep));
    }

    // What the program sends back reads as another program's encoder would lay it out.
    void encodes()
    {
        const Message m{QStringLiteral("/lectavo/state/speed"), {std::int32_t(-7), 1.5f, QStringLiteral("ab"), true, osc::Nil{}}};
        // Only i, f and s add data; T and N live in the tag alone. That makes 24 + 8 + 4 + 4 + 4 =
        // 44 bytes.
        const QByteArray expected = padded("/lectavo/state/speed") + padded(",ifsTN") + int32(-7) + float32(1.5f) + padded("ab");
        QCOMPARE(osc::encodeMessage(m), expected);
        // Parsing the handmade bytes must give the same message back, so encoder and parser agree
        // on one layout.
        QVERIFY(*osc::parsePacket(expected) == std::vector{m});
    }
};

QTEST_GUILESS_MAIN(tst_OscPacket)
#include "tst_oscpacket.moc"
