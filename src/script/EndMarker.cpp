#include "script/EndMarker.h"

#include "platform/RichTextBox.h"
#include "platform/ScriptLoad.h"
#include "platform/rtf/PictureProperties.h"
#include "platform/rtf/Rtf.h"
#include "script/ScriptRecovery.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>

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

// Characters the RTF reader does not give back as they were written: control characters (but the
// tab), the marks that would split blocks, non-characters and lone surrogates.
bool readsBackAsItIs(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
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

// Whether only the script's RTF tells what the marker rule makes of it: the RTF might hold the word
// although no run of the text does (a word split across runs, or around a picture; a font's
// name; a picture kept as its RTF), or it would read back as another script than this one.
// Otherwise the RTF holds the word exactly where one run of the text does, and reading it back
// gives this script again.
bool onlyTheRtfTells(const QTextDocument& script)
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
    for (QTextBlock block = script.begin(); block.isValid(); block = block.next()) {
        QString text = block.text();
        if (text.contains(QChar::ObjectReplacementCharacter)) {
            // Each picture is one such character; the writer puts its group there, not the character.
            text.clear();
            for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
                if (it.fragment().isValid() && !it.fragment().charFormat().isImageFormat())
                    text += it.fragment().text();
            }
        }
        if (!readsBackAsItIs(text) || text.contains(endMarkerWord))
            return true;
    }
    return false;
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
    if (markerWordInOneRun(*script))
        return script;
    if (onlyTheRtfTells(*script)) {
        const QString rtf = QString::fromLatin1(rtf::write(*script));
        const QString rewritten = withEndMarker(rtf);
        if (rewritten == rtf)
            return script;
        return platform::readRtfDocument(rewritten.toLatin1());
    }
    appendBlockAsItReads(*script);
    return script;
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
    // The marker is the program's, not a change of the operator's to keep for recovery.
    const recovery::ProgramChange own;
    script.setTextRTF(withEndMarker(rtf));
}

} // namespace script
