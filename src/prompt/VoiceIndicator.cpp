/*
 * Shows the state of voice following as a coloured dot, a level bar and, when there is a reason it
 * cannot listen, a red box of text below. display() stores what to show, renews the words and fits
 * the widget's size; paintEvent() then draws from those stored values alone. Both take the
 * reason's font from reasonFont(), so the height measured is the height painted.
 */
#include "prompt/VoiceIndicator.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

VoiceIndicator::VoiceIndicator(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("voiceIndicator"));
    setFixedSize(width, height);
    // A sign, not a control: clicks and the keyboard pass it by.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // A first display() with the initial values (paused, level 0, no reason) returns early, so the
    // words must be set here.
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
    case State::Unavailable:
        return QStringLiteral("Cannot listen");
    }
    // With no default label above, a compiler can warn when a state is added without words.
    return {};
}

void VoiceIndicator::display(State state, int level, const QString& reason)
{
    // Dropped in other states, so a leftover reason neither shows nor counts as a change.
    const QString shownReason = state == State::Unavailable ? reason : QString();
    if (state == m_state && level == m_level && shownReason == m_reason)
        return;
    m_state = state;
    m_level = level;
    m_reason = shownReason;
    const QString said = m_reason.isEmpty() ? words(state) : words(state) + QStringLiteral(": ") + m_reason;
    setToolTip(said);
    setAccessibleName(said);
    // The reason takes room below, as much as its words need; the room between shows what lies
    // beneath (the marks).
    const QRect needed =
        QFontMetrics(reasonFont())
            .boundingRect(QRect(0, 0, width - 6, maximumReasonHeight), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_reason);
    // The 4 pixels, like the 6 taken off the width, are the margins paintEvent() leaves round the
    // text. Words 28 high give a box of 32 and a widget of 62 + 32 = 94.
    m_reasonHeight = std::min(needed.height() + 4, maximumReasonHeight);
    setFixedSize(width, m_reason.isEmpty() ? height : reasonTop + m_reasonHeight);
    update();
}

QFont VoiceIndicator::reasonFont() const
{
    QFont bold = font();
    bold.setPixelSize(11);
    bold.setBold(true);
    return bold;
}

void VoiceIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor dot = m_state == State::Listening                               ? QColor(0, 170, 0)
                       : m_state == State::Waiting                               ? QColor(230, 160, 0)
                       : m_state == State::Lost || m_state == State::Unavailable ? QColor(220, 0, 0)
                                                                                 : QColor(128, 128, 128);
    painter.setPen(Qt::NoPen);
    painter.setBrush(dot);
    painter.drawEllipse(QRectF(1, 2, height - 4, height - 4));
    const QRect bar(height + 2, 4, width - height - 4, height - 8);
    painter.setBrush(QColor(64, 64, 64));
    painter.drawRect(bar);
    painter.setBrush(dot);
    // Multiplying before dividing keeps the integer fraction: level 50 fills 55 * 50 / 100 = 27
    // pixels. The level must stay within 0 to 100 to fit the bar.
    painter.drawRect(QRect(bar.left(), bar.top(), bar.width() * m_level / 100, bar.height()));
    if (m_reason.isEmpty())
        return;
    const QRect text(0, reasonTop, width, m_reasonHeight);
    painter.fillRect(text, QColor(200, 0, 0));
    painter.setFont(reasonFont());
    painter.setPen(Qt::white);
    painter.drawText(text.adjusted(3, 2, -3, -2), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_reason);
}
