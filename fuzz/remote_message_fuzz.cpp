// Feeds arbitrary bytes to the remote control's message parser, as a WebSocket message and as the
// body of an HTTP action: it must survive anything, refuse what is not a well-formed message, and
// whatever it accepts must be a message a client could have sent.
#include "remote/RemoteProtocol.h"

#include <QJsonDocument>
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

bool plausibleName(const QString& name)
{
    if (name.isEmpty() || name.size() > 32)
        return false;
    for (const QChar c : name)
        if (!c.isLetter() || c.unicode() > 127)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const remote::ClientMessage message = remote::parseClientMessage(bytes);
    if (const auto* action = std::get_if<remote::ActionMessage>(&message)) {
        require(size <= size_t(remote::maxMessageBytes), "accepted a message over the limit");
        require(plausibleName(action->command.action), "accepted an implausible action name");
        // A reply can always be made for what was accepted.
        require(!QJsonDocument::fromJson(remote::okReply(action->id)).isNull(), "reply is not JSON");
    } else if (const auto* bad = std::get_if<remote::BadMessage>(&message)) {
        require(!bad->message.isEmpty(), "refused without a reason");
        require(!QJsonDocument::fromJson(remote::errorReply(bad->message, bad->id)).isNull(), "error reply is not JSON");
    }
    const auto body = remote::parseActionBody(QStringLiteral("speed"), bytes);
    if (std::holds_alternative<remote::Command>(body))
        require(size <= size_t(remote::maxMessageBytes), "accepted a body over the limit");
    return 0;
}
