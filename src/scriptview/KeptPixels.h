#pragma once

#include <QBrush>
#include <QImage>
#include <QPalette>
#include <QRect>
#include <cstdint>
#include <vector>

class QPainter;
class QRegion;
class QTextDocument;

namespace scriptview {

// How a scrolling view draws its document now: what pixels drawn earlier must have been drawn
// with to stand for the document in the view.
struct ViewDrawing {
    const QTextDocument* document = nullptr;
    QPalette palette; // the control's: the text is drawn with it
    qint64 paletteKey = 0;
    QBrush background; // the view's own background
    int viewWidth = 0;
    int viewHeight = 0;
    int scrollX = 0;
    int scrollY = 0;
    bool mirrored = false; // drawn left to right as in a mirror
    qreal ratio = 1;       // device pixels per pixel
};

// Part of a view drawn once for a stretch of the document and copied into the view from then on,
// until the document, its drawing or the view changes: drawn anew on every step of a run, each
// repaint would cost the layout walk and every glyph of each line it crosses.
class KeptPixels {
public:
    // Whether the pixels hold document rows top..bottom of the view's `column`, as drawn now.
    bool keeps(const ViewDrawing& drawing, const QRect& column, int top, int bottom) const;
    // Draws `rows` document rows from `first` of the view's `column`; with `findInk`, notes for
    // each row whether anything but the background shows in it. False (and nothing kept) when
    // the stretch cannot be drawn as one image.
    bool draw(const ViewDrawing& drawing, const QRect& column, int first, int rows, bool findInk);
    // Copies the kept rows into `region` (view coordinates) of the view's painter.
    void copyInto(QPainter& painter, const ViewDrawing& drawing, const QRegion& region) const;
    void forget() { m_valid = false; }

    // The document's y at the first row kept, and for each row (where asked for) whether
    // anything but the background shows.
    int contentTop() const { return m_contentTop; }
    const std::vector<std::uint8_t>& inkRows() const { return m_inkRows; }

private:
    QImage m_pixels;      // the view's pixels, mirror and all, background included
    QRect m_viewColumn;   // where they show, in view coordinates (only its x range counts)
    int m_contentTop = 0; // the document's y at the image's first row
    int m_scrollX = 0;
    int m_viewWidth = 0;
    bool m_mirrored = false;
    qint64 m_paletteKey = 0;
    std::vector<std::uint8_t> m_inkRows;
    bool m_valid = false;
};

} // namespace scriptview
