#pragma once

#include "prompt/Actions.h"
#include "prompt/ControlInput.h"

#include <QObject>
#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace prompt {

// What an input invokes: an action with its parameters, or nothing ("none", a default taken
// away). A control change may stand for the speed itself: an expression pedal's travel.
struct BindingTarget {
    QString action; // "none" binds nothing
    ActionParameters parameters;
    bool pedal = false; // "speed pedal": the control change's value sets the speed

    bool bindsNothing() const { return action == QLatin1String("none"); }
    friend bool operator==(const BindingTarget&, const BindingTarget&) = default;
};

// The target as the settings store keeps it: "forward", "speed delta=5", "mirror on=true",
// "marker index=2", "marker name=A12 Council" (a name last, to the end), "speed pedal", "none".
QString targetText(const BindingTarget& target);
// The target a stored text stands for, checked against the action table (an unknown action,
// parameters the action does not take, or a value out of range give nothing). A pedal only suits
// a control change.
std::optional<BindingTarget> parseTargetText(const QString& text, const ControlInput& input);

struct Binding {
    ControlInput input;
    BindingTarget target;
};

// The one table of controls: every input that invokes an action. The defaults are the prompt's
// own keys and, while Clicker Keys is on, the clicker's; the operator's changes are kept in the
// settings store (application "Lecta2.0", section "Bindings"), one entry per changed input, and
// win over the defaults.
class Bindings : public QObject {
    Q_OBJECT
public:
    static Bindings& instance();

    // Reads the operator's changes from the store; a damaged entry is skipped, the rest kept.
    void load();

    struct KeyMatch {
        BindingTarget target;
        // Used up: the key goes no further (a clicker's keys, and every key the operator bound);
        // otherwise it also reaches the focused control, as the prompt's own keys always have.
        bool usedUp;
    };
    // What a key press (modifier mask: 1 Shift, 2 Ctrl, 4 Alt) invokes, if anything.
    std::optional<KeyMatch> forKey(int keyCode, int shiftMask, bool clickerKeysOn) const;
    // What a MIDI note or control change invokes, if anything.
    std::optional<BindingTarget> forMidi(const ControlInput& input) const;

    // The table as it stands, for the Controls dialog: the defaults (the clicker's first, as they
    // win while Clicker Keys is on) with the operator's changes in their place, then the inputs
    // the operator added.
    struct Row {
        Binding binding;
        bool clicker; // a clicker key: acts only while Clicker Keys is on
        bool changed; // the operator's, not the default
    };
    std::vector<Row> rows() const;
    // The operator's changes, by input name.
    const std::map<QString, BindingTarget>& changes() const { return m_changes; }

    // Binds the input (stored at once); a target equal to every default of the input just forgets
    // the change.
    void bind(const ControlInput& input, const BindingTarget& target);
    // The input does nothing: "none" over a default, or the operator's own binding forgotten.
    void unbind(const ControlInput& input);
    // Forgets every change: the default keys, exactly.
    void restoreDefaults();

    // The defaults alone, as rows.
    static std::vector<Row> defaultRows();

signals:
    void changed();

private:
    Bindings() = default;
    std::map<QString, BindingTarget> m_changes;
};

} // namespace prompt
