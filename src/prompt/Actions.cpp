// The operator's commands as one table of named actions, and the one place that runs them.
#include "prompt/Actions.h"

#include "prompt/Display.h"
#include "prompt/MarkerActions.h"
#include "prompt/Rig.h"
#include "prompt/ScriptOperations.h"
#include "prompt/VoiceFollowing.h"
#include "prompt/frmPrompt.h"
#include "state/AppState.h"
#include "state/Preferences.h"

#include <QApplication>
#include <QThread>
#include <algorithm>
#include <cstdlib>

using Module1::AppState;

namespace prompt {

namespace {

frmPrompt& thePrompt() { return frmPrompt::instance(); }
bool scrolling() { return thePrompt().engine().running(); }

// Speed steps stop at the ends of the slider's range rather than being ignored there.
void stepSlider(int delta)
{
    platform::Slider& slider = thePrompt().Slider();
    slider.setValue(std::clamp(slider.value() + delta, slider.minimum(), slider.maximum()));
}

ActionResult forward(const ActionParameters&)
{
    frmPrompt& p = thePrompt();
    if (p.cmdScroll().text() == frmPrompt::startScrollCaption && p.Slider().value() <= 0)
        p.Slider().setValue(1);
    p.cmdScroll_Click();
    return ActionResult::done();
}

ActionResult reverse(const ActionParameters&)
{
    frmPrompt& p = thePrompt();
    if (p.cmdScroll().text() == frmPrompt::startScrollCaption && p.Slider().value() >= 0)
        p.Slider().setValue(-1);
    p.cmdScroll_Click();
    return ActionResult::done();
}

ActionResult stop(const ActionParameters&)
{
    if (scrolling())
        thePrompt().engine().stop();
    return ActionResult::done();
}

ActionResult scroll(const ActionParameters&)
{
    thePrompt().cmdScroll_Click();
    return ActionResult::done();
}

ActionResult faster(const ActionParameters&)
{
    stepSlider(1);
    return ActionResult::done();
}

ActionResult slower(const ActionParameters&)
{
    stepSlider(-1);
    return ActionResult::done();
}

ActionResult speed(const ActionParameters& parameters)
{
    if (parameters.value)
        thePrompt().Slider().setValue(*parameters.value);
    else
        stepSlider(*parameters.delta);
    return ActionResult::done();
}

ActionResult top(const ActionParameters&)
{
    thePrompt().cmdTop_Click();
    return ActionResult::done();
}

ActionResult end(const ActionParameters&)
{
    thePrompt().cmdEnd_Click();
    return ActionResult::done();
}

ActionResult toolbar(const ActionParameters& parameters)
{
    Module1::SetToolbarHidden(parameters.hidden.value_or(!AppState.ToolbarHidden));
    return ActionResult::done();
}

ActionResult mirror(const ActionParameters& parameters)
{
    Module1::SetMirrorText(parameters.on.value_or(!AppState.MirrorOn));
    return ActionResult::done();
}

ActionResult show(const ActionParameters&) { return Actions::instance().showPrompt(); }

ActionResult close(const ActionParameters&)
{
    thePrompt().cmdClose_Click();
    return ActionResult::done();
}

ActionResult selectAll(const ActionParameters&)
{
    thePrompt().cmdAll_Click();
    return ActionResult::done();
}

ActionResult setup(const ActionParameters&)
{
    thePrompt().cmdSetup_Click();
    return ActionResult::done();
}

ActionResult open(const ActionParameters&)
{
    thePrompt().cmdOpen_Click();
    return ActionResult::done();
}

ActionResult save(const ActionParameters&)
{
    thePrompt().cmdSave_Click();
    return ActionResult::done();
}

ActionResult clear(const ActionParameters&)
{
    // Empties the script (as one step Ctrl+Z takes back, its unsaved changes kept for recovery)
    // and forgets its file name; the scroll is left alone and no end marker is added.
    Module1::EmptyScriptUndoably();
    return ActionResult::done();
}

ActionResult undoClear(const ActionParameters&)
{
    if (!Module1::TakeBackEmptying())
        return ActionResult::refused(QStringLiteral("there is no emptied script to bring back"));
    return ActionResult::done();
}

// A presenter's clicker: Next starts a forward run, then speeds it up by one.
ActionResult next(const ActionParameters& parameters)
{
    if (!scrolling())
        return forward(parameters);
    if (thePrompt().Slider().value() > 0)
        stepSlider(1);
    return ActionResult::done();
}

// Previous slows a forward speed by one, never below the slowest forward speed.
ActionResult previous(const ActionParameters&)
{
    platform::Slider& slider = thePrompt().Slider();
    if (slider.value() > 1)
        slider.setValue(slider.value() - 1);
    return ActionResult::done();
}

// Following the voice on or off; without "on" it switches.
ActionResult followVoice(const ActionParameters& parameters)
{
    VoiceFollowing& following = VoiceFollowing::instance();
    following.setFollowVoice(parameters.on.value_or(!following.isFollowing()));
    return ActionResult::done();
}

} // namespace

QString sourceName(ActionSource source)
{
    switch (source) {
    case ActionSource::Key:
        return QStringLiteral("key");
    case ActionSource::Mouse:
        return QStringLiteral("mouse");
    case ActionSource::Toolbar:
        return QStringLiteral("toolbar");
    case ActionSource::Menu:
        return QStringLiteral("menu");
    case ActionSource::Remote:
        return QStringLiteral("remote");
    case ActionSource::Osc:
        return QStringLiteral("osc");
    case ActionSource::Midi:
        return QStringLiteral("midi");
    case ActionSource::Follower:
        return QStringLiteral("follower");
    case ActionSource::Program:
        break;
    }
    return QStringLiteral("program");
}

namespace {

// A marker's name is a line of a running order, not a paragraph.
constexpr qsizetype maxMarkerNameLength = 200;

// The widest step a delta may ask for: from one end of the range to the other.
constexpr int widestSpeedDelta = prefs::scrollSpeedMaximum - prefs::scrollSpeedMinimum;
} // namespace

std::optional<QString> parameterProblem(const ActionInfo& action, const ActionParameters& p)
{
    const QString name = QString::fromLatin1(action.name);
    const bool speedGiven = p.value || p.delta;
    if (action.parameter != ActionParameter::Speed && speedGiven)
        return QStringLiteral("%1 takes no value or delta").arg(name);
    if (action.parameter != ActionParameter::Hidden && p.hidden)
        return QStringLiteral("%1 takes no hidden").arg(name);
    if (action.parameter != ActionParameter::On && p.on)
        return QStringLiteral("%1 takes no on").arg(name);
    if (action.parameter != ActionParameter::Marker && p.index)
        return QStringLiteral("%1 takes no index").arg(name);
    if (action.parameter != ActionParameter::Marker && action.parameter != ActionParameter::Name && p.name)
        return QStringLiteral("%1 takes no name").arg(name);
    if (action.parameter == ActionParameter::Marker && p.index.has_value() == p.name.has_value())
        return QStringLiteral("marker takes either an index or a name");
    if (p.name && p.name->simplified().isEmpty())
        return QStringLiteral("a marker's name must not be empty");
    if (p.name && p.name->size() > maxMarkerNameLength)
        return QStringLiteral("a marker's name must be at most %1 characters").arg(maxMarkerNameLength);
    if (action.parameter == ActionParameter::Speed) {
        if (p.value.has_value() == p.delta.has_value())
            return QStringLiteral("speed takes either a value or a delta");
        if (p.value && (*p.value < prefs::scrollSpeedMinimum || *p.value > prefs::scrollSpeedMaximum))
            return QStringLiteral("speed value must lie between %1 and %2")
                .arg(prefs::scrollSpeedMinimum)
                .arg(prefs::scrollSpeedMaximum);
        if (p.delta && std::abs(*p.delta) > widestSpeedDelta)
            return QStringLiteral("speed delta must lie between %1 and %2").arg(-widestSpeedDelta).arg(widestSpeedDelta);
    }
    return std::nullopt;
}

const std::vector<ActionInfo>& actionTable()
{
    using P = ActionParameter;
    // name, parameters, offered to the remote, needs the prompt on screen, what it does
    static const std::vector<ActionInfo> table = {
        {"forward", P::None, true, true, forward},
        {"reverse", P::None, true, true, reverse},
        {"stop", P::None, true, true, stop},
        {"faster", P::None, true, false, faster},
        {"slower", P::None, true, false, slower},
        {"speed", P::Speed, true, false, speed},
        {"top", P::None, true, true, top},
        {"end", P::None, true, true, end},
        {"toolbar", P::Hidden, true, true, toolbar},
        {"mirror", P::On, true, false, mirror},
        {"show", P::None, true, false, show},
        {"close", P::None, true, true, close},
        {"nextMarker", P::None, true, true, nextMarker},
        {"previousMarker", P::None, true, true, previousMarker},
        {"marker", P::Marker, true, true, goToMarker},
        {"setMarker", P::Name, true, true, setMarker},
        {"removeMarker", P::None, true, true, removeMarker},
        // Only from inside the program: these open dialogs or files, or change the script.
        {"scroll", P::None, false, true, scroll},
        {"selectAll", P::None, false, true, selectAll},
        {"setup", P::None, false, true, setup},
        {"open", P::None, false, true, open},
        {"save", P::None, false, true, save},
        {"clear", P::None, false, true, clear},
        {"undoClear", P::None, false, true, undoClear},
        {"next", P::None, false, true, next},
        {"previous", P::None, false, true, previous},
        {"followVoice", P::On, false, false, followVoice},
    };
    return table;
}

const ActionInfo* findAction(const QString& name)
{
    for (const ActionInfo& action : actionTable())
        if (name == QLatin1String(action.name))
            return &action;
    return nullptr;
}

QStringList remoteActionNames()
{
    QStringList names;
    for (const ActionInfo& action : actionTable())
        if (action.remote)
            names << QString::fromLatin1(action.name);
    return names;
}

Actions::Actions()
{
    // Invoked crosses threads and reaches queued connections with these as arguments.
    qRegisterMetaType<prompt::ActionSource>();
    qRegisterMetaType<prompt::ActionParameters>();
}

Actions& Actions::instance()
{
    static Actions* actions = new Actions; // lives for the whole run
    return *actions;
}

ActionResult Actions::invoke(const QString& name, ActionSource source, const ActionParameters& parameters)
{
    return invoke(ActionRequest{name, parameters, source});
}

ActionResult Actions::invoke(const ActionRequest& request)
{
    Q_ASSERT(QThread::currentThread() == thread());
    if (const ActionResult possible = check(request); !possible.ok)
        return possible;
    const ActionResult result = findAction(request.name)->run(request.parameters);
    if (result.ok)
        emit Invoked(request.name, request.source, request.parameters);
    return result;
}

ActionResult Actions::check(const ActionRequest& request) const
{
    const ActionInfo* action = findAction(request.name);
    if (!action)
        return ActionResult::refused(QStringLiteral("unknown action"));
    // What comes over a network only reaches the actions offered to the remote.
    const bool fromNetwork = request.source == ActionSource::Remote || request.source == ActionSource::Osc;
    if (fromNetwork && !action->remote)
        return ActionResult::refused(QStringLiteral("unknown action"));
    if (const auto problem = parameterProblem(*action, request.parameters))
        return ActionResult::refused(*problem);
    // A modal dialog owns the program until it closes; nothing from outside acts behind its back.
    if (QApplication::activeModalWidget())
        return ActionResult::refused(QStringLiteral("a dialog is open in the program"));
    // The prompt's own keys, clicks and buttons only reach it while it is on screen.
    const bool fromPromptWindow =
        request.source == ActionSource::Key || request.source == ActionSource::Mouse || request.source == ActionSource::Toolbar;
    if (action->needsShownPrompt && !fromPromptWindow && !thePrompt().isVisible())
        return ActionResult::refused(QStringLiteral("the prompt is not shown"));
    return ActionResult::done();
}

void Actions::post(ActionRequest request, std::function<void(const ActionResult&)> done)
{
    // Queued calls into one thread run in the order they were queued, whichever thread queued them.
    QMetaObject::invokeMethod(
        this,
        [this, request = std::move(request), done = std::move(done)] {
            const ActionResult result = invoke(request);
            if (done)
                done(result);
        },
        Qt::QueuedConnection);
}

ActionResult Actions::showPrompt() const
{
    if (!m_showPrompt)
        return ActionResult::refused(QStringLiteral("the prompt cannot be shown from here"));
    return m_showPrompt();
}

} // namespace prompt
