#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Reading time in human units, worked out from the laid-out script and the scroll engine's own
// speed table: the engine moves a whole number of pixels per tick at a fixed tick interval, so
// the time a run takes is known to the tick before it starts.
namespace prompt {

// One line of the laid-out script, in document pixels.
struct LaidOutLine {
    double top = 0;
    double height = 0;
    int words = 0; // the words that begin on this line
};

// Where the prompt stands, as the scroll engine sees it.
struct ScrollState {
    // The engine's accumulator while a run goes on (it may stand past either end), the view's
    // scroll position otherwise: a run starts from there.
    std::int32_t position = 0;
    // The scroll position at which the end test stops a forward run: the bottom of the scroll range.
    std::int32_t scrollMaximum = 0;
    int viewHeight = 0;    // the page the talent sees
    int readingOffset = 0; // the reading height, below the top of that page
    std::int32_t sliderValue = 0;
};

struct Timing {
    std::optional<double> secondsLeft;    // until the run stops at the end (forward) or the top (reverse)
    std::optional<double> wordsPerMinute; // passing the reading height
    std::optional<double> totalSeconds;   // the whole script, top to end, at this speed
};

// The pixels per second the engine delivers at a slider value; 0 where it moves nothing.
double pixelsPerSecond(std::int32_t sliderValue);

// Until a run at the state's speed, started now, stops by itself: a forward run at the first main
// tick that finds the view at the bottom, a reverse run at the main tick after the accumulator
// went below the top. Nothing at speed 0, where a run never stops by itself.
std::optional<double> secondsLeft(const ScrollState& state);

// The words per minute passing the reading height: the words and heights of the whole lines
// within a quarter of the page above and below it, at the state's speed.
std::optional<double> wordsPerMinute(std::span<const LaidOutLine> lines, const ScrollState& state);

Timing timing(std::span<const LaidOutLine> lines, const ScrollState& state);

// The time a forward run at the slider value's speed (its direction left aside) takes to move the
// view by `pixels`: the engine's whole moves and main ticks, as secondsLeft counts them. Nothing at
// speed 0.
std::optional<double> secondsToScroll(std::int64_t pixels, std::int32_t sliderValue);

// The read time of each story: from the scroll position that puts its marker at the reading
// height to the next story's, the last to `end` (where the run stops). `starts` are in document
// order; a story whose start stands at or past the next one's takes no time.
std::vector<std::optional<double>> storySeconds(std::span<const std::int32_t> starts, std::int32_t end, std::int32_t sliderValue);

// How a story's read time stands against its target, as the running order says it: "on time"
// within half a second, else "+m:ss over" or "-m:ss under".
QString overUnderText(double seconds, double target);

// The words of the lines that start in [from, to) in document pixels.
int wordsBetween(std::span<const LaidOutLine> lines, double from, double to);

struct SpeedFit {
    std::int32_t sliderValue = 0;
    double secondsLeft = 0;
    double error = 0; // secondsLeft minus the duration asked for: above 0 the run ends late
};

// The speed step in the state's direction (forward at speed 0) whose time left from the state's
// position comes closest to `seconds`; of two equally close, the slower.
std::optional<SpeedFit> fitToDuration(const ScrollState& state, double seconds);

// "m:ss" or "h:mm:ss" (seconds and minutes below 60 after the first field); nothing otherwise.
std::optional<double> durationFromText(const QString& text);
// Whole seconds as "m:ss", or "h:mm:ss" from an hour on.
QString durationText(double seconds);

} // namespace prompt
