/*
 * Walks the document's visible blocks and lists their laid-out lines from top to bottom, each with
 * its top, height and number of words beginning in it.
 */
#include "prompt/ScriptLines.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace prompt {

namespace {

// A word begins at a character that is not white space and follows white space or the block's start.
int wordsBeginningIn(const QString& text, int from, int length)
{
    int words = 0;
    for (int i = from; i < from + length && i < text.size(); ++i) {
        // Looking back past the line's start keeps a word broken across two lines from counting
        // twice: only the line holding its first character counts it.
        if (!text[i].isSpace() && (i == 0 || text[i - 1].isSpace()))
            ++words;
    }
    return words;
}

} // namespace

std::vector<LaidOutLine> laidOutLines(const QTextDocument& document)
{
    std::vector<LaidOutLine> lines;
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* text = block.layout();
        if (!text || !block.isVisible())
            continue;
        const double blockTop = layout->blockBoundingRect(block).top();
        const QString content = block.text();
        for (int i = 0; i < text->lineCount(); ++i) {
            const QTextLine line = text->lineAt(i);
            // A line's y is relative to its block, so the block's top is added to get document
            // coordinates.
            lines.push_back({blockTop + line.y(), line.height(), wordsBeginningIn(content, line.textStart(), line.textLength())});
        }
    }
    return lines;
}

} // namespace prompt
