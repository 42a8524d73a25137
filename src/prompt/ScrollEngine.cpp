// The scroll engine: the prompt moves by an accumulator of its own, never by relative amounts.
#include "state/AppState.h"
#include "state/Preferences.h"
#include "prompt/Display.h"
#include "prompt/SpeedMapping.h"
#include "prompt/frmPrompt.h"
#include "prompt/VoiceFollowing.h"
#include "prompt/ScriptOperations.h"
#include "script/EndMarker.h"
#include "platform/Shell.h"

#include <limits>

using Module1::AppState;

namespace {

// The accumulator saturates at its 32-bit limits instead of wrapping: a run that never meets the
// end (days at full speed) stays where it is rather than jumping to the other end of the script.
std::int32_t saturatingAdd(std::int32_t position, std::int16_t step)
{
    const std::int64_t sum = std::int64_t(position) + std::int64_t(step);
    if (sum > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}

} // namespace

// A speed set by hand (keys, wheel, a drag, the remote) ends following: the operator wins.
void frmPrompt::Slider_Change()
{
    VoiceFollowing::instance().operatorTookOver();
    ApplySpeed();
}
void frmPrompt::Slider_Scroll()
{
    VoiceFollowing::instance().operatorTookOver();
    ApplySpeed();
}

void frmPrompt::ApplySpeed()
{
    const auto setting = prompt::speedSetting(Slider().value());
    if (!setting)
        return;
    // In this order: the second timer, the interval, the step.
    if (!setting->secondTimer)
        Timer1().setEnabled(false);
    else if (cmdScroll().text() == stopScrollCaption)
        Timer1().setEnabled(true);
    Timer().setInterval(setting->interval);
    AppState.ScrollStep = setting->step;
}

void frmPrompt::sendScrollPoint() { RichTextBox1().setScrollPos(QPoint(ScrollPoint.x, ScrollPoint.y)); }

void frmPrompt::readScrollPoint()
{
    const QPoint p = RichTextBox1().scrollPos();
    ReadPoint.x = p.x();
    ReadPoint.y = p.y();
    ScrollPoint.y = ReadPoint.y;
}

void frmPrompt::stopScrollDirectly()
{
    Timer().setEnabled(false);
    Timer1().setEnabled(false);
    cmdScroll().setText(startScrollCaption);
}

void frmPrompt::jumpTo(std::int32_t position)
{
    if (Timer().Enabled()) {
        // The accumulator is the run's place: the next tick moves on from the new one.
        ScrollPoint.y = position;
        sendScrollPoint();
        return;
    }
    RichTextBox1().setScrollPos(QPoint(ScrollPoint.x, position));
    readScrollPoint();
}

void frmPrompt::Timer_Timer()
{
    if (ScrollPoint.y < 0) {
        // A reverse run went past the top on the previous tick.
        stopScrollDirectly();
        if (Slider().value() < 0)
            Slider().setValue(1);
        if (AppState.ToolbarHidden)
            Module1::SetToolbarHidden(false);
    } else if (Slider().value() != 0) {
        ScrollPoint.y = saturatingAdd(ScrollPoint.y, AppState.ScrollStep);
        sendScrollPoint();
    }

    AppState.ScrollInfo = RichTextBox1().verticalScrollInfo();

    const double H = RichTextBox1().height();
    if (H - 1 + AppState.ScrollInfo.nPos == double(AppState.ScrollInfo.nMax) && Slider().value() > 0) {
        stopScrollDirectly();
        platform::beep();
    }
}

void frmPrompt::Timer1_Timer()
{
    ScrollPoint.y = saturatingAdd(ScrollPoint.y, AppState.ScrollStep);
    sendScrollPoint();
}

void frmPrompt::cmdScroll_Click()
{
    Module1::AppendEndMarker();
    readScrollPoint();
    if (Timer().Enabled()) {
        stopScrollDirectly();
        return;
    }
    if (RichTextBox1().TextLength() <= 100)
        return;
    Timer().setEnabled(true);
    if (const auto setting = prompt::speedSetting(Slider().value()); setting && setting->secondTimer)
        Timer1().setEnabled(true);
    cmdScroll().setText(stopScrollCaption);
    Slider().setFocus();
}

void frmPrompt::cmdTop_Click()
{
    ScrollPoint.y = 0;
    sendScrollPoint();
    if (cmdScroll().text() == stopScrollCaption && !AppState.ToolbarHidden) {
        if (Slider().value() < 0)
            Slider().setValue(1);
        stopScrollDirectly();
        cmdScroll().setFocus();
    }
    emit SentToTop();
}

void frmPrompt::cmdEnd_Click()
{
    RichTextBox1().setSelLength(0);
    Module1::AppendEndMarker();
    RichTextBox1().Find(script::endMarkerWord);
    RichTextBox1().setSelLength(0);
    readScrollPoint();
    if (Slider().value() >= 0 && cmdScroll().text() == stopScrollCaption)
        stopScrollDirectly();
    Slider().setFocus();
}

void frmPrompt::cmdClose_Click()
{
    stopScrollDirectly();
    prefs::writeScrollSpeed(Slider().value());
    Hide();
    emit Closed();
}
