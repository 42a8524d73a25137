#include "widgets/Artwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSize>

namespace artwork {

namespace {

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
    p.drawText(QRect(250, 110, 290, 40), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral(LECTAVO_VERSION));
    QFont tagline(QStringLiteral("DejaVu Sans"), 11);
    p.setFont(tagline);
    p.setPen(QColor(200, 200, 255));
    p.drawText(QRect(250, 160, 290, 30), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("the presenter's teleprompter"));
    return pixmap;
}

} // namespace

QIcon icon()
{
    // The sizes rendered from the program's icon artwork, the window's own 32 x 32 first; the
    // others serve the desktop's task switcher and panels. Built afresh at each call: a few
    // windows open at a time, and no pixmap outlives the application.
    QIcon result;
    for (const int size : {32, 16, 22, 24, 48, 64, 128, 256})
        result.addFile(QStringLiteral(":/icons/hicolor/%1x%1/" LECTAVO_APP_ID ".png").arg(size), QSize(size, size));
    return result;
}

QPixmap banner() { return drawBanner(); }

} // namespace artwork
