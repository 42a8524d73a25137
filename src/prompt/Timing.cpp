/*
 * Predicts how long the prompt will scroll and how fast words pass, by counting the engine's moves
 * and ticks instead of timing a run. A slider value goes through speedSetting, pixels become whole
 * moves, moves become whole main ticks, and ticks times the interval give seconds. Fitting a speed
 * to a duration repeats that count for each candidate, so both agree. Line searches are binary and
 * need the lines in document order. No scroll state is kept between calls.
 */
#include "prompt/Timing.h"

#include "prompt/SpeedMapping.h"
#include "state/Preferences.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace prompt {

namespace {

// Moves of the accumulator per main tick: the second timer ticks at the main tick's rate.
int movesPerMainTick(const SpeedSetting& s) { return s.secondTimer ? 2 : 1; }

// Rounds up, since a partly used move or tick still takes a whole one: 10 pixels at step 3 give 4.
// The divisor must be above 0; a distance of zero or less costs nothing.
std::int64_t ceilDiv(std::int64_t a, std::int64_t b) { return a <= 0 ? 0 : (a + b - 1) / b; }

} // namespace

double pixelsPerSecond(std::int32_t sliderValue)
{
    const auto s = speedSetting(sliderValue);
    if (!s)
        return 0;
    // The step is signed by direction, so its size is taken. A step of 2 every 10 ms with the
    // second timer gives 2 * 2 * 1000 / 10 = 400.
    return std::abs(s->step) * movesPerMainTick(*s) * 1000.0 / s->interval;
}

std::optional<double> secondsLeft(const ScrollState& state)
{
    const auto s = speedSetting(state.sliderValue);
    if (!s)
        return std::nullopt;
    const std::int64_t step = std::abs(s->step);
    // Widened to 64 bits because the accumulator can stand at its 32-bit limits, where the
    // subtraction below would overflow.
    const std::int64_t position = state.position;
    std::int64_t mainTicks = 0;
    if (state.sliderValue > 0) {
        // Each main tick moves, then tests: even at the bottom the run stops only on the first tick.
        const std::int64_t moves = ceilDiv(std::int64_t(state.scrollMaximum) - position, step);
        mainTicks = std::max<std::int64_t>(1, ceilDiv(moves, movesPerMainTick(*s)));
    } else {
        // Each main tick first tests for an accumulator below 0, then moves: the run stops on the
        // tick after the move that took it below.
        const std::int64_t moves = position < 0 ? 0 : position / step + 1;
        // From position 10 at step 3 the moves reach 7, 4, 1 and -2: 10 / 3 + 1 = 4 moves, then
        // one more tick to notice, 5 in all on a single timer.
        mainTicks = ceilDiv(moves, movesPerMainTick(*s)) + 1;
    }
    return double(mainTicks) * s->interval / 1000.0;
}

std::optional<double> wordsPerMinute(std::span<const LaidOutLine> lines, const ScrollState& state)
{
    const double rate = pixelsPerSecond(state.sliderValue);
    if (rate <= 0 || lines.empty())
        return std::nullopt;
    const double reading = double(state.position) + state.readingOffset;
    // At least one pixel, so the window has some extent even when the view height is 0.
    const double reach = std::max(1.0, state.viewHeight / 4.0);
    // Lines are in document order: the first that ends below the window's top, then on until one
    // starts below its bottom.
    auto it = std::partition_point(lines.begin(), lines.end(),
                                   [&](const LaidOutLine& l) { return l.top + l.height <= reading - reach; });
    double height = 0;
    int words = 0;
    for (; it != lines.end() && it->top < reading + reach; ++it) {
        height += it->height;
        words += it->words;
    }
    if (height <= 0)
        return 0.0; // past the last line: nothing is read
    // Words per pixel times pixels per second: 20 words over 200 pixels at 50 pixels a second make
    // 300 a minute.
    return words / height * rate * 60.0;
}

Timing timing(std::span<const LaidOutLine> lines, const ScrollState& state)
{
    Timing t;
    t.secondsLeft = secondsLeft(state);
    t.wordsPerMinute = wordsPerMinute(lines, state);
    ScrollState whole = state;
    whole.position = 0;
    // A positive value takes the forward branch of secondsLeft, so a reverse run also gets a
    // top-to-end total.
    whole.sliderValue = std::abs(state.sliderValue);
    t.totalSeconds = secondsLeft(whole);
    return t;
}

std::optional<double> secondsToScroll(std::int64_t pixels, std::int32_t sliderValue)
{
    const auto s = speedSetting(std::abs(sliderValue));
    if (!s)
        return std::nullopt;
    // Unlike secondsLeft there is no minimum of one tick: zero or negative pixels take 0 seconds.
    const std::int64_t moves = ceilDiv(pixels, std::abs(s->step));
    return double(ceilDiv(moves, movesPerMainTick(*s))) * s->interval / 1000.0;
}

std::vector<std::optional<double>> storySeconds(std::span<const std::int32_t> starts, std::int32_t end, std::int32_t sliderValue)
{
    std::vector<std::optional<double>> seconds;
    seconds.reserve(starts.size());
    for (std::size_t i = 0; i < starts.size(); ++i) {
        // Each story is rounded up to whole ticks by itself, so the sum can exceed one unbroken
        // run: at step 3 on a single timer, two stories of 10 pixels take 4 + 4 ticks, while 20
        // pixels take 7.
        const std::int64_t until = i + 1 < starts.size() ? starts[i + 1] : end;
        seconds.push_back(secondsToScroll(until - std::int64_t(starts[i]), sliderValue));
    }
    return seconds;
}

QString overUnderText(double seconds, double target)
{
    const double off = seconds - target;
    // From half a second on, durationText rounds to at least 0:01, so "+0:00 over" cannot appear.
    if (!std::isfinite(off) || std::abs(off) < 0.5)
        return QStringLiteral("on time");
    return off > 0 ? QStringLiteral("+%1 over").arg(durationText(off)) : QStringLiteral("-%1 under").arg(durationText(-off));
}

int wordsBetween(std::span<const LaidOutLine> lines, double from, double to)
{
    // The half-open range lets adjoining ranges share a boundary without counting a line twice.
    auto it = std::partition_point(lines.begin(), lines.end(), [&](const LaidOutLine& l) { return l.top < from; });
    int words = 0;
    for (; it != lines.end() && it->top < to; ++it)
        words += it->words;
    return words;
}

std::optional<SpeedFit> fitToDuration(const ScrollState& state, double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0)
        return std::nullopt;
    const std::int32_t sign = state.sliderValue < 0 ? -1 : 1;
    const std::int32_t fastest = sign < 0 ? -prefs::scrollSpeedMinimum : prefs::scrollSpeedMaximum;
    std::optional<SpeedFit> best;
    for (std::int32_t speed = 1; speed <= fastest; ++speed) {
        ScrollState candidate = state;
        candidate.sliderValue = sign * speed;
        const auto left = secondsLeft(candidate);
        if (!left)
            continue;
        const double error = *left - seconds;
        // The strict comparison keeps the earlier, slower speed on a tie.
        if (!best || std::abs(error) < std::abs(best->error))
            best = SpeedFit{candidate.sliderValue, *left, error};
    }
    return best;
}

std::optional<double> durationFromText(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^\\s*(?:(\\d{1,3}):)?(\\d{1,4}):(\\d{2})\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const bool withHours = m.capturedLength(1) > 0;
    const int hours = withHours ? m.captured(1).toInt() : 0;
    const int minutes = m.captured(2).toInt();
    const int secs = m.captured(3).toInt();
    // Minutes are limited only when hours are given: "90:00" is 5400 seconds, but "1:90:00" is
    // refused.
    if (secs >= 60 || (withHours && minutes >= 60))
        return std::nullopt;
    return hours * 3600.0 + minutes * 60.0 + secs;
}

QString durationText(double seconds)
{
    // Rounding comes before the split into fields, so 59.6 becomes "1:00" rather than "0:60".
    const std::int64_t whole = std::llround(std::max(0.0, seconds));
    const std::int64_t h = whole / 3600;
    const std::int64_t m = whole / 60 % 60;
    const std::int64_t s = whole % 60;
    // The Operator View shows it on every frame of a run: formatted here directly, at a tenth of
    // the cost of the toolkit's locale-aware number formatting.
    char text[48];
    if (h > 0)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(h), static_cast<long long>(m),
                      static_cast<long long>(s));
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(whole / 60), static_cast<long long>(s));
    return QString::fromLatin1(text);
}

} // namespace prompt
