#include "prompt/PromptSnapshot.h"

#include "prompt/PromptLayout.h"
#include "prompt/PromptTiming.h"
#include "prompt/frmPrompt.h"
#include "state/AppState.h"
#include "state/Preferences.h"

#include <QAbstractTextDocumentLayout>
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

// The paragraph that stands level with the middle of the reader cue.
int paragraphAtReadingHeight(platform::RichTextBox& script)
{
    QTextDocument* document = script.document();
    const double readingY = double(AppState.ScreenHeight) / cueHeightSteps * AppState.CueHeight + cueMarkerSize.height() / 2.0;
    const QPointF point(document->documentMargin() + 1, script.scrollPos().y() + readingY);
    int position = document->documentLayout()->hitTest(point, Qt::FuzzyHit);
    if (position < 0)
        position = std::max(0, document->characterCount() - 1);
    return document->findBlock(position).blockNumber();
}

QJsonValue numberOrNull(const std::optional<double>& value) { return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null); }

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
                           {QLatin1String("wpm"), QJsonValue::Null}};
    platform::RichTextBox& script = p.RichTextBox1();
    PromptTiming& timing = PromptTiming::instance();
    const Timing now = timing.timing();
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
    };
}

} // namespace prompt
