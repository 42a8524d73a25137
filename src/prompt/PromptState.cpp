/*
 * Gathers one reading of the prompt from AppState, the scroll engine, the script, the timing and
 * the markers, and writes that reading out as JSON. promptState() first takes what holds without a
 * window, then either returns early for an unloaded prompt or goes on to ask the live widgets.
 * toJson() works on the gathered values alone, so it touches no window.
 */
#include "prompt/PromptState.h"

#include "platform/RichTextBox.h"
#include "prompt/PromptMarkers.h"
#include "prompt/PromptTiming.h"
#include "prompt/PromptView.h"
#include "prompt/ReadingHeight.h"
#include "prompt/ScrollEngine.h"
#include "state/AppState.h"
#include "state/Preferences.h"

#include <QJsonArray>
#include <QTextDocument>
#include <algorithm>

using Module1::AppState;

namespace prompt {

namespace {

// Where the view stands in its scroll range. A script shorter than the view is at its end.
double scrollFraction(const platform::RichTextBox& script)
{
    const platform::ScrollBarInfo info = script.verticalScrollInfo();
    // The page takes up part of nMax, so the last reachable position is nMax - nPage + 1: with
    // nMax 999 and nPage 400 the range is 600, and nPos 300 gives 0.5.
    const int range = info.nMax - int(info.nPage) + 1;
    if (range <= 0)
        return 1.0;
    return std::clamp(double(info.nPos) / range, 0.0, 1.0);
}

// The test is for presence, not for the value: a 0 stays the number 0 and only an empty optional
// becomes null.
QJsonValue numberOrNull(const std::optional<double>& value) { return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null); }
QJsonValue numberOrNull(const std::optional<int>& value) { return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null); }

} // namespace

PromptState promptState(PromptView* prompt)
{
    PromptState s;
    s.mirrored = AppState.MirrorOn;
    s.toolbarHidden = AppState.ToolbarHidden;
    // Asking must not load the window: after Exit has unloaded it there is nothing on screen, and
    // nothing laid out, so no time left and no words per minute either.
    if (!prompt || !prompt->isLoaded()) {
        // With no window the speed is the stored one; the fields not set here keep their defaults,
        // so the optionals go out as null.
        s.speed = prefs::readScrollSpeed();
        s.elapsed = PromptTiming::instance().elapsedSeconds();
        return s;
    }
    // This must stay below the check above, because reaching the script would itself load the
    // window.
    platform::RichTextBox& script = prompt->script();
    PromptTiming& timing = PromptTiming::instance();
    // Taken once, so that the time left and the words per minute come from the same layout and
    // speed.
    const Timing now = timing.timing();
    PromptMarkers& markers = PromptMarkers::instance();
    s.shown = prompt->isVisible();
    s.scrolling = prompt->engine().running();
    s.speed = prompt->engine().speed();
    s.position = scrollFraction(script);
    s.paragraph = std::max(0, paragraphAtReadingHeight(script));
    s.paragraphs = script.document()->blockCount();
    s.elapsed = timing.elapsedSeconds();
    s.left = now.secondsLeft;
    s.wordsPerMinute = now.wordsPerMinute;
    s.marker = markers.storyAtReadingHeight();
    for (const Story& story : markers.stories())
        s.markers.push_back({story.marker.title, story.marker.paragraph, story.seconds, story.marker.target});
    return s;
}

QJsonObject PromptState::toJson() const
{
    QJsonArray stories;
    for (const StoryState& story : markers)
        stories.append(QJsonObject{{QLatin1String("name"), story.name},
                                   {QLatin1String("paragraph"), story.paragraph},
                                   {QLatin1String("seconds"), numberOrNull(story.seconds)},
                                   {QLatin1String("target"), numberOrNull(story.target)}});
    // Every key is sent even when its value is null, so a receiver need not test for missing ones.
    return QJsonObject{
        {QLatin1String("shown"), shown},
        {QLatin1String("scrolling"), scrolling},
        {QLatin1String("speed"), speed},
        {QLatin1String("mirrored"), mirrored},
        {QLatin1String("toolbarHidden"), toolbarHidden},
        {QLatin1String("position"), position},
        {QLatin1String("paragraph"), paragraph},
        {QLatin1String("paragraphs"), paragraphs},
        {QLatin1String("elapsed"), elapsed},
        {QLatin1String("left"), numberOrNull(left)},
        {QLatin1String("wpm"), numberOrNull(wordsPerMinute)},
        {QLatin1String("marker"), numberOrNull(marker)},
        {QLatin1String("markers"), stories},
    };
}

} // namespace prompt
