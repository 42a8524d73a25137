#include "prompt/PromptTiming.h"

#include "platform/RichTextBox.h"
#include "platform/Shape.h"
#include "prompt/PromptLayout.h"
#include "prompt/PromptView.h"
#include "prompt/ScriptLines.h"
#include "prompt/ScrollEngine.h"
#include "state/AppState.h"
#include "state/Preferences.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QScrollBar>
#include <QTextDocument>

using Module1::AppState;

namespace prompt {

PromptTiming& PromptTiming::instance()
{
    static PromptTiming* timing = new PromptTiming; // lives for the whole run
    return *timing;
}

void PromptTiming::setClockForTesting(std::function<qint64()> nowNanoseconds)
{
    PromptTiming& t = instance();
    t.m_clock = ScrollClock(std::move(nowNanoseconds));
    // The replacement clock has to be told whether the prompt is moving at this moment.
    t.noteRunning();
}

void PromptTiming::watch(PromptView& prompt)
{
    if (m_prompt == &prompt)
        return;
    m_prompt = &prompt;
    // The position, the speed and the run are the engine's, which lives as long as the window.
    ScrollEngine& engine = prompt.engine();
    connect(&engine, &ScrollEngine::positionChanged, this, &PromptTiming::Changed);
    connect(&engine, &ScrollEngine::speedChanged, this, [this] {
        noteRunning();
        emit Changed();
    });
    connect(&engine, &ScrollEngine::runningChanged, this, [this] {
        noteRunning();
        emit Changed();
    });
    connect(&prompt, &PromptView::SentToTop, this, [this] {
        m_clock.reset();
        emit Changed();
    });
    connect(&prompt, &PromptView::Loaded, this, &PromptTiming::watchWidgets);
    if (prompt.isLoaded())
        watchWidgets();
}

void PromptTiming::watchWidgets()
{
    platform::RichTextBox& script = m_prompt->script();
    QScrollBar* bar = script.verticalScrollBar();
    // A new document shows from the top with a new range; an edit changes the text.
    connect(bar, &QScrollBar::rangeChanged, this, [this] {
        noteDocument();
        emit Changed();
    });
    connect(&script, &QTextEdit::textChanged, this, &PromptTiming::noteDocument);
    m_prompt->form().installEventFilter(this);
    script.installEventFilter(this);
    m_prompt->readerCue().installEventFilter(this);
    noteDocument();
    noteRunning();
}

bool PromptTiming::promptLoaded() const { return m_prompt && m_prompt->isLoaded(); }

bool PromptTiming::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // The window's own showing and hiding changes no figure (the prompt tells it itself); the
    // window, the script and the cue moved, resized or recoloured, and the script or the cue
    // shown or hidden, may.
    const bool shownOrHidden = type == QEvent::Show || type == QEvent::Hide;
    if (shownOrHidden && promptLoaded() && watched == &m_prompt->form())
        return false;
    if (shownOrHidden || type == QEvent::Resize || type == QEvent::Move || type == QEvent::PaletteChange)
        emit Changed();
    return false;
}

void PromptTiming::noteDocument()
{
    if (!promptLoaded())
        return;
    QTextDocument* document = m_prompt->script().document();
    if (document == m_document)
        return;
    m_document = document;
    m_linesStale = true;
    // A script loaded anew starts its reading time over.
    m_clock.reset();
    connect(document->documentLayout(), &QAbstractTextDocumentLayout::update, this, [this](const QRectF& rect) {
        m_linesStale = true;
        emit LayoutChanged(rect);
        emit Changed();
    });
    emit LayoutChanged(QRectF());
}

void PromptTiming::noteRunning() { m_clock.setRunning(moving()); }

bool PromptTiming::moving() const { return promptLoaded() && m_prompt->engine().running() && m_prompt->engine().speed() != 0; }

ScrollState PromptTiming::scrollState() const
{
    ScrollState s;
    if (!promptLoaded())
        return s;
    const ScrollEngine& engine = m_prompt->engine();
    platform::RichTextBox& script = m_prompt->script();
    const platform::ScrollBarInfo info = script.verticalScrollInfo();
    // While a run goes on the accumulator is where the engine is; a start re-reads the view.
    s.position = engine.running() ? engine.point.y : info.nPos;
    s.scrollMaximum = info.nMax - info.nPage + 1;
    s.viewHeight = info.nPage;
    const PromptLayout l = promptLayout({QSize(AppState.ScreenWidth, AppState.ScreenHeight), AppState.ToolbarHidden,
                                         AppState.ReaderCueOn, AppState.CueHeight, AppState.MirrorOn});
    // The middle of the cue marker, measured from the script's top edge.
    s.readingOffset = l.readerCue.center().y() - script.y();
    s.sliderValue = engine.speed();
    return s;
}

const std::vector<LaidOutLine>& PromptTiming::lines()
{
    noteDocument();
    if (m_linesStale && m_document) {
        m_lines = laidOutLines(*m_document, prefs::readCueBrackets());
        m_linesStale = false;
    }
    return m_lines;
}

Timing PromptTiming::timing()
{
    if (!promptLoaded())
        return {};
    const ScrollState s = scrollState();
    return prompt::timing(lines(), s);
}

double PromptTiming::elapsedSeconds()
{
    // A newly loaded script must reset the clock before it is read, or the old script's time would
    // be returned.
    noteDocument();
    return m_clock.seconds();
}

std::optional<SpeedFit> PromptTiming::fitToDuration(double seconds) const
{
    if (!promptLoaded())
        return std::nullopt;
    return prompt::fitToDuration(scrollState(), seconds);
}

} // namespace prompt
