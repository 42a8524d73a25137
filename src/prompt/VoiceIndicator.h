#pragma once

#include <QWidget>

// The small sign in the toolbar column while the prompt follows a voice: a dot that is green while
// listening, grey while paused and red when the place is lost, and a bar for the input level.
class VoiceIndicator : public QWidget {
    Q_OBJECT
public:
    enum class State { Listening, Paused, Lost };
    explicit VoiceIndicator(QWidget* parent);
    void display(State state, int level);
    State state() const { return m_state; }
    int level() const { return m_level; }

    static constexpr int width = 73;
    static constexpr int height = 14;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    State m_state = State::Paused;
    int m_level = 0;
};
