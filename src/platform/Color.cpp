#include "platform/Color.h"

#include <QApplication>
#include <QPalette>

namespace platform {

namespace {

// The system colour indexes a negative colour value may carry, mapped onto the palette roles
// that play the same part here.
QColor systemColor(int index)
{
    const QPalette palette = QApplication::palette();
    switch (index) {
    case 0:
        return palette.color(QPalette::Button); // scroll bar
    case 1:
        return palette.color(QPalette::Window); // desktop
    case 2:
        return palette.color(QPalette::Highlight); // active title bar
    case 4:
        return palette.color(QPalette::Window); // menu
    case 5:
        return palette.color(QPalette::Base); // window background
    case 6:
        return palette.color(QPalette::Dark); // window frame
    case 7:
        return palette.color(QPalette::WindowText); // menu text
    case 8:
        return palette.color(QPalette::Text); // window text
    case 13:
        return palette.color(QPalette::Highlight); // selection
    case 14:
        return palette.color(QPalette::HighlightedText); // selected text
    case 15:
        return palette.color(QPalette::Button); // button face
    case 16:
        return palette.color(QPalette::Dark); // button shadow
    case 17:
        return palette.color(QPalette::Disabled, QPalette::Text); // grey text
    case 18:
        return palette.color(QPalette::ButtonText); // button text
    case 20:
        return palette.color(QPalette::Light); // button highlight
    case 23:
        return palette.color(QPalette::ToolTipText); // tooltip text
    case 24:
        return palette.color(QPalette::ToolTipBase); // tooltip background
    default:
        return palette.color(QPalette::WindowText);
    }
}

} // namespace

QColor colorFromValue(std::int32_t value)
{
    if (value < 0)
        return systemColor(value & 0xFF);
    const auto v = static_cast<std::uint32_t>(value);
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>((v >> 16) & 0xFF));
}

std::int32_t valueFromColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return static_cast<std::int32_t>(rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16));
}

std::int32_t colorValueFromText(const QString& text, std::int32_t fallback)
{
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok, 10);
    if (!ok || n < INT32_MIN || n > INT32_MAX)
        return fallback;
    return static_cast<std::int32_t>(n);
}

QColor contrastingColor(const QColor& background)
{
    const QColor rgb = background.toRgb();
    const int brightness = (299 * rgb.red() + 587 * rgb.green() + 114 * rgb.blue()) / 1000;
    return brightness < 128 ? QColor(Qt::white) : QColor(Qt::black);
}

} // namespace platform
