// The remote's messages: everything here comes from the network and is treated as hostile.
#include "remote/RemoteProtocol.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <cmath>
#include <limits>

namespace remote {

namespace {

// Action names are short words of letters; nothing else is worth looking up.
constexpr qsizetype maxActionNameLength = 32;
// A marker's name is a line of a running order; the program checks it again.
constexpr qsizetype maxNameLength = 200;

// Accepts ASCII letters only, 1 to 32 of them. Passing this does not mean that the action exists.
bool plausibleActionName(const QString& name)
{
    if (name.isEmpty() || name.size() > maxActionNameLength)
        return false;
    for (const QChar c : name)
        if (!(c >= QLatin1Char('a') && c <= QLatin1Char('z')) && !(c >= QLatin1Char('A') && c <= QLatin1Char('Z')))
            return false;
    return true;
}

// A whole number within int's range; fractions, strings and huge numbers are refused.
std::optional<int> wholeNumber(const QJsonValue& v)
{
    if (!v.isDouble())
        return std::nullopt;
    // JSON numbers arrive as doubles, so 3.0 is accepted as 3 while 3.5 differs from its truncated
    // value and is refused. The range must be checked before the cast, because converting a double
    // that int cannot hold is undefined behaviour.
    const double d = v.toDouble();
    if (!std::isfinite(d) || d != std::trunc(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(d);
}

// Returns nothing on failure and puts the reason in `problem`, which must not be null. The size is
// checked first so that an oversized text never reaches the JSON parser.
std::optional<QJsonObject> parseObject(const QByteArray& text, QString* problem)
{
    if (text.size() > maxMessageBytes) {
        *problem = QStringLiteral("message too large");
        return std::nullopt;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError) {
        *problem = QStringLiteral("malformed JSON");
        return std::nullopt;
    }
    if (!document.isObject()) {
        *problem = QStringLiteral("a JSON object was expected");
        return std::nullopt;
    }
    return document.object();
}

// Reads the parameters beside `action`; keys in `envelope` belong to the message itself.
std::optional<QString> readParameters(const QJsonObject& object, std::initializer_list<QLatin1String> envelope, Command& command)
{
    // The result is the reason for refusal, so an empty optional means success. On a refusal
    // `command` may already hold some of the parameters, and both callers then drop it.
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString key = it.key();
        bool isEnvelope = false;
        for (const QLatin1String e : envelope)
            isEnvelope = isEnvelope || key == e;
        // The HTTP body is read with an empty envelope, so a "type" or "id" key there ends as an
        // unknown parameter.
        if (isEnvelope)
            continue;
        if (key == QLatin1String("value") || key == QLatin1String("delta")) {
            const auto n = wholeNumber(it.value());
            if (!n)
                return QStringLiteral("%1 must be a whole number").arg(key);
            (key == QLatin1String("value") ? command.value : command.delta) = *n;
        } else if (key == QLatin1String("index")) {
            const auto n = wholeNumber(it.value());
            if (!n)
                return QStringLiteral("index must be a whole number");
            command.index = *n;
        } else if (key == QLatin1String("name")) {
            if (!it.value().isString())
                return QStringLiteral("name must be a string");
            // The length is counted in UTF-16 units, as QString stores them, not in bytes.
            if (it.value().toString().size() > maxNameLength)
                return QStringLiteral("name is too long");
            command.name = it.value().toString();
        } else if (key == QLatin1String("hidden") || key == QLatin1String("on")) {
            if (!it.value().isBool())
                return QStringLiteral("%1 must be true or false").arg(key);
            (key == QLatin1String("hidden") ? command.hidden : command.on) = it.value().toBool();
        } else {
            // An unknown key refuses the whole message, so a misspelt "delta" gives an error
            // instead of an action run without it.
            return QStringLiteral("unknown parameter");
        }
    }
    return std::nullopt;
}

std::optional<double> idOf(const QJsonObject& object)
{
    // An absent id and one of the wrong kind both give an empty result; parseClientMessage tells
    // them apart with contains().
    const QJsonValue id = object.value(QLatin1String("id"));
    if (id.isDouble() && std::isfinite(id.toDouble()))
        return id.toDouble();
    return std::nullopt;
}

QByteArray compact(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

void putId(QJsonObject& object, std::optional<double> id)
{
    if (id)
        object.insert(QLatin1String("id"), *id);
}

} // namespace

ClientMessage parseClientMessage(const QByteArray& text)
{
    QString problem;
    const auto object = parseObject(text, &problem);
    if (!object)
        return BadMessage{problem, std::nullopt};
    // The id is read before the rest so that the later refusals can carry it, letting the client
    // match an error to its message.
    const std::optional<double> id = idOf(*object);
    if (object->contains(QLatin1String("id")) && !id)
        return BadMessage{QStringLiteral("id must be a number"), std::nullopt};
    // A missing "type" is an undefined value that equals neither word, so it ends as an unknown
    // message type.
    const QJsonValue type = object->value(QLatin1String("type"));
    if (type == QLatin1String("hello")) {
        const QJsonValue token = object->value(QLatin1String("token"));
        if (!token.isString())
            return BadMessage{QStringLiteral("hello needs a token"), id};
        return Hello{token.toString()};
    }
    if (type != QLatin1String("action"))
        return BadMessage{QStringLiteral("unknown message type"), id};
    const QJsonValue action = object->value(QLatin1String("action"));
    if (!action.isString() || !plausibleActionName(action.toString()))
        return BadMessage{QStringLiteral("unknown action"), id};
    // The empty braces leave the six parameters unset; readParameters fills in those the message
    // carries.
    ActionMessage message{Command{action.toString(), {}, {}, {}, {}, {}, {}}, id};
    if (const auto bad =
            readParameters(*object, {QLatin1String("type"), QLatin1String("action"), QLatin1String("id")}, message.command))
        return BadMessage{*bad, id};
    return message;
}

std::variant<Command, BadMessage> parseActionBody(const QString& action, const QByteArray& body)
{
    // The name comes from the URL path here, and it is checked before the body is looked at.
    if (!plausibleActionName(action))
        return BadMessage{QStringLiteral("unknown action"), std::nullopt};
    Command command{action, {}, {}, {}, {}, {}, {}};
    // An empty body, or one of white space alone, is an action without parameters rather than
    // malformed JSON.
    if (body.trimmed().isEmpty())
        return command;
    QString problem;
    const auto object = parseObject(body, &problem);
    if (!object)
        return BadMessage{problem, std::nullopt};
    if (const auto bad = readParameters(*object, {}, command))
        return BadMessage{*bad, std::nullopt};
    return command;
}

QByteArray okReply(std::optional<double> id)
{
    // With id 7 the reply is {"id":7,"type":"ok"}; without one the key is left out.
    QJsonObject reply{{QLatin1String("type"), QLatin1String("ok")}};
    putId(reply, id);
    return compact(reply);
}

QByteArray errorReply(const QString& message, std::optional<double> id)
{
    QJsonObject reply{{QLatin1String("type"), QLatin1String("error")}, {QLatin1String("message"), message}};
    putId(reply, id);
    return compact(reply);
}

QByteArray stateMessage(const QJsonObject& state)
{
    // insert() replaces a "type" the state might already hold. QJsonObject keeps its keys sorted,
    // so equal states give equal bytes, which RemoteServer::pushState relies on when it compares
    // them.
    QJsonObject message = state;
    message.insert(QLatin1String("type"), QLatin1String("state"));
    return compact(message);
}

} // namespace remote
