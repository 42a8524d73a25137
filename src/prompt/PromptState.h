#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>
#include <vector>

namespace prompt {

// One story of the running order as the prompt's state tells it.
struct StoryState {
    QString name;                  // the marker's title, without its target
    int paragraph = 0;             // where it begins, 0-based
    std::optional<double> seconds; // read time at the prompt's speed; none at speed 0
    std::optional<double> target;  // the target duration, when the marker names one
};

// The prompt as every view and input sees it at one moment, read afresh from those who hold it
// (the scroll engine, the script, the timing, the markers, the run's settings): nothing here is
// kept between two readings. A new field is a member here, a line where promptState() reads it and
// a line in toJson().
struct PromptState {
    bool shown = false;
    bool scrolling = false; // a run is on (at speed 0 it stands)
    int speed = 0;          // the speed slider's value, -53..53
    bool mirrored = false;
    bool toolbarHidden = false;
    double position = 0; // 0 to 1 of the scroll range
    int paragraph = 0;   // 0-based, the one at the reading height
    int paragraphs = 0;
    // The reading time in seconds and words per minute; none where there is none (speed 0, or
    // nothing laid out).
    double elapsed = 0;
    std::optional<double> left;
    std::optional<double> wordsPerMinute;
    // The running order: the story at the reading height (none above the first marker or without
    // markers) and every story.
    std::optional<int> marker;
    std::vector<StoryState> markers;

    // The state as the remote and show-control inputs send it: shown, scrolling, speed, mirrored,
    // toolbarHidden, position, paragraph, paragraphs, elapsed, left, wpm, marker, markers (each
    // with name, paragraph, seconds and target); null where a value is none.
    QJsonObject toJson() const;
};

class PromptView;

// Reads the state of `prompt` now; none reads as a prompt that is not loaded. Asking does not load
// the prompt's window.
PromptState promptState(PromptView* prompt);

} // namespace prompt
