#pragma once

#include <QString>
#include <QWidget>

// The small sign in the toolbar column while the prompt follows a voice: a dot that is green while
// it listens and follows, amber while it waits for the voice to go on, red when nothing heard
// has matched the script for a while (the text holds still), grey while the operator has taken
// over; and a bar for the input level. Its tooltip says the same in words. When there is nothing
// to listen with, the dot is red and the reason stands below, where the operator sees it without
// a box that would take the keyboard from the prompt.
class VoiceIndicator : public QWidget {
    Q_OBJECT
public:
    enum class State { Listening, Waiting, Lost, Paused, Unavailable };
    explicit VoiceIndicator(QWidget* parent);
    void display(State state, int level, const QString& reason = {});
    State state() const { return m_state; }
    int level() const { return m_level; }
    QString reason() const { return m_reason; }
    // What the sign says in words: its tooltip and its accessible name.
    static QString words(State state);

    static constexpr int width = 73;
    static constexpr int height = 14;
    // Where the reason starts, below the indicator's own line and the marks that stand under it.
    static constexpr int reasonTop = 62;
    static constexpr int maximumReasonHeight = 80;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont reasonFont() const;

    State m_state = State::Paused;
    int m_level = 0;
    QString m_reason;
    int m_reasonHeight = 0;
};
