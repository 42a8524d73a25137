#include "script/EndMarker.h"

#include "platform/RichTextBox.h"
#include "script/ScriptRecovery.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace script {

namespace {

// Whether the script's RTF is sure to hold the marker word, read from the document without
// writing it out: the writer puts the text of a run of one format down character by character,
// and the word holds nothing it escapes, so the word within one run stands in the RTF as it is.
// Searching from the end finds a marker the program appended at once. A word split across runs
// (the writer may put a change of format inside it), or none at all, leaves it to the RTF.
bool markerWordInOneRun(QTextDocument& document)
{
    QTextCursor found(&document);
    found.movePosition(QTextCursor::End);
    for (;;) {
        found = document.find(endMarkerWord, found, QTextDocument::FindBackward | QTextDocument::FindCaseSensitively);
        if (found.isNull())
            return false;
        const int start = found.selectionStart();
        const int end = found.selectionEnd();
        const QTextBlock block = document.findBlock(start);
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment run = it.fragment();
            if (run.isValid() && run.position() <= start && end <= run.position() + run.length())
                return true;
        }
        found.setPosition(start);
    }
}

} // namespace

QString withEndMarker(const QString& rtf)
{
    if (rtf.contains(endMarkerWord))
        return rtf;
    // The control's RTF ends with a line break, the closing brace and a line break; dropping the
    // character before the brace as well leaves no half line break in front of the block. Text
    // without any brace (never the control's own) keeps nothing, rather than everything.
    const qsizetype brace = rtf.lastIndexOf(QLatin1Char('}'));
    const qsizetype keep = brace >= 1 ? brace - 1 : 0;
    return rtf.left(keep) + endMarkerBlock;
}

void appendEndMarker(platform::RichTextBox& script)
{
    // Every Start Scroll asks; writing a long script out as RTF to answer would hold the
    // operator up for as long as saving it does.
    if (markerWordInOneRun(*script.document()))
        return;
    const QString rtf = script.TextRTF();
    if (rtf.contains(endMarkerWord))
        return;
    // The marker is the program's, not a change of the operator's to keep for recovery.
    const recovery::ProgramChange own;
    script.setTextRTF(withEndMarker(rtf));
}

} // namespace script
