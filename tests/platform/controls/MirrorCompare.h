#pragma once

#include <QImage>
#include <QRect>
#include <algorithm>
#include <cstdlib>

// Text drawn through a mirror is rasterised afresh, not copied: glyph edges and hinting may fall
// a pixel differently from the flipped image of the unmirrored text. Two images agree here when
// every ink pixel of one (far from the background) has ink within one pixel of the same place in
// the other. A glyph missing, moved by two pixels or more, or not mirrored at all, does not.
inline int pixelsUnlike(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height() + 1;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    // Ink: a pixel far from the background, whatever the two colours are.
    const QRgb background = x.pixel(0, 0);
    const auto ink = [background](QRgb p) { return std::abs(qGray(p) - qGray(background)) > 128; };
    int unlike = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col) {
            if (!ink(x.pixel(col, row)))
                continue;
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy) {
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    const QPoint at(col + dx, row + dy);
                    found = y.rect().contains(at) && ink(y.pixel(at));
                }
            }
            unlike += !found;
        }
    }
    return unlike;
}

// Both ways round: neither image holds ink the other lacks.
inline int imagesUnlike(const QImage& a, const QImage& b) { return pixelsUnlike(a, b) + pixelsUnlike(b, a); }
