/*
 * Keeps marker names in a property of the block format and works out from it where a marker
 * begins. markHashParagraphs sets the property from lines that start with "#", and paragraphMarker
 * reads it back.
 */
#include "ParagraphMarker.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace rtf {

namespace {

QString ownName(const QTextBlock& block) { return block.blockFormat().property(ParagraphMarkerName).toString(); }

} // namespace

QString paragraphMarker(const QTextBlock& block)
{
    if (!block.isValid())
        return {};
    const QString name = ownName(block);
    if (name.isEmpty())
        return {};
    const QTextBlock previous = block.previous();
    // The direct neighbour alone is compared: names A, A, B, A give markers at the first, third
    // and fourth paragraphs.
    if (previous.isValid() && ownName(previous) == name)
        return {};
    return name;
}

bool isHiddenBookmarkName(const QString& name) { return name.startsWith(QLatin1Char('_')); }

void markHashParagraphs(QTextDocument& document)
{
    // Part of reading the file, not a step Ctrl+Z takes back.
    const bool undoable = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        if (!text.startsWith(QLatin1Char('#')))
            continue;
        qsizetype from = 0;
        while (from < text.size() && text[from] == QLatin1Char('#'))
            ++from;
        // "## Scene 2" gives "Scene 2".
        const QString name = text.mid(from).trimmed();
        if (name.isEmpty())
            continue; // a rule of "#" signs names nothing
        QTextBlockFormat format;
        format.setProperty(ParagraphMarkerName, name);
        // Merging leaves the paragraph's alignment, indents and other properties alone.
        QTextCursor(block).mergeBlockFormat(format);
    }
    document.setUndoRedoEnabled(undoable);
}

} // namespace rtf
