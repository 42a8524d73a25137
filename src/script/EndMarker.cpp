#include "script/EndMarker.h"

#include "document/ScriptLoad.h"
#include "document/rtf/PictureProperties.h"
#include "document/rtf/Rtf.h"
#include "platform/RichTextBox.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>

namespace script {

namespace {

// Whether the word stands within one run of the block's text (`text`). The writer puts the text of
// a run of one format down character by character, and the word holds nothing it escapes, so
// there the RTF surely holds it. A word split across runs (the writer may put a change of format
// inside it) leaves it to the RTF.
bool markerWordInOneRun(const QTextBlock& block, const QString& text)
{
    for (qsizetype at = text.indexOf(endMarkerWord); at >= 0; at = text.indexOf(endMarkerWord, at + 1)) {
        const int start = block.position() + int(at);
        const int end = start + int(endMarkerWord.size());
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment run = it.fragment();
            if (run.isValid() && run.position() <= start && end <= run.position() + run.length())
                return true;
        }
    }
    return false;
}

// Whether the script's RTF is sure to hold the marker word, read from the document without
// writing it out. Searching from the end finds a marker the program appended at once.
bool markerWordInOneRun(const QTextDocument& document)
{
    for (QTextBlock block = document.lastBlock(); block.isValid(); block = block.previous()) {
        if (markerWordInOneRun(block, block.text()))
            return true;
    }
    return false;
}

// Characters the RTF reader does not give back as they were written: control characters (but the
// tab), the marks that would split blocks, non-characters and lone surrogates. Pictures are
// looked at apart.
bool readsBackAsItIs(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x20 && c < QChar::LineSeparator)
            continue; // nearly every character of a script
        if (c < 0x20 ? c != u'\t'
                     : c == QChar::ParagraphSeparator || c == 0xFDD0 || c == 0xFDD1 || c == 0xFFFE || c == 0xFFFF ||
                           c == QChar::ObjectReplacementCharacter || QChar::isLowSurrogate(c)) {
            return false;
        }
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= text.size() || !QChar::isLowSurrogate(text[i + 1].unicode()))
                return false;
            ++i;
        }
    }
    return true;
}

bool fontNameReadsBack(const QString& name)
{
    return !name.contains(endMarkerWord) && name == name.trimmed() && readsBackAsItIs(name);
}

// Whether a font's name or a picture kept as its RTF might put the word into the script's RTF, or
// a font's name would read back as another.
bool formatsMayHoldTheWord(const QTextDocument& script)
{
    if (!fontNameReadsBack(script.defaultFont().family()))
        return true;
    for (const QTextFormat& format : script.allFormats()) {
        if (!format.isCharFormat())
            continue;
        QStringList names = format.property(QTextFormat::FontFamilies).toStringList();
        names.append(format.property(QTextFormat::FontFamily).toString());
        for (const QString& name : std::as_const(names)) {
            if (!fontNameReadsBack(name))
                return true;
        }
        if (format.property(rtf::UnshownPictureGroup).toByteArray().contains(endMarkerWord.toLatin1()))
            return true;
    }
    return false;
}

enum class MarkerInScript {
    InOneRun,        // the RTF holds the word: nothing changes
    Absent,          // the RTF lacks it, and reading it back gives this script again
    OnlyTheRtfTells, // the word split across runs or around a picture, or text the RTF changes
};

// Where the marker word stands in the script, read from the document in one pass from its end.
MarkerInScript markerInScript(const QTextDocument& script)
{
    if (formatsMayHoldTheWord(script))
        return MarkerInScript::OnlyTheRtfTells;
    bool onlyTheRtfTells = false;
    for (QTextBlock block = script.lastBlock(); block.isValid(); block = block.previous()) {
        const QString text = block.text();
        if (text.contains(endMarkerWord)) {
            if (markerWordInOneRun(block, text))
                return MarkerInScript::InOneRun;
            onlyTheRtfTells = true;
        }
        if (onlyTheRtfTells)
            continue; // only a word in one run further up can still decide
        if (text.contains(QChar::ObjectReplacementCharacter)) {
            // Each picture is one such character; the writer puts its group there, not the
            // character, so the text on either side meets.
            QString written;
            for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
                if (it.fragment().isValid() && !it.fragment().charFormat().isImageFormat())
                    written += it.fragment().text();
            }
            onlyTheRtfTells = !readsBackAsItIs(written) || written.contains(endMarkerWord);
        } else {
            onlyTheRtfTells = !readsBackAsItIs(text);
        }
    }
    return onlyTheRtfTells ? MarkerInScript::OnlyTheRtfTells : MarkerInScript::Absent;
}

// The block read as the rule's RTF has it, after an empty copy of the script's last paragraph
// under the script's own font 0 and colour 1: the paragraphs it makes after that copy are those
// reading the whole rewritten RTF makes after the script's last paragraph.
void appendBlockAsItReads(QTextDocument& script)
{
    const QString tailRtf = QString::fromLatin1(rtf::writeTail(script));
    const std::unique_ptr<QTextDocument> tail = platform::readRtfDocument(withEndMarker(tailRtf).toLatin1());
    // A script being loaded has nothing to undo; the marker is no step to undo either.
    const bool undo = script.isUndoRedoEnabled();
    script.setUndoRedoEnabled(false);
    QTextCursor end(&script);
    end.movePosition(QTextCursor::End);
    end.beginEditBlock();
    for (QTextBlock block = tail->begin().next(); block.isValid(); block = block.next()) {
        end.insertBlock(block.blockFormat(), block.charFormat());
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().isValid())
                end.insertText(it.fragment().text(), it.fragment().charFormat());
        }
    }
    end.endEditBlock();
    script.setUndoRedoEnabled(undo);
}

} // namespace

std::unique_ptr<QTextDocument> withEndMarker(std::unique_ptr<QTextDocument> script)
{
    switch (markerInScript(*script)) {
    case MarkerInScript::InOneRun:
        return script;
    case MarkerInScript::Absent:
        appendBlockAsItReads(*script);
        return script;
    case MarkerInScript::OnlyTheRtfTells:
        break;
    }
    const QString rtf = QString::fromLatin1(rtf::write(*script));
    const QString rewritten = withEndMarker(rtf);
    if (rewritten == rtf)
        return script;
    return platform::readRtfDocument(rewritten.toLatin1());
}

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
    script.setTextRTF(withEndMarker(rtf));
}

} // namespace script
