#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>
#include <variant>

namespace remote {

// The largest message the remote accepts, over HTTP or the WebSocket: what a phone or a show
// controller sends is a few dozen bytes.
inline constexpr qsizetype maxMessageBytes = 4096;

// An action as a client asked for it. The parameters are only checked for their kind here; the
// program checks their ranges when it runs the action.
struct Command {
    QString action;
    std::optional<int> value;
    std::optional<int> delta;
    std::optional<bool> hidden;
    std::optional<bool> on;
    std::optional<int> index;    // a marker's index
    std::optional<QString> name; // a marker's name
};

// What a WebSocket client may send.
struct Hello {
    QString token;
};
struct ActionMessage {
    Command command;
    std::optional<double> id; // echoed back in the reply; any JSON number the client chose
};
struct BadMessage {
    QString message;          // why it was refused, for the error reply
    std::optional<double> id; // when the message carried a usable one
};
using ClientMessage = std::variant<Hello, ActionMessage, BadMessage>;

// Parses one WebSocket text message. Never throws; anything unexpected is a BadMessage.
ClientMessage parseClientMessage(const QByteArray& text);
// Parses the body of POST /api/<action>: empty, or a JSON object of parameters.
std::variant<Command, BadMessage> parseActionBody(const QString& action, const QByteArray& body);

// Replies.
QByteArray okReply(std::optional<double> id);
QByteArray errorReply(const QString& message, std::optional<double> id);
QByteArray stateMessage(const QJsonObject& state);

} // namespace remote
