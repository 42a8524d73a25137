#pragma once

#include "prompt/VoiceSteering.h"

#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QTimer>
#include <memory>
#include <optional>

class QWidget;

namespace prompt {
class PromptView;
} // namespace prompt

namespace follow {
class AudioInput;
class VoiceFollower;
} // namespace follow

// Following the presenter's voice in the prompt window: listening (a microphone, or a recording
// played as one), steering the scroll toward the spoken line, giving way at once to any manual
// input, and the small indicator in the toolbar column. One per run, like the prompt window.
class VoiceFollowing : public QObject {
    Q_OBJECT
public:
    static VoiceFollowing& instance();

    // The prompt it follows in: it listens while that prompt is shown and steers its engine. Handed
    // once at start-up; until then there is no prompt to follow in.
    void watch(prompt::PromptView& prompt);

    // Switched on by the operator (stored as FollowVoice) and not paused by manual input.
    bool isFollowing() const { return m_on && !m_paused; }
    bool isOn() const { return m_on; }
    // Listening, its level (0 to 100) and whether the place in the script is lost: what the
    // indicator shows, and any other view of the prompt may show.
    bool isListening() const { return m_input != nullptr; }
    int level() const { return m_level; }
    bool isLost() const { return m_lost; }
    // Why following, switched on, cannot listen ("There is no microphone to listen with."); empty
    // while it can, or while it is off.
    QString problem() const { return m_on ? m_problem : QString(); }
    // Following, but the voice has been silent a while: the text rests on the last line heard.
    bool isWaiting() const { return isFollowing() && isListening() && !m_lost && m_silentChunks >= waitingAfterChunks; }

    // "&Follow Voice" and F4: on, or off. On after a pause resumes from the line at the reading height.
    void setFollowVoice(bool on);
    void toggleFollowVoice();
    // Manual scrolling or speed input: the operator wins and following pauses.
    void operatorTookOver();

    // A recording in place of the microphone, from the prompt's next showing on; following on.
    void useRecording(const QString& wavPath);
    // One line per 100 ms of input: seconds, the paragraph at the reading height, the paragraph
    // the voice is placed in.
    bool setLogFile(const QString& path, QString* error);
    // The microphone's id ("" the system's default), stored under Microphone.
    void setMicrophone(const QByteArray& id);
    QByteArray microphone() const;

    // The steering's clock, in milliseconds.
    static constexpr int tickMs = 10;
    // So many chunks of sound (100 ms each) without speech, and the indicator says it waits: a
    // breath between lines is shorter.
    static constexpr int waitingAfterChunks = 15;

signals:
    void followingChanged(bool following);
    void stateChanged(); // listening, level, waiting or lost changed

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    VoiceFollowing();
    ~VoiceFollowing() override;
    void promptShown();
    void promptHidden();
    void start();
    void stop();
    void resume();
    void tick();
    void writeLog();
    void place(int textPosition, int paragraph);
    void refuse(const QString& message);
    int readingHeight() const;
    int paragraphAtReadingHeight() const;
    int textAtReadingHeight() const;
    std::optional<int> scrollTargetFor(int textPosition) const;
    void updateIndicator();

    QPointer<prompt::PromptView> m_prompt;
    follow::VoiceFollower* m_follower = nullptr;
    std::unique_ptr<follow::AudioInput> m_input;
    prompt::VoiceSteering m_steering;
    QTimer m_tick;
    QTimer m_logTick;
    QElapsedTimer m_clock;
    QFile m_log;
    QString m_recording;
    QPointer<QWidget> m_indicator;
    bool m_on = false;
    bool m_paused = false;
    bool m_steeringMoves = false;
    std::optional<int> m_lastSetY;
    // What the text's layout depends on, as of the last tick.
    struct Layout {
        const void* document = nullptr;
        int width = 0;
        QSizeF size;
        bool operator==(const Layout&) const = default;
    };
    Layout m_layout;
    Layout currentLayout() const;
    int m_placePosition = -1;
    int m_placeParagraph = 0;
    int m_level = 0;
    bool m_lost = false;
    QString m_problem;
    int m_silentChunks = 0;
};
