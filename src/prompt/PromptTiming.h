#pragma once

#include "prompt/ScrollClock.h"
#include "prompt/Timing.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <functional>
#include <optional>
#include <vector>

class QTextDocument;

namespace prompt {

class PromptView;

// The prompt's timing, for every window that shows it: worked out from the prompt's one document
// layout, its scroll position and its speed, with one elapsed clock. It follows the prompt from
// the start of the run, so the clock is right whenever someone first looks. Until it is handed a
// prompt to watch there is nothing to time, as while the prompt is not loaded.
class PromptTiming : public QObject {
    Q_OBJECT
public:
    // The program's one, which the start-up wiring hands the prompt window.
    static PromptTiming& instance();
    PromptTiming() = default;

    // Follows this prompt: its engine from now on, its widgets now and each time they are made.
    void watch(PromptView& prompt);

    ScrollState scrollState() const;
    Timing timing();
    // Scrolling time since the script was loaded or last sent to the top.
    double elapsedSeconds();
    // Scrolling at a speed that moves the text.
    bool moving() const;
    // The speed step whose run from here ends closest to `seconds` from now, and how far off it ends.
    std::optional<SpeedFit> fitToDuration(double seconds) const;
    // The lines of the prompt's laid-out script with the words to be read on each.
    const std::vector<LaidOutLine>& lines();

    // Test seam: the elapsed clock's time source in nanoseconds; empty, the steady clock.
    static void setClockForTesting(std::function<qint64()> nowNanoseconds);

signals:
    // Something the timing or the picture of the script depends on has changed: the position,
    // the speed, the scrolling state, the layout, the reading height.
    void Changed();
    // The document was laid out anew over `documentRect` (document pixels; null for all of it).
    void LayoutChanged(const QRectF& documentRect);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchWidgets();
    void noteDocument();
    void noteRunning();
    bool promptLoaded() const;

    QPointer<PromptView> m_prompt;
    ScrollClock m_clock;
    QPointer<QTextDocument> m_document;
    std::vector<LaidOutLine> m_lines;
    bool m_linesStale = true;
};

} // namespace prompt
