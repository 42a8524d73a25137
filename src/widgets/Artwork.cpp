#include "widgets/Artwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace artwork {

namespace {

// A page of script with a red reader cue at its left edge: what the program is about.
QPixmap drawIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 64), 1));
    p.setBrush(QColor(0, 0, 64));
    p.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 4, 4);
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 5; ++i) {
        const int y = 7 + i * 4;
        p.drawLine(11, y, i % 2 ? 22 : 26, y);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::red);
    p.drawRect(3, 13, 5, 7);
    return pixmap;
}

QPixmap drawBanner()
{
    QPixmap pixmap(550, 218);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient sky(0, 0, 0, 218);
    sky.setColorAt(0, QColor(0, 0, 96));
    sky.setColorAt(1, QColor(0, 0, 32));
    p.fillRect(pixmap.rect(), sky);

    // Lines of a script rolling upwards, fading towards the top.
    for (int i = 0; i < 9; ++i) {
        const int y = 30 + i * 20;
        QColor c(255, 255, 255, 25 + i * 12);
        p.setPen(QPen(c, 6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(60, y, 60 + 150 + ((i * 37) % 90), y);
    }
    // The reader cue.
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::red);
    p.drawRect(18, 118, 20, 33);

    QFont title(QStringLiteral("DejaVu Sans"), 44, QFont::Bold);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(250, 40, 290, 80), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Lectavo"));
    QFont version(QStringLiteral("DejaVu Sans"), 20);
    p.setFont(version);
    p.setPen(QColor(255, 80, 80));
    p.drawText(QRect(250, 110, 290, 40), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("2.0"));
    QFont tagline(QStringLiteral("DejaVu Sans"), 11);
    p.setFont(tagline);
    p.setPen(QColor(200, 200, 255));
    p.drawText(QRect(250, 160, 290, 30), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("the presenter's teleprompter"));
    return pixmap;
}

} // namespace

// Drawn afresh at each call: a few windows open at a time, and no pixmap outlives the application.
QIcon icon() { return QIcon(drawIcon()); }

QPixmap banner() { return drawBanner(); }

} // namespace artwork
