// The one table of controls: the default keys, the operator's changes over them, and the store.
#include "prompt/Bindings.h"

#include "platform/Keys.h"
#include "platform/Settings.h"
#include "prompt/KeyBindings.h"

#include <QRegularExpression>
#include <QStringList>
#include <set>

namespace prompt {

namespace {

// Works out what an input invokes by laying the operator's changes over default rows built from
// the clicker and prompt key tables. The changes live in m_changes, keyed by the text inputName
// gives, and the same text is the key in the settings store. Until load has filled that map only
// the defaults apply; afterwards bind and restoreDefaults alter map and store together and then
// emit changed. Targets travel to the store through targetText and come back through
// parseTargetText, which accepts only what the action table allows.
const QString application = QStringLiteral("Lecta2.0");
const QString section = QStringLiteral("Bindings");

// "5", "-10" but not "+5", "05" or "5x": a stored number has one spelling.
std::optional<int> strictInteger(const QString& text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    // Writing the number back and comparing also refuses "-0", which reads as 0; text too large
    // for an int already fails in toInt.
    if (!ok || text != QString::number(n))
        return std::nullopt;
    return n;
}

std::optional<bool> strictBoolean(const QString& text)
{
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    return std::nullopt;
}

QString booleanText(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }

// A row that asks for neither Ctrl alone nor Shift alone gets mask 0, the mask forKey falls back
// to when the exact modifiers match nothing.
Binding fromKeyRow(const KeyBinding& row)
{
    const int modifiers = row.modifiers == KeyModifiers::CtrlAlone    ? platform::vbCtrlMask
                          : row.modifiers == KeyModifiers::ShiftAlone ? platform::vbShiftMask
                                                                      : 0;
    return {ControlInput::key(row.keyCode, modifiers), {QString::fromLatin1(row.action), row.parameters, false}};
}

} // namespace

// Only parameters that are set are written, so an absent one reads back as absent and not as zero
// or false.
QString targetText(const BindingTarget& target)
{
    QString text = target.action;
    if (target.pedal)
        text += QStringLiteral(" pedal");
    const ActionParameters& p = target.parameters;
    if (p.value)
        text += QStringLiteral(" value=%1").arg(*p.value);
    if (p.delta)
        text += QStringLiteral(" delta=%1").arg(*p.delta);
    if (p.hidden)
        text += QStringLiteral(" hidden=") + booleanText(*p.hidden);
    if (p.on)
        text += QStringLiteral(" on=") + booleanText(*p.on);
    if (p.index)
        text += QStringLiteral(" index=%1").arg(*p.index);
    // Last: a marker's name may hold spaces, and runs to the end.
    if (p.name)
        text += QStringLiteral(" name=") + *p.name;
    return text;
}

std::optional<BindingTarget> parseTargetText(const QString& text, const ControlInput& input)
{
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    // The word must start the text or follow a space. The leftmost match counts, so a marker name
    // that itself contains " name=" stays whole.
    static const QRegularExpression nameStart(QStringLiteral("(^|\\s)name="));
    // A marker's name is everything after "name=", spaces and all.
    QString rest = text.trimmed();
    std::optional<QString> markerName;
    if (const QRegularExpressionMatch m = nameStart.match(rest); m.hasMatch()) {
        // For "marker name=A12 Council" the match ends at position 12: the name becomes "A12
        // Council" and "marker" is left to be split into words.
        markerName = rest.mid(m.capturedEnd()).trimmed();
        rest = rest.left(m.capturedStart()).trimmed();
    }
    QStringList words = rest.split(spaces, Qt::SkipEmptyParts);
    if (words.isEmpty())
        return std::nullopt;
    BindingTarget target;
    target.action = words.takeFirst();
    // Tested before the table lookup, so "none" needs no row there. It must stand alone: "none
    // delta=5" is refused.
    if (target.bindsNothing())
        return words.isEmpty() && !markerName ? std::optional(target) : std::nullopt;
    const ActionInfo* action = findAction(target.action);
    if (!action)
        return std::nullopt;
    ActionParameters& p = target.parameters;
    p.name = markerName;
    for (const QString& word : words) {
        if (word == QLatin1String("pedal")) {
            if (target.pedal)
                return std::nullopt;
            target.pedal = true;
            continue;
        }
        const qsizetype eq = word.indexOf(QLatin1Char('='));
        // Refuses both a word without "=" (-1) and one with nothing before it (0).
        if (eq <= 0)
            return std::nullopt;
        const QString name = word.left(eq);
        const QString value = word.mid(eq + 1);
        // Each parameter once, its value in the one spelling this program writes.
        const auto setOnce = [](auto& field, auto parsed) {
            if (field || !parsed)
                return false;
            field = parsed;
            return true;
        };
        // Stays false for an unknown parameter name, a repeated one or a badly spelt value, so the
        // single test below refuses all three.
        bool read = false;
        if (name == QLatin1String("value"))
            read = setOnce(p.value, strictInteger(value));
        else if (name == QLatin1String("delta"))
            read = setOnce(p.delta, strictInteger(value));
        else if (name == QLatin1String("hidden"))
            read = setOnce(p.hidden, strictBoolean(value));
        else if (name == QLatin1String("on"))
            read = setOnce(p.on, strictBoolean(value));
        else if (name == QLatin1String("index"))
            read = setOnce(p.index, strictInteger(value));
        if (!read)
            return std::nullopt;
    }
    if (target.pedal) {
        // The pedal's travel is the speed; nothing else may be given with it.
        const bool alone = p == ActionParameters{};
        // This branch returns before parameterProblem is asked, so it makes its own checks. The
        // marker name is already in p, so "speed pedal name=x" fails here too.
        if (action->parameter != ActionParameter::Speed || !alone || input.kind != InputKind::MidiControl)
            return std::nullopt;
        return target;
    }
    if (parameterProblem(*action, p))
        return std::nullopt;
    return target;
}

Bindings& Bindings::instance()
{
    static Bindings* bindings = new Bindings; // lives for the whole run
    return *bindings;
}

// The clicker's rows must come first: forKey takes the first row that matches, so with Clicker
// Keys on they win over a prompt row for the same key.
std::vector<Bindings::Row> Bindings::defaultRows()
{
    std::vector<Row> rows;
    for (const KeyBinding& row : clickerKeys())
        rows.push_back({fromKeyRow(row), true, false});
    for (const KeyBinding& row : promptKeys())
        rows.push_back({fromKeyRow(row), false, false});
    return rows;
}

void Bindings::load()
{
    // Cleared first, so that a second load drops changes no longer in the store.
    m_changes.clear();
    for (const QString& key : platform::settings::keys(application, section)) {
        const std::optional<ControlInput> input = parseInputName(key);
        if (!input)
            continue;
        const QString text = platform::settings::read(application, section, key, QString());
        // Filed under the name rebuilt from the parsed input, not the text read, because every
        // lookup builds its key with inputName.
        if (const std::optional<BindingTarget> target = parseTargetText(text, *input))
            m_changes[inputName(*input)] = *target;
    }
    emit changed();
}

std::optional<Bindings::KeyMatch> Bindings::forKey(int keyCode, int shiftMask, bool clickerKeysOn) const
{
    // The exact modifiers first, then the key's row for any modifiers.
    std::vector<ControlInput> candidates = {ControlInput::key(keyCode, shiftMask)};
    // Only the full mask and the bare key are tried: Ctrl+Shift (mask 3) falls back to 0, never to
    // Ctrl or Shift alone.
    if (shiftMask != 0)
        candidates.push_back(ControlInput::key(keyCode, 0));
    const std::vector<Row> defaults = defaultRows();
    // Each candidate goes through changes and then defaults before the next one is tried. A
    // default for Shift with a key therefore beats the operator's change to that key without
    // modifiers.
    for (const ControlInput& input : candidates) {
        const auto change = m_changes.find(inputName(input));
        if (change != m_changes.end()) {
            // "none" ends the search, so neither the default nor the row for any modifiers steps
            // in. With no match returned, the key is not reported as used up either.
            if (change->second.bindsNothing())
                return std::nullopt;
            return KeyMatch{change->second, true};
        }
        for (const Row& row : defaults) {
            if (row.binding.input != input || (row.clicker && !clickerKeysOn))
                continue;
            // A clicker's keys are used up: the slider would take PageDown as a page of speed,
            // the script as a page of text or a typed letter.
            return KeyMatch{row.binding.target, row.clicker};
        }
    }
    return std::nullopt;
}

// Every default row is a key, so for MIDI the operator's changes are the whole table.
std::optional<BindingTarget> Bindings::forMidi(const ControlInput& input) const
{
    const auto change = m_changes.find(inputName(input));
    if (change == m_changes.end() || change->second.bindsNothing())
        return std::nullopt;
    return change->second;
}

std::vector<Bindings::Row> Bindings::rows() const
{
    std::vector<Row> rows;
    // Names already listed in place of a default. It drops the second default of a changed input,
    // and keeps the loop over m_changes from listing that input again.
    std::set<QString> shownChanges;
    for (Row row : defaultRows()) {
        const QString name = inputName(row.binding.input);
        const auto change = m_changes.find(name);
        if (change != m_changes.end()) {
            // A change covers every default of its input (F5 as the clicker's and the prompt's).
            if (!shownChanges.insert(name).second)
                continue;
            row.binding.target = change->second;
            row.changed = true;
            // forKey applies a change whether or not Clicker Keys is on, so the row no longer
            // counts as a clicker's.
            row.clicker = false;
        }
        rows.push_back(row);
    }
    // The added inputs come in the map's text order, so "MIDI/CC/10" stands before "MIDI/CC/7".
    for (const auto& [name, target] : m_changes) {
        if (shownChanges.count(name))
            continue;
        if (const std::optional<ControlInput> input = parseInputName(name))
            rows.push_back({{*input, target}, false, true});
    }
    return rows;
}

// The target should be one parseTargetText accepts for this input, since nothing is checked here
// and load skips any other.
void Bindings::bind(const ControlInput& input, const BindingTarget& target)
{
    const QString name = inputName(input);
    bool hasDefault = false;
    bool sameAsEveryDefault = true;
    for (const Row& row : defaultRows()) {
        if (row.binding.input != input)
            continue;
        hasDefault = true;
        sameAsEveryDefault = sameAsEveryDefault && row.binding.target == target;
    }
    // An input whose defaults differ from each other can never match them all, so its change is
    // always stored. Without a default, "none" equals having no entry, and the entry is removed.
    const bool forget = hasDefault ? sameAsEveryDefault : target.bindsNothing();
    if (forget) {
        m_changes.erase(name);
        platform::settings::remove(application, section, name);
    } else {
        m_changes[name] = target;
        platform::settings::write(application, section, name, targetText(target));
    }
    emit changed();
}

// Going through bind picks the right form: "none" is stored over a default, while an input without
// one simply loses its entry.
void Bindings::unbind(const ControlInput& input) { bind(input, BindingTarget{QStringLiteral("none"), {}, false}); }

void Bindings::restoreDefaults()
{
    m_changes.clear();
    // Removing the whole section also clears entries that load skipped and that m_changes
    // therefore does not hold.
    platform::settings::removeSection(application, section);
    emit changed();
}

} // namespace prompt
