#pragma once

#include <QColor>
#include <QString>
#include <cstdint>

namespace platform {

// Colours travel through the program as 0x00BBGGRR integers (red in the low byte). A negative
// value names a system colour: 0x80000000 | index, the index of a role in the desktop's colour
// scheme (window, text, button face ...), so that a stored value follows the scheme.
QColor colorFromValue(std::int32_t value);
std::int32_t valueFromColor(const QColor& color);

// Reads a colour value written as decimal text. Leading zeros and surrounding blanks are fine;
// anything else is not a number and yields `fallback`.
std::int32_t colorValueFromText(const QString& text, std::int32_t fallback);

// White on a dark colour, black on a light one, by the colour's perceived brightness: what is
// drawn on top of a background or inside a swatch always stands out from it.
QColor contrastingColor(const QColor& background);

} // namespace platform
