/*
 * Translates between OSC messages and the prompt, one free function for each direction. Incoming,
 * oscActionRequest takes the action's name from the address, looks it up in the action table and
 * lets the action's declared parameter kind decide which arguments are accepted; it builds a
 * request and leaves invoking it to the caller. Outgoing, oscStateMessages compares two JSON
 * snapshots and builds a message for each changed field it can express, plus one for the story
 * name. Neither keeps state between calls, so the caller has to supply the earlier snapshot.
 */
#include "app/OscCommands.h"

#include <QJsonArray>
#include <cmath>
#include <limits>

namespace {

const QString prefix = QStringLiteral("/lectavo/");
const QString deltaSuffix = QStringLiteral("/delta");

// A whole number, from an integer or from a float that holds one (faders often send floats).
std::optional<int> wholeNumber(const osc::Argument& argument)
{
    double v;
    if (const auto* i = std::get_if<std::int32_t>(&argument))
        return *i;
    if (const auto* h = std::get_if<std::int64_t>(&argument))
        v = double(*h);
    else if (const auto* f = std::get_if<float>(&argument))
        v = *f;
    else if (const auto* d = std::get_if<double>(&argument))
        v = *d;
    else
        return std::nullopt;
    // Checked before the conversion, because casting a double outside the range of int is
    // undefined in C++. A float 20.0 gives 20, while 20.5, infinity and NaN give nothing.
    if (!std::isfinite(v) || v != std::floor(v) || std::abs(v) > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(v);
}

// True or false: T and F, or the numbers 0 and 1 a button sends.
std::optional<bool> flag(const osc::Argument& argument)
{
    if (const auto* b = std::get_if<bool>(&argument))
        return *b;
    // Numbers go through wholeNumber, so a float 1.0 counts as true, while 2 or 0.5 is refused
    // rather than taken as true.
    const std::optional<int> n = wholeNumber(argument);
    if (n && (*n == 0 || *n == 1))
        return *n == 1;
    return std::nullopt;
}

} // namespace

std::optional<prompt::ActionRequest> oscActionRequest(const osc::Message& message)
{
    if (!message.address.startsWith(prefix))
        return std::nullopt;
    // "/lectavo/speed/delta" leaves "speed/delta" here; the suffix is then cut off, so the lookup
    // sees "speed" and delta remembers that a step was meant.
    QString name = message.address.mid(prefix.size());
    const bool delta = name.endsWith(deltaSuffix);
    if (delta)
        name.chop(deltaSuffix.size());
    const prompt::ActionInfo* action = prompt::findAction(name);
    // An action not marked remote is refused just like an unknown name, so this check is what
    // keeps it out of reach of OSC.
    if (!action || !action->remote)
        return std::nullopt;
    prompt::ActionRequest request{name, {}, prompt::ActionSource::Osc};
    const std::vector<osc::Argument>& args = message.arguments;
    using P = prompt::ActionParameter;
    // Without this, the suffix would be dropped silently and "/lectavo/forward/delta" would run as
    // plain "/lectavo/forward".
    if (delta && action->parameter != P::Speed)
        return std::nullopt;
    switch (action->parameter) {
    case P::None:
        if (!args.empty())
            return std::nullopt;
        break;
    case P::Speed: {
        if (args.size() != 1)
            return std::nullopt;
        // The number goes into either delta or value, not both: "speed 20" sets value to 20, and
        // "speed/delta 5" sets delta to 5.
        const std::optional<int> n = wholeNumber(args.front());
        if (!n)
            return std::nullopt;
        (delta ? request.parameters.delta : request.parameters.value) = *n;
        break;
    }
    case P::Hidden:
    case P::On: {
        if (args.size() > 1)
            return std::nullopt;
        if (args.empty())
            break; // switches
        const std::optional<bool> b = flag(args.front());
        if (!b)
            return std::nullopt;
        (action->parameter == P::Hidden ? request.parameters.hidden : request.parameters.on) = *b;
        break;
    }
    case P::Marker:
    case P::Name: {
        // A marker by its index (a number) or its name (a string); setMarker's name may be left out.
        if (args.size() > 1 || (args.empty() && action->parameter == P::Marker))
            return std::nullopt;
        if (args.empty())
            break;
        // The string is tried first, so "3" sent as text is a name, while 3 sent as a number is an
        // index. A number is refused where the action takes only a name.
        if (const auto* text = std::get_if<QString>(&args.front()))
            request.parameters.name = *text;
        else if (const std::optional<int> n = wholeNumber(args.front()); n && action->parameter == P::Marker)
            request.parameters.index = *n;
        else
            return std::nullopt;
        break;
    }
    }
    return request;
}

namespace {

// The name of the story at the reading height: what a desk's button shows; "" above the first
// marker or without markers.
QString storyName(const QJsonObject& state)
{
    const QJsonValue index = state.value(QLatin1String("marker"));
    const QJsonArray stories = state.value(QLatin1String("markers")).toArray();
    // Rejects a null or missing marker, a negative index and one past the end of the list, so the
    // lookup below stays inside the array.
    if (!index.isDouble() || index.toInt() < 0 || index.toInt() >= stories.size())
        return {};
    return stories.at(index.toInt()).toObject().value(QLatin1String("name")).toString();
}

} // namespace

std::vector<osc::Message> oscStateMessages(const QJsonObject& state, const QJsonObject& before)
{
    // Integer fields; the rest of the numbers go as floats.
    static const QStringList integers = {QStringLiteral("speed"), QStringLiteral("paragraph"), QStringLiteral("paragraphs"),
                                         QStringLiteral("marker")};
    std::vector<osc::Message> messages;
    for (auto it = state.begin(); it != state.end(); ++it) {
        // A field absent from before reads as undefined, which differs from null, so a newly added
        // null field is still sent. A field that has vanished from state produces no message,
        // since the loop walks state alone.
        if (!before.isEmpty() && before.value(it.key()) == it.value())
            continue;
        osc::Message message{QStringLiteral("/lectavo/state/") + it.key(), {}};
        const QJsonValue value = it.value();
        if (value.isBool())
            message.arguments.emplace_back(std::int32_t(value.toBool() ? 1 : 0));
        else if (value.isDouble() && integers.contains(it.key()))
            message.arguments.emplace_back(std::int32_t(value.toInt()));
        else if (value.isDouble())
            message.arguments.emplace_back(float(value.toDouble()));
        else if (value.isString())
            message.arguments.emplace_back(value.toString());
        else if (value.isNull())
            message.arguments.emplace_back(osc::Nil{});
        else
            continue; // nothing a desk could show (the list of stories)
        messages.push_back(std::move(message));
    }
    // Compared by name, not by marker index: renaming the current story sends a message, while
    // moving between two stories of the same name does not.
    const QString story = storyName(state);
    if (before.isEmpty() || story != storyName(before))
        messages.push_back({QStringLiteral("/lectavo/state/story"), {story}});
    return messages;
}
