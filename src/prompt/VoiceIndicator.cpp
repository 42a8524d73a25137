#include "prompt/VoiceIndicator.h"

#include <QPainter>

VoiceIndicator::VoiceIndicator(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("voiceIndicator"));
    setFixedSize(width, height);
    // A sign, not a control: clicks and the keyboard pass it by.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setToolTip(words(m_state));
    setAccessibleName(words(m_state));
}

QString VoiceIndicator::words(State state)
{
    switch (state) {
    case State::Listening:
        return QStringLiteral("Following the voice");
    case State::Waiting:
        return QStringLiteral("Waiting: the voice has stopped");
    case State::Lost:
        return QStringLiteral("Lost: nothing heard matches the script, the text holds still");
    case State::Paused:
        return QStringLiteral("Paused: the operator has taken over");
    }
    return {};
}

void VoiceIndicator::display(State state, int level)
{
    if (state == m_state && level == m_level)
        return;
    if (state != m_state) {
        setToolTip(words(state));
        setAccessibleName(words(state));
    }
    m_state = state;
    m_level = level;
    update();
}

void VoiceIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor dot = m_state == State::Listening ? QColor(0, 170, 0)
                       : m_state == State::Waiting ? QColor(230, 160, 0)
                       : m_state == State::Lost    ? QColor(220, 0, 0)
                                                   : QColor(128, 128, 128);
    painter.setPen(Qt::NoPen);
    painter.setBrush(dot);
    painter.drawEllipse(QRectF(1, 2, height - 4, height - 4));
    const QRect bar(height + 2, 4, width - height - 4, height - 8);
    painter.setBrush(QColor(64, 64, 64));
    painter.drawRect(bar);
    painter.setBrush(dot);
    painter.drawRect(QRect(bar.left(), bar.top(), bar.width() * m_level / 100, bar.height()));
}
