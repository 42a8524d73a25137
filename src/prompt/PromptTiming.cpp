#include "prompt/PromptTiming.h"

#include "prompt/PromptLayout.h"
#include "prompt/ScriptLines.h"
#include "prompt/frmPrompt.h"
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

PromptTiming::PromptTiming()
{
    connect(&frmPrompt::instance(), &frmPrompt::SentToTop, this, [this] {
        m_clock.reset();
        emit Changed();
    });
}

void PromptTiming::setClockForTesting(std::function<qint64()> nowNanoseconds)
{
    PromptTiming& t = instance();
    t.m_clock = ScrollClock(std::move(nowNanoseconds));
    t.noteRunning();
}

void PromptTiming::watch(frmPrompt& prompt)
{
    platform::RichTextBox& script = prompt.RichTextBox1();
    QScrollBar* bar = script.verticalScrollBar();
    // The position, the speed and the run are the engine's, which lives as long as the window.
    if (!m_watchingEngine) {
        m_watchingEngine = true;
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
    }
    // A new document shows from the top with a new range; an edit changes the text.
    connect(bar, &QScrollBar::rangeChanged, this, [this] {
        noteDocument();
        emit Changed();
    });
    connect(&script, &QTextEdit::textChanged, this, &PromptTiming::noteDocument);
    prompt.form().installEventFilter(this);
    script.installEventFilter(this);
    prompt.readerCue().installEventFilter(this);
    noteDocument();
    noteRunning();
}

bool PromptTiming::eventFilter(QObject* watched, QEvent* event)
{
    frmPrompt& prompt = frmPrompt::instance();
    const QEvent::Type type = event->type();
    if (prompt.isLoaded() && watched == &prompt.form() && (type == QEvent::Show || type == QEvent::Hide)) {
        emit PromptShown(type == QEvent::Show);
    } else if (type == QEvent::Resize || type == QEvent::Move || type == QEvent::Show || type == QEvent::Hide ||
               type == QEvent::PaletteChange) {
        emit Changed();
    }
    return false;
}

void PromptTiming::noteDocument()
{
    frmPrompt& prompt = frmPrompt::instance();
    if (!prompt.isLoaded())
        return;
    QTextDocument* document = prompt.RichTextBox1().document();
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

bool PromptTiming::moving() const
{
    frmPrompt& prompt = frmPrompt::instance();
    return prompt.isLoaded() && prompt.engine().running() && prompt.engine().speed() != 0;
}

ScrollState PromptTiming::scrollState() const
{
    frmPrompt& prompt = frmPrompt::instance();
    ScrollState s;
    if (!prompt.isLoaded())
        return s;
    const platform::ScrollBarInfo info = prompt.RichTextBox1().verticalScrollInfo();
    // While a run goes on the accumulator is where the engine is; a start re-reads the view.
    s.position = prompt.engine().running() ? prompt.engine().point.y : info.nPos;
    s.scrollMaximum = info.nMax - info.nPage + 1;
    s.viewHeight = info.nPage;
    const PromptLayout l = promptLayout({QSize(AppState.ScreenWidth, AppState.ScreenHeight), AppState.ToolbarHidden,
                                         AppState.ReaderCueOn, AppState.CueHeight, AppState.MirrorOn});
    // The middle of the cue marker, measured from the script's top edge.
    s.readingOffset = l.readerCue.center().y() - prompt.RichTextBox1().y();
    s.sliderValue = prompt.engine().speed();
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
    if (!frmPrompt::instance().isLoaded())
        return {};
    const ScrollState s = scrollState();
    return prompt::timing(lines(), s);
}

double PromptTiming::elapsedSeconds()
{
    noteDocument();
    return m_clock.seconds();
}

std::optional<SpeedFit> PromptTiming::fitToDuration(double seconds) const
{
    if (!frmPrompt::instance().isLoaded())
        return std::nullopt;
    return prompt::fitToDuration(scrollState(), seconds);
}

} // namespace prompt
