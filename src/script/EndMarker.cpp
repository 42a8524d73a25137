#include "script/EndMarker.h"

#include "platform/RichTextBox.h"
#include "script/ScriptRecovery.h"

namespace script {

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
    const QString rtf = script.TextRTF();
    if (rtf.contains(endMarkerWord))
        return;
    // The marker is the program's, not a change of the operator's to keep for recovery.
    const recovery::ProgramChange own;
    script.setTextRTF(withEndMarker(rtf));
}

} // namespace script
