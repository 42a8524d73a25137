#include "prompt/VoiceFollowing.h"

#include "follow/AudioInput.h"
#include "follow/VoiceFollower.h"
#include "platform/InputHold.h"
#include "platform/RichTextBox.h"
#include "platform/Shape.h"
#include "prompt/Actions.h"
#include "prompt/PromptView.h"
#include "prompt/ScrollEngine.h"
#include "prompt/VoiceIndicator.h"
#include "script/CueText.h"
#include "script/EndMarker.h"
#include "state/AppState.h"
#include "state/Preferences.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

using Module1::AppState;

namespace {

// The script as the presenter reads it: the end marker is no part of the speech, nor are the
// directions in square brackets (blanked in place, so that every word keeps its offset).
QString spokenPart(const QString& plainText)
{
    const qsizetype marker = plainText.lastIndexOf(script::endMarkerWord);
    const QString spoken = marker < 0 ? plainText : plainText.left(marker);
    return prefs::readCueBrackets() ? script::withoutCueText(spoken) : spoken;
}

// The commands that move the text or set its speed.
const QStringList& scrollingActions()
{
    static const QStringList names = {QStringLiteral("forward"), QStringLiteral("reverse"), QStringLiteral("stop"),
                                      QStringLiteral("faster"), QStringLiteral("slower"), QStringLiteral("speed"),
                                      QStringLiteral("top"), QStringLiteral("end"), QStringLiteral("scroll"),
                                      QStringLiteral("next"), QStringLiteral("previous"), QStringLiteral("open"),
                                      QStringLiteral("undoClear"), QStringLiteral("clear"),
                                      // Going to a marker moves the text as Top does.
                                      QStringLiteral("nextMarker"), QStringLiteral("previousMarker"), QStringLiteral("marker")};
    return names;
}

// The keys that step the speed on the slider or move the text in the script, wherever the focus
// is in the prompt (a toolbar button passes Up and Down to the slider).
bool movesTheText(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

// The indicator's place: below the last button of the toolbar column, where nothing else stands.
constexpr int indicatorTop = 592;
constexpr int indicatorFromRight = 79;

} // namespace

VoiceFollowing& VoiceFollowing::instance()
{
    static VoiceFollowing* following = new VoiceFollowing;
    return *following;
}

VoiceFollowing::VoiceFollowing()
{
    m_tick.setInterval(tickMs);
    m_tick.setTimerType(Qt::PreciseTimer);
    connect(&m_tick, &QTimer::timeout, this, &VoiceFollowing::tick);
    m_logTick.setInterval(follow::AudioInput::chunkMilliseconds);
    m_logTick.setTimerType(Qt::PreciseTimer);
    connect(&m_logTick, &QTimer::timeout, this, &VoiceFollowing::writeLog);
    // Every operator command comes through the action table: those that scroll or change the
    // speed, from the operator's hands or the remote, pause following.
    connect(&prompt::Actions::instance(), &prompt::Actions::Invoked, this,
            [this](const QString& name, prompt::ActionSource source, const prompt::ActionParameters&) {
                if (source != prompt::ActionSource::Follower && source != prompt::ActionSource::Program &&
                    scrollingActions().contains(name))
                    operatorTookOver();
            });
    connect(&prompt::Actions::instance(), &prompt::Actions::OperatorTookOver, this, &VoiceFollowing::operatorTookOver);
    // The operator's wheel and clicks on the prompt pause following too. Watched for the whole run
    // rather than from each start: a filter put in place while a key is delivered (F4) would make
    // the toolkit hand that key to the filters after it a second time, switching following off again.
    if (qApp)
        qApp->installEventFilter(this);
}

VoiceFollowing::~VoiceFollowing() = default;

void VoiceFollowing::watch(prompt::PromptView& prompt)
{
    if (m_prompt == &prompt)
        return;
    m_prompt = &prompt;
    connect(&prompt, &prompt::PromptView::Shown, this, &VoiceFollowing::promptShown);
    connect(&prompt, &prompt::PromptView::Hiding, this, &VoiceFollowing::promptHidden);
}

void VoiceFollowing::setFollowVoice(bool on)
{
    prefs::writeFollowVoice(on);
    if (!on)
        m_problem.clear();
    if (on && m_on && m_paused) {
        resume();
        return;
    }
    m_on = on;
    m_paused = false;
    if (on && m_prompt && m_prompt->isVisible())
        start();
    else if (!on)
        stop();
    emit followingChanged(isFollowing());
}

void VoiceFollowing::toggleFollowVoice() { setFollowVoice(!isFollowing()); }

void VoiceFollowing::operatorTookOver()
{
    // Without anything to listen with there is nothing to pause: the operator steers anyway.
    if (!isFollowing() || !m_input)
        return;
    m_paused = true;
    m_steering.setTarget(std::nullopt);
    m_steering.rest();
    updateIndicator();
    emit followingChanged(false);
}

void VoiceFollowing::resume()
{
    if (!m_prompt)
        return;
    prompt::ScrollEngine& engine = m_prompt->engine();
    // Following again: a run the operator started gives way to the voice.
    if (engine.running())
        engine.stop();
    m_paused = false;
    m_lastSetY = m_prompt->script().scrollPos().y();
    m_layout = currentLayout();
    m_steering.rest();
    // The operator left the text where the reader is: listen from there.
    if (m_follower)
        m_follower->placeAt(textAtReadingHeight());
    m_placeParagraph = paragraphAtReadingHeight();
    updateIndicator();
    emit followingChanged(true);
}

void VoiceFollowing::useRecording(const QString& wavPath)
{
    m_recording = wavPath;
    m_on = true;
}

bool VoiceFollowing::setLogFile(const QString& path, QString* error)
{
    m_log.close();
    m_log.setFileName(path);
    if (!m_log.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        *error = QStringLiteral("Cannot write the follow log %1: %2").arg(path, m_log.errorString());
        return false;
    }
    return true;
}

void VoiceFollowing::setMicrophone(const QByteArray& id)
{
    prefs::writeMicrophone(QString::fromUtf8(id));
    if (m_input && m_recording.isEmpty()) {
        stop();
        start();
    }
}

QByteArray VoiceFollowing::microphone() const { return prefs::readMicrophone().toUtf8(); }

void VoiceFollowing::promptShown()
{
    if (!m_on && m_recording.isEmpty())
        m_on = prefs::readFollowVoice();
    if (m_on)
        start();
    emit followingChanged(isFollowing());
}

void VoiceFollowing::promptHidden() { stop(); }

void VoiceFollowing::refuse(const QString& message)
{
    // Said where the operator looks, without a box: a box would take the keyboard from the prompt
    // while the presenter is on air. Following stays switched on (F4 switches it off), and the
    // next showing of the prompt, or F4 twice, tries again: a microphone may have been plugged in.
    m_problem = message;
    stop();
    emit followingChanged(isFollowing());
}

void VoiceFollowing::start()
{
    if (m_input || !m_prompt)
        return;
    prompt::PromptView& p = *m_prompt;
    // The scroll engine and the voice would fight over the text: the engine stops.
    if (p.engine().running())
        p.engine().stop();
    m_paused = false;
    m_lost = false;
    m_level = 0;
    m_problem.clear();
    if (!m_indicator)
        m_indicator = new VoiceIndicator(&p.form());
    m_silentChunks = 0;
    if (!m_follower) {
        m_follower = new follow::VoiceFollower(this);
        connect(m_follower, &follow::VoiceFollower::placed, this, &VoiceFollowing::place);
        connect(m_follower, &follow::VoiceFollower::failed, this, &VoiceFollowing::refuse);
        connect(m_follower, &follow::VoiceFollower::ready, this, [this] { m_follower->placeAt(textAtReadingHeight()); });
        connect(m_follower, &follow::VoiceFollower::heard, this, [this](int level, bool inSpeech) {
            m_level = level;
            m_silentChunks = inSpeech ? 0 : m_silentChunks + 1;
            updateIndicator();
        });
        connect(m_follower, &follow::VoiceFollower::lostChanged, this, [this](bool lost) {
            m_lost = lost;
            updateIndicator();
        });
        // An edited script is followed as it now reads.
        connect(&p.script(), &QTextEdit::textChanged, this, [this] {
            if (m_input && m_prompt)
                m_follower->setScript(spokenPart(m_prompt->script().toPlainText()));
        });
    }
    m_follower->setScript(spokenPart(p.script().toPlainText()));
    m_placeParagraph = paragraphAtReadingHeight();

    if (!m_recording.isEmpty())
        m_input = std::make_unique<follow::WavFileInput>(m_recording);
    else
        m_input = std::make_unique<follow::MicrophoneInput>(microphone());
    connect(m_input.get(), &follow::AudioInput::samplesReady, m_follower, &follow::VoiceFollower::feed);
    QString error;
    if (!m_input->start(&error)) {
        m_input.reset();
        refuse(error);
        return;
    }
    // From here on, a view that moves without the steering was moved by the operator.
    m_lastSetY = p.script().scrollPos().y();
    m_layout = currentLayout();
    m_steering.setTarget(std::nullopt);
    m_steering.rest();
    m_clock.start();
    m_tick.start();
    if (m_log.isOpen())
        m_logTick.start();
    updateIndicator();
    emit stateChanged();
}

void VoiceFollowing::stop()
{
    m_tick.stop();
    m_logTick.stop();
    m_input.reset();
    m_steering.setTarget(std::nullopt);
    m_steering.rest();
    updateIndicator();
    emit stateChanged();
}

VoiceFollowing::Layout VoiceFollowing::currentLayout() const
{
    platform::RichTextBox& box = m_prompt->script();
    return {box.document(), box.viewport()->width(), box.document()->size()};
}

int VoiceFollowing::readingHeight() const
{
    const platform::Shape& cue = m_prompt->readerCue();
    const double top = double(AppState.ScreenHeight) / 16.0 * AppState.CueHeight;
    // The middle of the red marker; the script control's top is the window's.
    return int(top) + cue.height() / 2;
}

int VoiceFollowing::textAtReadingHeight() const
{
    const platform::RichTextBox& box = m_prompt->script();
    return box.cursorForPosition(QPoint(box.viewport()->width() / 2, readingHeight())).block().position();
}

int VoiceFollowing::paragraphAtReadingHeight() const
{
    const platform::RichTextBox& box = m_prompt->script();
    return box.cursorForPosition(QPoint(box.viewport()->width() / 2, readingHeight())).blockNumber();
}

std::optional<int> VoiceFollowing::scrollTargetFor(int textPosition) const
{
    platform::RichTextBox& box = m_prompt->script();
    QTextDocument* document = box.document();
    const QTextBlock block = document->findBlock(textPosition);
    if (!block.isValid() || !block.layout())
        return std::nullopt;
    const QRectF blockRect = document->documentLayout()->blockBoundingRect(block);
    const QTextLine line = block.layout()->lineForTextPosition(textPosition - block.position());
    const double lineMiddle = blockRect.top() + (line.isValid() ? line.y() + line.height() / 2 : blockRect.height() / 2);
    const int y = int(lineMiddle) - readingHeight();
    return std::clamp(y, 0, box.verticalScrollBar()->maximum());
}

void VoiceFollowing::place(int textPosition, int paragraph)
{
    m_placePosition = textPosition;
    m_placeParagraph = paragraph;
    if (isFollowing())
        m_steering.setTarget(scrollTargetFor(textPosition));
}

void VoiceFollowing::tick()
{
    if (!isFollowing() || !m_prompt || !m_prompt->isVisible())
        return;
    prompt::ScrollEngine& engine = m_prompt->engine();
    platform::RichTextBox& box = m_prompt->script();
    const int current = box.scrollPos().y();
    // A new width (the toolbar hidden, the cue switched) or an edit lays the text out anew and the
    // view may shift with it: that is no operator's doing, but the spoken line now stands elsewhere.
    const Layout layout = currentLayout();
    if (layout != m_layout) {
        m_layout = layout;
        m_lastSetY = current;
        if (m_placePosition >= 0 && m_steering.target())
            m_steering.setTarget(scrollTargetFor(m_placePosition));
    }
    // The view moved, and not by this steering: the wheel, the scroll bar, Top, End or an opened
    // script. The operator wins.
    if ((m_lastSetY && current != *m_lastSetY) || engine.running()) {
        operatorTookOver();
        return;
    }
    const double seconds = double(m_clock.restart()) / 1000.0;
    const int pixels = m_steering.step(current, std::min(seconds, 0.1));
    engine.point.y = current;
    for (int i = 0; i < std::abs(pixels); ++i) {
        engine.point.y += pixels > 0 ? 1 : -1;
        engine.sendPoint();
    }
    m_lastSetY = box.scrollPos().y();
}

void VoiceFollowing::writeLog()
{
    if (!m_log.isOpen() || !m_input)
        return;
    const QByteArray line = QByteArray::number(m_input->secondsSinceStart(), 'f', 1) + '\t' +
                            QByteArray::number(paragraphAtReadingHeight()) + '\t' + QByteArray::number(m_placeParagraph) + '\n';
    m_log.write(line);
    m_log.flush();
}

void VoiceFollowing::updateIndicator()
{
    if (!m_indicator)
        return;
    auto* indicator = static_cast<VoiceIndicator*>(m_indicator.data());
    const bool unavailable = m_on && !m_problem.isEmpty();
    const bool shown = (m_input || unavailable) && !AppState.ToolbarHidden;
    if (shown) {
        indicator->move(AppState.ScreenWidth - indicatorFromRight, indicatorTop);
        indicator->display(unavailable      ? VoiceIndicator::State::Unavailable
                           : !isFollowing() ? VoiceIndicator::State::Paused
                           : m_lost         ? VoiceIndicator::State::Lost
                           : isWaiting()    ? VoiceIndicator::State::Waiting
                                            : VoiceIndicator::State::Listening,
                           m_level, m_problem);
    }
    indicator->setVisible(shown);
    emit stateChanged();
}

bool VoiceFollowing::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Held input (a script is loading) is dropped, not a move of the operator's.
    if (platform::operatorInputHeld())
        return false;
    const bool movingKey = type == QEvent::KeyPress && movesTheText(static_cast<QKeyEvent*>(event)->key());
    if (isFollowing() && (type == QEvent::Wheel || type == QEvent::MouseButtonPress || movingKey)) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && m_prompt && m_prompt->isLoaded() && widget->window() == &m_prompt->form())
            operatorTookOver();
    }
    return false;
}
