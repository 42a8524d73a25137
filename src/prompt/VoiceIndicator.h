#pragma once

#include <QWidget>

#include <QString>

// The small sign in the toolbar column while the prompt follows a voice: a dot that is green while
// it listens and follows, amber while it waits for the voice to go on, red when nothing heard
// has matched the script for a while (the text holds still), grey while the operator has taken
// over; and a bar for the input level. Its tooltip says the same in words.
class VoiceIndicator : public QWidget {
    Q_OBJECT
public:
    enum class State { Listening, Waiting, Lost, Paused };
    explicit VoiceIndicator(QWidget* parent);
    void display(State state, int level);
    State state() const { return m_state; }
    int level() const { return m_level; }
    // What the sign says in words: its tooltip and its accessible name.
    static QString words(State state);

    static constexpr int width = 73;
    static constexpr int height = 14;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    State m_state = State::Paused;
    int m_level = 0;
};
