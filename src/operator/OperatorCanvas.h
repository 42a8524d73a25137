#pragma once

#include <QBrush>
#include <QImage>
#include <QPointer>
#include <QWidget>

class QPainter;
namespace prompt {
class PromptView;
} // namespace prompt

// The operator's picture of the prompt: the prompt's own document and layout, drawn at the
// prompt's scroll position and scaled to this widget's width, never mirrored. The talent's screen
// is the clear band; what lies beyond it is shaded but readable, and a red wedge in the left
// gutter marks the reading height.
class OperatorCanvas : public QWidget {
    Q_OBJECT
public:
    explicit OperatorCanvas(QWidget* parent = nullptr);

    static constexpr int gutterWidth = 14;

    // The prompt whose script it pictures; without one it shows none.
    void watch(prompt::PromptView& prompt);

    // Reads the prompt again and repaints what moved or changed, if anything did.
    void refresh();
    // The document was laid out anew over `documentRect` (null: all of it).
    void layoutChanged(const QRectF& documentRect);

    // Where a document y shows on this widget, and back, at the current refresh.
    double canvasY(double documentY) const;
    double documentY(double canvasY) const;
    double scale() const { return m_picture.scale; }
    // Off: every repaint draws the text straight from the layout, as a reference for the kept
    // picture (on by default).
    void setKeepsText(bool keeps);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Picture {
        double scale = 0;
        int offset = 0;     // canvas pixels of the document above the widget's top
        double bandTop = 0; // the talent's screen, in canvas pixels
        double bandBottom = 0;
        double mark = 0; // the reading height, in canvas pixels
        const void* document = nullptr;
        QRgb background = 0;
        bool operator==(const Picture&) const = default;
    };
    Picture measure() const;
    // Paints the rows of `dirty`, a run of the region to repaint.
    void paintRows(QPainter& painter, const QRect& dirty);
    // The shading beyond the talent's screen, its edge and the mark, over the text of `dirty`.
    void paintOverTheText(QPainter& painter, const QRect& dirty) const;
    // The document's own drawing of the widget's rows `dirty`, unshaded.
    void drawText(QPainter& painter, const QRect& dirty) const;

    // The unshaded text drawn once for a stretch of rows around the widget and copied from then
    // on (OperatorCanvasKeptText.cpp).
    struct KeptText {
        QImage pixels;
        int top = 0; // the picture row (widget row + offset) of the image's first row
        Picture picture;
        qint64 paletteKey = 0;
        bool valid = false;
    };
    bool keepText(int firstRow, int lastRow);
    void copyKeptText(QPainter& painter, const QRect& dirty) const;
    void forgetKeptText() { m_kept.valid = false; }

    bool promptLoaded() const;

    QPointer<prompt::PromptView> m_prompt;
    Picture m_picture;
    QBrush m_edgeDashes;
    KeptText m_kept;
    bool m_keepsText = true;
    int m_lastDy = -1; // the direction of the last move: below 0, the text moved up
};
