// The scroll engine: the prompt moves by an accumulator of its own, never by relative amounts.
#include "prompt/ScrollEngine.h"

#include "platform/RichTextBox.h"
#include "platform/Shell.h"
#include "platform/Slider.h"
#include "platform/Timer.h"
#include "prompt/Display.h"
#include "prompt/ScriptOperations.h"
#include "prompt/SpeedMapping.h"
#include "script/EndMarker.h"
#include "state/AppState.h"

#include <QPushButton>
#include <QScrollBar>
#include <limits>
#include <utility>

using Module1::AppState;

namespace prompt {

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

ScrollEngine::ScrollEngine(ScrollControls controls, QObject* parent) : QObject(parent), m_controls(std::move(controls)) {}

void ScrollEngine::watch()
{
    // Whoever moves the view (a run, a jump, the wheel, the scroll bar, a new script), sets the
    // speed or starts and stops the run: the engine tells it, at the moment the control changes.
    connect(m_controls.script().verticalScrollBar(), &QScrollBar::valueChanged, this, &ScrollEngine::positionChanged);
    connect(&m_controls.speed(), &QSlider::valueChanged, this, &ScrollEngine::speedChanged);
    connect(&m_controls.stepTimer(), &platform::Timer::EnabledChanged, this, &ScrollEngine::runningChanged);
}

bool ScrollEngine::running() const { return m_controls.stepTimer().Enabled(); }

int ScrollEngine::speed() const { return m_controls.speed().value(); }

QString ScrollEngine::startStopCaption() const { return m_controls.startStop().text(); }

void ScrollEngine::applySpeed()
{
    const auto setting = prompt::speedSetting(speed());
    if (!setting)
        return;
    // In this order: the second timer, the interval, the step.
    if (!setting->secondTimer)
        m_controls.secondTimer().setEnabled(false);
    else if (m_controls.startStop().text() == stopScrollCaption)
        m_controls.secondTimer().setEnabled(true);
    m_controls.stepTimer().setInterval(setting->interval);
    AppState.ScrollStep = setting->step;
}

void ScrollEngine::sendPoint() { m_controls.script().setScrollPos(QPoint(point.x, point.y)); }

void ScrollEngine::readPoint()
{
    const QPoint p = m_controls.script().scrollPos();
    readBack.x = p.x();
    readBack.y = p.y();
    point.y = readBack.y;
}

void ScrollEngine::stop()
{
    m_controls.stepTimer().setEnabled(false);
    m_controls.secondTimer().setEnabled(false);
    m_controls.startStop().setText(startScrollCaption);
}

void ScrollEngine::jumpTo(std::int32_t position)
{
    if (running()) {
        // The accumulator is the run's place: the next tick moves on from the new one.
        point.y = position;
        sendPoint();
        return;
    }
    m_controls.script().setScrollPos(QPoint(point.x, position));
    readPoint();
}

void ScrollEngine::tick()
{
    platform::Slider& slider = m_controls.speed();
    if (point.y < 0) {
        // A reverse run went past the top on the previous tick.
        stop();
        if (slider.value() < 0)
            slider.setValue(1);
        if (AppState.ToolbarHidden)
            Module1::SetToolbarHidden(false);
    } else if (slider.value() != 0) {
        point.y = saturatingAdd(point.y, AppState.ScrollStep);
        sendPoint();
    }

    platform::RichTextBox& script = m_controls.script();
    AppState.ScrollInfo = script.verticalScrollInfo();

    const double H = script.height();
    if (H - 1 + AppState.ScrollInfo.nPos == double(AppState.ScrollInfo.nMax) && slider.value() > 0) {
        stop();
        platform::beep();
    }
}

void ScrollEngine::secondTick()
{
    point.y = saturatingAdd(point.y, AppState.ScrollStep);
    sendPoint();
}

void ScrollEngine::startStop()
{
    Module1::AppendEndMarker();
    readPoint();
    if (running()) {
        stop();
        return;
    }
    if (m_controls.script().TextLength() <= 100)
        return;
    m_controls.stepTimer().setEnabled(true);
    if (const auto setting = prompt::speedSetting(speed()); setting && setting->secondTimer)
        m_controls.secondTimer().setEnabled(true);
    m_controls.startStop().setText(stopScrollCaption);
    m_controls.speed().setFocus();
}

void ScrollEngine::toTop()
{
    point.y = 0;
    sendPoint();
    if (m_controls.startStop().text() == stopScrollCaption && !AppState.ToolbarHidden) {
        platform::Slider& slider = m_controls.speed();
        if (slider.value() < 0)
            slider.setValue(1);
        stop();
        m_controls.startStop().setFocus();
    }
}

void ScrollEngine::toEnd()
{
    platform::RichTextBox& script = m_controls.script();
    script.setSelLength(0);
    Module1::AppendEndMarker();
    script.Find(script::endMarkerWord);
    script.setSelLength(0);
    readPoint();
    if (speed() >= 0 && m_controls.startStop().text() == stopScrollCaption)
        stop();
    m_controls.speed().setFocus();
}

} // namespace prompt
