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
}

void VoiceIndicator::display(State state, int level, const QString& reason)
{
    if (state == m_state && level == m_level && reason == m_reason)
        return;
    m_state = state;
    m_level = level;
    m_reason = state == State::Unavailable ? reason : QString();
    // The reason takes room below, as much as its words need; the room between shows what lies
    // beneath (the marks).
    const QRect words =
        QFontMetrics(reasonFont())
            .boundingRect(QRect(0, 0, width - 6, maximumReasonHeight), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_reason);
    m_reasonHeight = std::min(words.height() + 4, maximumReasonHeight);
    setFixedSize(width, m_reason.isEmpty() ? height : reasonTop + m_reasonHeight);
    setToolTip(m_reason);
    setAccessibleDescription(m_reason);
    update();
}

QFont VoiceIndicator::reasonFont() const
{
    QFont words = font();
    words.setPixelSize(11);
    words.setBold(true);
    return words;
}

void VoiceIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool red = m_state == State::Lost || m_state == State::Unavailable;
    const QColor dot = m_state == State::Listening ? QColor(0, 170, 0) : red ? QColor(220, 0, 0) : QColor(128, 128, 128);
    painter.setPen(Qt::NoPen);
    painter.setBrush(dot);
    painter.drawEllipse(QRectF(1, 2, height - 4, height - 4));
    const QRect bar(height + 2, 4, width - height - 4, height - 8);
    painter.setBrush(QColor(64, 64, 64));
    painter.drawRect(bar);
    painter.setBrush(dot);
    painter.drawRect(QRect(bar.left(), bar.top(), bar.width() * m_level / 100, bar.height()));
    if (m_reason.isEmpty())
        return;
    const QRect text(0, reasonTop, width, m_reasonHeight);
    painter.fillRect(text, QColor(200, 0, 0));
    painter.setFont(reasonFont());
    painter.setPen(Qt::white);
    painter.drawText(text.adjusted(3, 2, -3, -2), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_reason);
}
