#pragma once

#include "document/ScriptLoad.h"
#include "document/TextFileLoader.h"
#include "platform/ScrollBarInfo.h"
#include "scriptview/CoveredColumn.h"
#include "scriptview/CoveredSides.h"
#include "scriptview/EnteringRows.h"
#include "scriptview/KeptPixels.h"

#include <QImage>
#include <QPoint>
#include <QString>
#include <QTextEdit>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QTextCharFormat;
class QTextDocument;

namespace platform {

// Mouse buttons as the script's mouse events report them.
inline constexpr int vbLeftButton = 1;
inline constexpr int vbRightButton = 2;
inline constexpr int vbMiddleButton = 4;

// The colour value SelColor reports for text in the automatic colour: the system colour "window
// text". The control paints such text in a colour that stands out against its background.
inline constexpr std::int32_t automaticTextColor = static_cast<std::int32_t>(0x80000008u);

// The rich-text control that holds the script: no frame, no context menu, no horizontal scroll
// bar (lines wrap at the control's width), Times New Roman at 48 points unless the text says
// otherwise. Its scroll range is always that of the completely laid-out document.
//
// Positions count characters of the plain text, one per paragraph break. A selection attribute
// reads as empty (mixed) when the selection spans more than one value.
class RichTextBox : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextBox(QWidget* parent = nullptr);
    ~RichTextBox() override;

    // The whole document as RTF (ASCII). Assigning replaces the document; RTF that cannot be read
    // throws AppError and leaves the document as it was. Assigning "" empties the document.
    QString TextRTF() const;
    void setTextRTF(const QString& rtf);

    // Plain text, "\n" for each paragraph break.
    QString Text() const;
    // The length of Text(), without building it: a long script's text is megabytes.
    qsizetype TextLength() const;

    // The path of the file last loaded. Assigning a path loads that file: RTF when it starts with
    // "{\rtf", otherwise plain text (UTF-8 with or without BOM, UTF-16 with BOM, else
    // Windows-1252) in the control's default font. A file that cannot be loaded (missing, a folder,
    // unreadable, larger than maxScriptFileBytes) throws AppError and changes nothing. Assigning ""
    // clears only the name.
    QString FileName() const { return m_fileName; }
    void setFileName(const QString& path);
    // Loads the file at `path` as FileName does, with `rewrite` applied to the script before it is
    // shown. Reading, building and laying the script out happen off the user-interface thread,
    // whose event loop turns meanwhile (see loadScriptOffThread); only the finished document is
    // put in place here. A failed or cancelled load changes nothing.
    void loadFile(const QString& path, const ScriptRewrite& rewrite);

    int SelStart() const;
    void setSelStart(int start);
    int SelLength() const;
    void setSelLength(int length);
    QString SelText() const;
    void setSelText(const QString& text);

    std::optional<QString> SelFontName() const;
    void setSelFontName(const QString& name);
    std::optional<double> SelFontSize() const; // points
    void setSelFontSize(double points);
    std::optional<bool> SelBold() const;
    void setSelBold(bool on);
    std::optional<bool> SelItalic() const;
    void setSelItalic(bool on);
    std::optional<bool> SelUnderline() const;
    void setSelUnderline(bool on);
    std::optional<bool> SelStrikeThru() const;
    void setSelStrikeThru(bool on);
    std::optional<std::int32_t> SelColor() const; // 0x00BBGGRR
    void setSelColor(std::int32_t color);

    std::int32_t BackColor() const { return m_backColor; }
    void setBackColor(std::int32_t color);

    // Finds the first occurrence of text (exact case) in the document, selects it and brings it
    // into view. Returns its position, or -1 when it does not occur.
    int Find(const QString& text);

    // The view's scroll position in document pixels (x, y), and setting it, clamped to the document.
    QPoint scrollPos() const;
    void setScrollPos(QPoint point);
    ScrollBarInfo verticalScrollInfo() const;

    // Mirrored: the view is drawn left to right as in a mirror, for a reader who sees the screen
    // through a beam-splitter glass. Only the drawing and the mouse's x change: the document, the
    // scroll position and the selection stay as they are.
    bool Mirrored() const { return m_mirrored; }
    void setMirrored(bool on);

signals:
    void SelChange();
    // A file was dropped on the control (from a file manager, say): it is not inserted as text
    // or as its name; whoever holds the control decides whether to open it as the script.
    void FileDropped(const QString& path);
    void MouseDown(int button, int shift, int x, int y);
    void MouseUp(int button, int shift, int x, int y);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Pastes and drops: only what the source really offers, read at once into a copy of our own.
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private slots:
    void updateMirrorOf(const QRectF& contentsRect);
    void forgetKeptPixels()
    {
        m_coveredColumn.forget();
        m_enteringRows.forget();
    }

private:
    // Puts `document` in place of the current one with the control's own defaults, shows it from
    // the top and reports the new caret.
    void replaceDocument(std::unique_ptr<QTextDocument> document);
    void noteSelection();
    // Every paste key ends here: the clipboard (never X11's primary selection), guarded.
    void pasteFromClipboard();

    // Finishes any layout still pending and brings the scroll bar's range up to date with it.
    // Nearly free once the layout is complete.
    void ensureFullLayout() const;
    // The parts of the view that widgets over it cover, in the view's coordinates: widgets beside
    // the control stacked above it, and widgets inside the view (see scriptview::OverlayOnView),
    // and both.
    QRegion widgetsBesideView() const;
    QRegion widgetsInView() const;
    QRegion viewCoveredByWidgetsAbove() const;
    // A scroll step with widgets inside the view only, and (vertical) with widgets beside it.
    void scrollUnderWidgetsInView(const QRegion& inside, int dx, int dy);
    void scrollAroundWidgetsBeside(const QRegion& covered, int dy);
    scriptview::CoveredSides coveredSides(const QRegion& covered) const;
    // Whether the script draws nothing but its background in this part of the view (view
    // coordinates, mirror and all), both now and before a scroll by `dy`.
    bool drawsOnlyBackgroundIn(const QRect& viewRect, int dy) const;
    void paintInRows(QPaintEvent* event);

    // How the view draws the script now, for pixels kept to stand for it.
    scriptview::ViewDrawing viewDrawing() const;
    // While widgets stand over the script, every step of a run repaints the script beneath them:
    // that column, kept for a stretch of the script above and below the view.
    scriptview::CoveredColumn m_coveredColumn;
    // The rows a run brings into view next, the whole width of the view, drawn ahead in the
    // direction it goes.
    scriptview::EnteringRows m_enteringRows;
    int m_lastStepDy = 0;
    // Whether the script can be drawn from kept pixels now: they hold the text alone.
    bool keptPixelsDrawAsTheScript() const;
    // The part of `region` (view coordinates) that the kept column or the kept entering rows
    // can paint, taken out of `region`. Only while kept pixels draw as the script, the layout
    // finished.
    QRegion servedByCoveredColumn(QRegion& region, const scriptview::ViewDrawing& drawing);
    // Where a scroll step of `dy` changes the pixels of the narrow `side` (see
    // scriptview::CoveredColumn::rowsChanging); none while kept pixels cannot draw as the script.
    std::optional<QRect> coveredRowsChanging(const QRect& side, int dy);
    void watchTheEditorsRepaints();
    mutable int m_inkCheckBlock = 0;
    // Qt lays a long document out lazily, a slice per timer tick, and that lazy layout never
    // finishes once the laid-out text grows past about 8.4 million pixels (a narrow control or a
    // long script gets there): the program then spins in the layout timer for good. The control
    // therefore never leaves a layout to Qt's timer: whatever starts a new layout (a new document,
    // a change of width, an edit) has it finished at once, or on the next turn of the event loop.
    void finishLayoutSoon();
    // The width the script is laid out at: the view's (or the width a guard keeps the lines at while
    // the view is too narrow), and while the control is hidden the width
    // its view will have once shown (the window places its controls before showing them), so
    // that showing it lays nothing out again. A hidden control still at a narrow design size has
    // no working width yet: a script loaded then wraps at the width of the screen.
    int wrapWidth() const;
    // Whether the control wraps as it should while hidden: at the width its view will have (see
    // wrapWidth), whatever width the view last had. A shown control always does.
    bool wrapsAsHidden() const;
    void wrapAtHiddenWidth();
    int hiddenWrapWidth() const;
    void watchDocument();
    bool m_layoutPending = false;
    // Whether the script with `pasted` added still lays out within what the layout can finish.
    bool pasteFitsTheLayout(QTextDocument& pasted) const;
    // As the viewport goes from `oldWidth` to `newWidth`: a width at which the script would lay
    // out too tall keeps the lines at the old width instead; a width that fits again lets them
    // follow the viewport.
    void keepWrapWidthWithinLayout(int oldWidth, int newWidth);
    // Whether the script, with `format` merged into the selection, still lays out within what the
    // layout can finish: a whole long script made 72 pt may not.
    bool formatFitsTheLayout(const QTextCharFormat& format) const;
    // Tells the operator an edit was refused because the script would grow too tall to show.
    static void refuseTooTallLayout();
    void applyToSelection(const QTextCharFormat& format);
    void clearSelectionForeground();

    // The seven attributes of the selection, read in one pass over it and kept until the
    // selection, the text or its formatting changes: a selection change reads all seven.
    struct SelectionSummary;
    const SelectionSummary& selectionSummary() const;
    mutable std::unique_ptr<SelectionSummary> m_summary;
    quint64 m_contentGeneration = 0;

    QString m_fileName;
    bool m_dropping = false; // a drop, not a paste, is being inserted
    std::int32_t m_backColor = 0x00FFFFFF;
    bool m_replacing = false;
    int m_lastAnchor = 0;
    int m_lastPosition = 0;
    bool m_mirrored = false;
    bool m_drawingMirrored = false;
};

} // namespace platform
