#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>

class QPushButton;

namespace platform {
class RichTextBox;
class Slider;
class Timer;
} // namespace platform

struct POINTAPI {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

namespace prompt {

// The Start/Stop button's caption always tells whether the prompt scrolls.
inline const QString startScrollCaption = QStringLiteral("Start Scroll");
inline const QString stopScrollCaption = QStringLiteral("Stop Scroll");

// The prompt window's controls the scroll engine works on. Each reaches its control as the
// window's own accessors do: reaching one loads the window (hidden) when it is not loaded.
struct ScrollControls {
    std::function<platform::RichTextBox&()> script;
    std::function<platform::Slider&()> speed;      // the speed slider: its value is the speed
    std::function<platform::Timer&()> stepTimer;   // every run's step
    std::function<platform::Timer&()> secondTimer; // the second step of the fastest speeds
    std::function<QPushButton&()> startStop;       // its caption tells whether the prompt scrolls
};

// The scroll engine: the prompt moves by an accumulator of its own, never by relative amounts. It
// adds the signed step to the accumulator on every tick and sets the script's view to that
// absolute position; it reads the view back only at the start/stop toggle and when the view jumps
// to the end. What it changes it tells: the position it sets, whether it runs, the speed.
class ScrollEngine : public QObject {
    Q_OBJECT
public:
    explicit ScrollEngine(ScrollControls controls, QObject* parent = nullptr);
    // Follows the controls; the window calls this each time it loads them.
    void watch();

    POINTAPI point;    // the accumulator: where the view should be, unclamped
    POINTAPI readBack; // where the view was when last read back

    // Whether a run is on, and the speed (the slider's value, -53..53, negative backwards; 0
    // stands still).
    bool running() const;
    int speed() const;
    // The Start/Stop button's caption, as other views of the prompt show it.
    QString startStopCaption() const;

    // The step timer's tick: stops a reverse run that went past the top, moves on, and stops a
    // forward run at the end of the script with a beep.
    void tick();
    // The second timer's tick: one more step.
    void secondTick();
    // The slider's value to step, interval and second timer.
    void applySpeed();
    // Starts a run, or stops the one on; a script of 100 characters or fewer does not run.
    void startStop();
    // Back to the top of the script; a run on stops there unless the toolbar is hidden.
    void toTop();
    // To the end marker; a forward run stops.
    void toEnd();
    // Stops the run at once, where it is.
    void stop();
    // Moves the view to a scroll position (a marker) without stopping: a run goes on from there
    // at its speed.
    void jumpTo(std::int32_t position);

    // The accumulator to the script's view, and the view back into the accumulator.
    void sendPoint();
    void readPoint();

signals:
    // The script's view moved, by the engine or by anything else.
    void positionChanged(int y);
    // A run started or stopped.
    void runningChanged(bool running);
    // The speed slider's value changed.
    void speedChanged(int speed);

private:
    ScrollControls m_controls;
};

} // namespace prompt
