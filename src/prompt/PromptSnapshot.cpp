#include "prompt/PromptSnapshot.h"

#include "prompt/PromptLayout.h"
#include "prompt/PromptMarkers.h"
#include "prompt/PromptTiming.h"
#include "prompt/ReadingHeight.h"
#include "prompt/frmPrompt.h"
#include "state/AppState.h"
#include "state/Preferences.h"

#include <QAbstractTextDocumentLayout>
#include <QJsonArray>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

using Module1::AppState;

namespace prompt {

namespace {

// Where the view stands in its scroll range. A script shorter than the view is at its end.
double scrollFraction(const platform::RichTextBox& script)
{
    const platform::ScrollBarInfo info = script.verticalScrollInfo();
    const int range = info.nMax - int(info.nPage) + 1;
    if (range <= 0)
        return 1.0;
    return std::clamp(double(info.nPos) / range, 0.0, 1.0);
}

QJsonValue numberOrNull(const std::optional<double>& value) { return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null); }
QJsonValue numberOrNull(const std::optional<int>& value) { return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null); }

QJsonArray storyList(const std::vector<Story>& stories)
{
    QJsonArray list;
    for (const Story& s : stories)
        list.append(QJsonObject{{QLatin1String("name"), s.marker.title},
                                {QLatin1String("paragraph"), s.marker.paragraph},
                                {QLatin1String("seconds"), numberOrNull(s.seconds)},
                                {QLatin1String("target"), numberOrNull(s.marker.target)}});
    return list;
}

} // namespace

bool promptScrolling()
{
    frmPrompt& p = frmPrompt::instance();
    return p.isLoaded() && p.Timer().Enabled();
}

QJsonObject promptSnapshot()
{
    frmPrompt& p = frmPrompt::instance();
    // Asking must not load the window: after Exit has unloaded it there is nothing on screen, and
    // nothing laid out, so no time left and no words per minute either.
    if (!p.isLoaded())
        return QJsonObject{{QLatin1String("shown"), false},
                           {QLatin1String("scrolling"), false},
                           {QLatin1String("speed"), prefs::readScrollSpeed()},
                           {QLatin1String("mirrored"), AppState.MirrorOn},
                           {QLatin1String("toolbarHidden"), AppState.ToolbarHidden},
                           {QLatin1String("position"), 0.0},
                           {QLatin1String("paragraph"), 0},
                           {QLatin1String("paragraphs"), 0},
                           {QLatin1String("elapsed"), PromptTiming::instance().elapsedSeconds()},
                           {QLatin1String("left"), QJsonValue::Null},
                           {QLatin1String("wpm"), QJsonValue::Null},
                           {QLatin1String("marker"), QJsonValue::Null},
                           {QLatin1String("markers"), QJsonArray()}};
    platform::RichTextBox& script = p.RichTextBox1();
    PromptTiming& timing = PromptTiming::instance();
    const Timing now = timing.timing();
    PromptMarkers& markers = PromptMarkers::instance();
    return QJsonObject{
        {QLatin1String("shown"), p.isVisible()},
        {QLatin1String("scrolling"), p.Timer().Enabled()},
        {QLatin1String("speed"), p.Slider().value()},
        {QLatin1String("mirrored"), AppState.MirrorOn},
        {QLatin1String("toolbarHidden"), AppState.ToolbarHidden},
        {QLatin1String("position"), scrollFraction(script)},
        {QLatin1String("paragraph"), std::max(0, paragraphAtReadingHeight(script))},
        {QLatin1String("paragraphs"), script.document()->blockCount()},
        // Reading time in seconds and words per minute; null where there is none (speed 0).
        {QLatin1String("elapsed"), timing.elapsedSeconds()},
        {QLatin1String("left"), numberOrNull(now.secondsLeft)},
        {QLatin1String("wpm"), numberOrNull(now.wordsPerMinute)},
        // The running order: the story at the reading height (null above the first marker or
        // without markers) and every story with its read time at this speed and its target.
        {QLatin1String("marker"), numberOrNull(markers.storyAtReadingHeight())},
        {QLatin1String("markers"), storyList(markers.stories())},
    };
}

} // namespace prompt
