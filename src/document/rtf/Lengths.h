#pragma once

namespace rtf {

// RTF measures lengths in twips (1/1440 inch); the document measures them in pixels at 96 dots
// per inch, so one pixel is exactly 15 twips and a length read and written back is unchanged.
inline constexpr int TwipsPerInch = 1440;
inline constexpr int PixelsPerInch = 96;
inline constexpr double TwipsPerPixel = double(TwipsPerInch) / PixelsPerInch;

// Lengths beyond 22 inches are no real layout, and would only make the layout work hard: indents,
// spacing and pictures are held to this on the way in and on the way out.
inline constexpr int MaxLengthInches = 22;
inline constexpr int MaxLengthTwips = MaxLengthInches * TwipsPerInch;

// The largest font size a script can hold, in points; larger sizes are brought down to it.
inline constexpr int MaxFontPoints = 1638;

} // namespace rtf
