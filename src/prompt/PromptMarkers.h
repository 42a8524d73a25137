#pragma once

#include "script/Markers.h"

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <optional>
#include <vector>

class QTextDocument;

namespace prompt {

class PromptView;

// A story of the prompt's script as the running order shows it.
struct Story {
    script::Marker marker;
    std::int32_t position = 0;     // the scroll position that puts the marker at the reading height
    std::optional<double> seconds; // read time at the prompt's speed; none at speed 0
    int words = 0;                 // words to be read (directions left out)
};

// The markers and stories of the prompt's one document, for every view and input that shows or
// uses them. The markers are read from the document when it has changed; the stories' places and
// times are worked out from its layout and the prompt's speed each time they are asked for.
class PromptMarkers : public QObject {
    Q_OBJECT
public:
    static PromptMarkers& instance();

    // Follows this prompt's script, now and each time its widgets are made; until then there are
    // no markers, as while the prompt is not loaded.
    void watch(PromptView& prompt);

    const std::vector<script::Marker>& markers();
    std::vector<Story> stories();
    // The paragraph level with the reader cue, and the story it belongs to (none above the first
    // marker, or without markers).
    int paragraphAtReadingHeight();
    std::optional<int> storyAtReadingHeight();
    // The scroll position that puts the paragraph's first line level with the reader cue, within
    // the scroll range.
    std::int32_t readingPosition(int paragraph);

signals:
    // The markers changed: set, removed, renamed, or a new script.
    void Changed();

private:
    PromptMarkers() = default;
    void watchScript();
    void noteDocument();
    bool promptLoaded() const;

    QPointer<PromptView> m_prompt;
    QPointer<QTextDocument> m_document;
    std::vector<script::Marker> m_markers;
    bool m_stale = true;
};

} // namespace prompt
