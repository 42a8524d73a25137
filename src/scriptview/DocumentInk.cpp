#include "scriptview/DocumentInk.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace scriptview {

bool drawsOnlyBackground(const QTextDocument& document, const QRectF& area, int& startBlock)
{
    const QTextDocument* doc = &document;
    // Tables and frames draw borders and backgrounds of their own, wherever their cells reach.
    if (!doc->rootFrame()->childFrames().isEmpty() || doc->rootFrame()->frameFormat().border() > 0)
        return false;
    const QAbstractTextDocumentLayout* layout = doc->documentLayout();
    // A run asks about much the same place step after step: the walk starts where the last one
    // did, unless that is far off (a jump), where the layout's own search is quicker.
    QTextBlock block = doc->findBlockByNumber(std::clamp(startBlock, 0, doc->blockCount() - 1));
    if (std::abs(layout->blockBoundingRect(block).top() - area.top()) > 2 * area.height())
        block = doc->findBlock(layout->hitTest(QPointF(0, area.top()), Qt::FuzzyHit));
    while (block.previous().isValid() && layout->blockBoundingRect(block).top() > area.top())
        block = block.previous();
    while (block.next().isValid() && layout->blockBoundingRect(block).bottom() < area.top())
        block = block.next();
    startBlock = block.blockNumber();
    for (; block.isValid(); block = block.next()) {
        const QTextLayout* lines = block.layout();
        const QRectF box = layout->blockBoundingRect(block);
        if (box.top() > area.bottom())
            break;
        if (box.bottom() < area.top())
            continue;
        // A shaded paragraph, a rule, a bullet or a block not laid out yet: the lines alone do not
        // say where it draws.
        const QTextBlockFormat format = block.blockFormat();
        if (format.background().style() != Qt::NoBrush || format.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth) ||
            block.textList() || format.marker() != QTextBlockFormat::MarkerType::NoMarker || lines->lineCount() == 0)
            return false;
        const bool justified = (format.alignment() & Qt::AlignJustify) != 0;
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            // A justified line is spread over its whole width; the others end where their text
            // does. Italic glyphs, the caret and a selected line end reach a little past that
            // (a quarter of an em at most): half the line's height to either side covers them.
            QRectF ink = justified ? line.rect() : line.naturalTextRect();
            ink.translate(lines->position());
            ink.adjust(-line.height() / 2, 0, line.height() / 2, 0);
            if (ink.intersects(area))
                return false;
        }
    }
    return true;
}

} // namespace scriptview
