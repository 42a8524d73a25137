#include "prompt/ScriptLines.h"

#include "script/CueText.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace prompt {

namespace {

// A word begins at a character that is not white space and follows white space or the block's
// start; a direction is not counted, and the text after one begins a word.
int wordsBeginningIn(const QString& text, int from, int length, const std::vector<script::TextSpan>& cues)
{
    int words = 0;
    for (int i = from; i < from + length && i < text.size(); ++i) {
        if (text[i].isSpace() || (!cues.empty() && script::inCue(cues, i)))
            continue;
        if (i == 0 || text[i - 1].isSpace() || (!cues.empty() && script::inCue(cues, i - 1)))
            ++words;
    }
    return words;
}

} // namespace

std::vector<LaidOutLine> laidOutLines(const QTextDocument& document, bool cueBrackets)
{
    std::vector<LaidOutLine> lines;
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* text = block.layout();
        if (!text || !block.isVisible())
            continue;
        const double blockTop = layout->blockBoundingRect(block).top();
        const QString content = block.text();
        const std::vector<script::TextSpan> cues = cueBrackets ? script::cueSpans(content) : std::vector<script::TextSpan>();
        for (int i = 0; i < text->lineCount(); ++i) {
            const QTextLine line = text->lineAt(i);
            lines.push_back(
                {blockTop + line.y(), line.height(), wordsBeginningIn(content, line.textStart(), line.textLength(), cues)});
        }
    }
    return lines;
}

} // namespace prompt
