#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace prompt {

// Where an action came from. Those who watch the operator (the voice follower pauses on manual
// input) tell the hands on the rig from the program's own helpers by this.
enum class ActionSource {
    Key,      // the prompt window's keyboard, clicker keys included
    Mouse,    // a click on the script
    Toolbar,  // a button of the prompt's toolbar
    Menu,     // a menu item or a button of the main window
    Remote,   // the network remote
    Osc,      // a show controller's OSC messages
    Midi,     // a MIDI pedal, button or fader on the rig
    Follower, // the voice follower
    Program,  // anything else inside the program
};
QString sourceName(ActionSource source);

// The parameters an action may take. Absent means "not given": toolbar and mirror then toggle.
struct ActionParameters {
    std::optional<int> value;    // speed: the slider value, -53 to 53
    std::optional<int> delta;    // speed: steps from the current value; the result stops at the range's ends
    std::optional<bool> hidden;  // toolbar: hidden (true) or shown (false)
    std::optional<bool> on;      // mirror: mirrored (true) or not (false)
    std::optional<int> index;    // marker: the marker's index, 0 for the first
    std::optional<QString> name; // marker: the marker's name; setMarker: the name to give it

    static ActionParameters speedValue(int v)
    {
        ActionParameters p;
        p.value = v;
        return p;
    }
    static ActionParameters speedDelta(int d)
    {
        ActionParameters p;
        p.delta = d;
        return p;
    }
    static ActionParameters toolbarHidden(bool h)
    {
        ActionParameters p;
        p.hidden = h;
        return p;
    }
    static ActionParameters mirrorOn(bool o)
    {
        ActionParameters p;
        p.on = o;
        return p;
    }
    static ActionParameters markerIndex(int i)
    {
        ActionParameters p;
        p.index = i;
        return p;
    }
    static ActionParameters markerName(const QString& n)
    {
        ActionParameters p;
        p.name = n;
        return p;
    }

    friend bool operator==(const ActionParameters&, const ActionParameters&) = default;
};

struct ActionRequest {
    QString name;
    ActionParameters parameters;
    ActionSource source = ActionSource::Program;
};

// What became of a request: done, or refused with a sentence saying why (nothing changed then).
struct ActionResult {
    bool ok = true;
    QString message;
    static ActionResult done() { return {}; }
    static ActionResult refused(const QString& why) { return {false, why}; }
};

// Which parameters an action takes; anything else in a request is refused.
// Marker: an index or a name, one of them; Name: a name or nothing.
enum class ActionParameter { None, Speed, Hidden, On, Marker, Name };

// One row of the action table.
struct ActionInfo {
    const char* name;
    ActionParameter parameter;
    bool remote;           // offered to the network remote (never anything that opens files or dialogs)
    bool needsShownPrompt; // meaningful only while the prompt window is on screen
    ActionResult (*run)(const ActionParameters& parameters);
};

// The table, in the order the documentation lists it.
const std::vector<ActionInfo>& actionTable();
const ActionInfo* findAction(const QString& name);
// Why these parameters do not suit the action, or nothing when they do.
std::optional<QString> parameterProblem(const ActionInfo& action, const ActionParameters& parameters);
// The names the remote (and OSC) may invoke.
QStringList remoteActionNames();

// Every operator command of the prompt goes through here: keys, menus, toolbar, clicks, the remote
// and the voice follower. Actions run on the user-interface thread, one after the other, in the
// order they arrive; Invoked reports each one that ran.
class Actions : public QObject {
    Q_OBJECT
public:
    static Actions& instance();

    // Runs the action now. User-interface thread only.
    ActionResult invoke(const ActionRequest& request);
    // Whether the action would run now, without running it: the refusal invoke would give, or done.
    ActionResult check(const ActionRequest& request) const;
    ActionResult invoke(const QString& name, ActionSource source, const ActionParameters& parameters = {});
    // From any thread: queues the action behind those already queued and calls `done` with the
    // result on the user-interface thread once it has run.
    void post(ActionRequest request, std::function<void(const ActionResult&)> done = {});

    // Showing the prompt is the main window's operation ("Show Prompt"); the window above registers
    // it here. It returns a refusal when there is nothing to show.
    using ShowPrompt = std::function<ActionResult()>;
    void setShowPrompt(ShowPrompt show) { m_showPrompt = std::move(show); }
    ActionResult showPrompt() const;

    // The operator commanded the prompt by hand, not through an action (the speed slider dragged
    // or turned with the wheel): whatever steers the prompt by itself gives way.
    void noteOperatorTookOver() { emit OperatorTookOver(); }

signals:
    void OperatorTookOver();
    // An action ran (successfully) with these parameters, from this source.
    void Invoked(const QString& name, prompt::ActionSource source, const prompt::ActionParameters& parameters);

private:
    Actions();
    ShowPrompt m_showPrompt;
};

} // namespace prompt

Q_DECLARE_METATYPE(prompt::ActionSource)
Q_DECLARE_METATYPE(prompt::ActionParameters)
