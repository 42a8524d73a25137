// Feeds arbitrary bytes to the OSC packet parser, as datagrams from a show controller: it must
// survive anything, and whatever it accepts must be well-formed messages that read back the same
// once written out again.
#include "osc/OscPacket.h"

#include <cstdio>
#include <cstdlib>

namespace {

void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray packet(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto messages = osc::parsePacket(packet);
    if (!messages)
        return 0;
    require(size % 4 == 0 && qsizetype(size) <= osc::maxPacketBytes, "accepted a packet of a bad size");
    require(messages->size() <= osc::maxMessagesPerPacket, "accepted too many messages");
    for (const osc::Message& message : *messages) {
        require(message.address.startsWith(QLatin1Char('/')), "accepted an address without a slash");
        for (const QChar c : message.address)
            require(c.unicode() > 0x20 && c.unicode() < 0x7f, "accepted an unprintable address");
        // Written out and read again, the message is the same bytes (floats compared as bytes:
        // a NaN is not equal to itself).
        const QByteArray encoded = osc::encodeMessage(message);
        const auto again = osc::parsePacket(encoded);
        require(again && again->size() == 1, "a message written out does not read back");
        require(osc::encodeMessage(again->front()) == encoded, "a message read back differs");
    }
    return 0;
}
