#include "prompt/PromptMarkers.h"

#include "prompt/PromptTiming.h"
#include "prompt/ReadingHeight.h"
#include "prompt/frmPrompt.h"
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

void PromptMarkers::watch(frmPrompt& prompt)
{
    // A script loaded anew comes with a document of its own: the control says so by its text.
    connect(&prompt.RichTextBox1(), &QTextEdit::textChanged, this, &PromptMarkers::noteDocument);
    noteDocument();
}

void PromptMarkers::noteDocument()
{
    frmPrompt& prompt = frmPrompt::instance();
    if (!prompt.isLoaded())
        return;
    QTextDocument* document = prompt.RichTextBox1().document();
    m_stale = true;
    if (document != m_document) {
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

const std::vector<script::Marker>& PromptMarkers::markers()
{
    frmPrompt& prompt = frmPrompt::instance();
    if (!prompt.isLoaded()) {
        m_markers.clear();
        return m_markers;
    }
    if (prompt.RichTextBox1().document() != m_document)
        noteDocument();
    if (m_stale && m_document) {
        m_markers = script::markersOf(*m_document);
        m_stale = false;
    }
    return m_markers;
}

int PromptMarkers::paragraphAtReadingHeight()
{
    frmPrompt& prompt = frmPrompt::instance();
    return prompt.isLoaded() ? prompt::paragraphAtReadingHeight(prompt.RichTextBox1()) : 0;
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
    frmPrompt& prompt = frmPrompt::instance();
    if (!prompt.isLoaded())
        return 0;
    platform::RichTextBox& script = prompt.RichTextBox1();
    const QTextDocument& document = *script.document();
    const QTextBlock block = document.findBlockByNumber(paragraph);
    if (!block.isValid())
        return 0;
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
    frmPrompt& prompt = frmPrompt::instance();
    const QTextDocument& document = *prompt.RichTextBox1().document();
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
        while (tail.previous().isValid() && tail.previous().blockNumber() > all.back().paragraph &&
               tail.previous().text().trimmed().isEmpty())
            tail = tail.previous();
        if (tail.blockNumber() > all.back().paragraph) {
            end = readingPosition(tail.blockNumber());
            endTop = firstLineOf(document, tail).top;
        }
    }
    const std::vector<std::optional<double>> seconds = storySeconds(starts, end, state.sliderValue);
    const std::vector<LaidOutLine>& lines = timing.lines();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const double to = i + 1 < all.size() ? tops[i + 1] : endTop;
        stories.push_back({all[i], starts[i], seconds[i], wordsBetween(lines, tops[i], to)});
    }
    return stories;
}

} // namespace prompt
