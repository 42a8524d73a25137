#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <variant>
#include <vector>

namespace osc {

// The largest datagram taken: a show controller's command is a few dozen bytes.
inline constexpr qsizetype maxPacketBytes = 8192;
// Bundles inside bundles go this deep at most, and one packet carries this many messages at most.
inline constexpr int maxBundleDepth = 4;
inline constexpr std::size_t maxMessagesPerPacket = 64;

// "T" and "F" carry their value in the type tag alone; "N" (nil) carries none.
struct Nil {
    friend bool operator==(const Nil&, const Nil&) = default;
};
using Argument = std::variant<std::int32_t, float, QString, bool, Nil, std::int64_t, double>;

struct Message {
    QString address; // "/lectavo/speed"
    std::vector<Argument> arguments;
    friend bool operator==(const Message&, const Message&) = default;
};

// One datagram: a message or a bundle of them (nested bundles flattened, in order; their time
// tags are not kept: everything acts as it arrives). Nothing for anything malformed: a bad size,
// a missing or unterminated type tag, a type this parser does not take (blobs, MIDI, colours,
// arrays), an address that is not printable ASCII starting with "/", a string that is not UTF-8,
// too deep or too many. Pure; never throws; reads nothing outside `packet`.
std::optional<std::vector<Message>> parsePacket(const QByteArray& packet);

// The datagram of one message (the types this parser takes).
QByteArray encodeMessage(const Message& message);

} // namespace osc
