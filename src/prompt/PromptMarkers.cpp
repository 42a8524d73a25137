/*
 * Keeps a list of the script's markers in step with the document, and works out where each one
 * scrolls to and how long its story is. Signals from the script and its document only mark the
 * list stale and emit Changed; markers() reads it again when next asked, so several edits between
 * two calls cost one reading. watch() has to come first, since without a loaded prompt the queries
 * answer with an empty list, nothing or zero.
 */
#include "prompt/PromptMarkers.h"

#include "platform/RichTextBox.h"
#include "prompt/PromptTiming.h"
#include "prompt/PromptView.h"
#include "prompt/ReadingHeight.h"
#include "script/EndMarker.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace prompt {

namespace {

// Where a paragraph's first line stands, in document pixels: its top and its middle.
struct LinePlace {
    double top = 0;
    double middle = 0;
};

LinePlace firstLineOf(const QTextDocument& document, const QTextBlock& block)
{
    const QRectF box = document.documentLayout()->blockBoundingRect(block);
    const QTextLayout* layout = block.layout();
    // A paragraph that has no laid-out lines yet is placed by its whole box, so callers get a
    // usable position either way.
    if (!layout || layout->lineCount() == 0)
        return {box.top(), box.top() + box.height() / 2};
    const QTextLine line = layout->lineAt(0);
    return {box.top() + line.y(), box.top() + line.y() + line.height() / 2};
}

} // namespace

PromptMarkers& PromptMarkers::instance()
{
    static PromptMarkers* markers = new PromptMarkers; // lives for the whole run
    return *markers;
}

void PromptMarkers::watch(PromptView& prompt)
{
    // Watching the same prompt again would connect Loaded a second time and run watchScript twice
    // for each load.
    if (m_prompt == &prompt)
        return;
    m_prompt = &prompt;
    connect(&prompt, &PromptView::Loaded, this, &PromptMarkers::watchScript);
    // A prompt that is loaded already has sent its signal, so its script is taken up here.
    if (prompt.isLoaded())
        watchScript();
}

void PromptMarkers::watchScript()
{
    // A script loaded anew comes with a document of its own: the control says so by its text.
    connect(&m_prompt->script(), &QTextEdit::textChanged, this, &PromptMarkers::noteDocument);
    noteDocument();
}

bool PromptMarkers::promptLoaded() const { return m_prompt && m_prompt->isLoaded(); }

void PromptMarkers::noteDocument()
{
    if (!promptLoaded())
        return;
    QTextDocument* document = m_prompt->script().document();
    m_stale = true;
    if (document != m_document) {
        // Leaving the former document keeps its edits from marking the new list stale. Connecting
        // only when the document changes also keeps the handler from being attached once per
        // change of text.
        if (m_document)
            disconnect(m_document, nullptr, this, nullptr);
        m_document = document;
        // Setting or removing a marker changes a paragraph's format alone, which the control does
        // not report as a change of its text.
        connect(document, &QTextDocument::contentsChange, this, [this] {
            m_stale = true;
            emit Changed();
        });
    }
    emit Changed();
}

// The result refers to the member, which a later call may refill or clear; stories() therefore
// works on a copy.
const std::vector<script::Marker>& PromptMarkers::markers()
{
    if (!promptLoaded()) {
        m_markers.clear();
        return m_markers;
    }
    // Catches a document exchanged before any signal told of it. noteDocument emits Changed, so
    // listeners can run in the middle of this query.
    if (m_prompt->script().document() != m_document)
        noteDocument();
    if (m_stale && m_document) {
        m_markers = script::markersOf(*m_document);
        m_stale = false;
    }
    return m_markers;
}

// Without a loaded prompt the answer is 0, which is also the first paragraph's number.
int PromptMarkers::paragraphAtReadingHeight()
{
    return promptLoaded() ? prompt::paragraphAtReadingHeight(m_prompt->script()) : 0;
}

std::optional<int> PromptMarkers::storyAtReadingHeight()
{
    const std::vector<script::Marker>& all = markers();
    if (all.empty())
        return std::nullopt;
    return script::storyAt(all, paragraphAtReadingHeight());
}

std::int32_t PromptMarkers::readingPosition(int paragraph)
{
    if (!promptLoaded())
        return 0;
    platform::RichTextBox& script = m_prompt->script();
    const QTextDocument& document = *script.document();
    const QTextBlock block = document.findBlockByNumber(paragraph);
    if (!block.isValid())
        return 0;
    // The line's middle, not its top, is brought to the reading height: a middle at 900 and a
    // reading height of 300 give 600. If the scroll bar ends at 500 the result is 500, and the
    // paragraph stays below the reading height.
    const double wanted = firstLineOf(document, block).middle - readingHeight();
    const QScrollBar* bar = script.verticalScrollBar();
    return std::int32_t(std::clamp(std::lround(wanted), long(bar->minimum()), long(bar->maximum())));
}

std::vector<Story> PromptMarkers::stories()
{
    const std::vector<script::Marker> all = markers();
    std::vector<Story> stories;
    if (all.empty())
        return stories;
    const QTextDocument& document = *m_prompt->script().document();
    PromptTiming& timing = PromptTiming::instance();
    const ScrollState state = timing.scrollState();
    std::vector<std::int32_t> starts;
    std::vector<double> tops;
    for (const script::Marker& m : all) {
        starts.push_back(readingPosition(m.paragraph));
        tops.push_back(firstLineOf(document, document.findBlockByNumber(m.paragraph)).top);
    }
    // The last story ends where its text does: before the empty lines and the end marker that
    // close the script, else where a run stops.
    std::int32_t end = state.scrollMaximum;
    double endTop = document.documentLayout()->documentSize().height();
    QTextBlock tail = document.lastBlock();
    if (tail.text().trimmed() == script::endMarkerWord) {
        // Steps back over the empty paragraphs but never onto the last marker's own. With the last
        // marker at 40, text up to 44, blanks at 45 and 46 and the end word at 47, tail stops at
        // 45.
        while (tail.previous().isValid() && tail.previous().blockNumber() > all.back().paragraph &&
               tail.previous().text().trimmed().isEmpty())
            tail = tail.previous();
        // When the last marker stands on the end word's own paragraph, nothing lies between them
        // and the end values set above hold.
        if (tail.blockNumber() > all.back().paragraph) {
            end = readingPosition(tail.blockNumber());
            endTop = firstLineOf(document, tail).top;
        }
    }
    const std::vector<std::optional<double>> seconds = storySeconds(starts, end, state.sliderValue);
    const std::vector<LaidOutLine>& lines = timing.lines();
    for (std::size_t i = 0; i < all.size(); ++i) {
        // A story's words run from its own first line to the next marker's: tops of 0 and 400 with
        // an endTop of 900 give 0 to 400 and 400 to 900.
        const double to = i + 1 < all.size() ? tops[i + 1] : endTop;
        stories.push_back({all[i], starts[i], seconds[i], wordsBetween(lines, tops[i], to)});
    }
    return stories;
}

} // namespace prompt
