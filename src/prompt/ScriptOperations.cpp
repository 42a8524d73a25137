// Opening, saving and marking the script shown on the prompt window.
#include "prompt/ScriptOperations.h"

#include "prompt/frmPrompt.h"
#include "script/EndMarker.h"
#include "script/FileOperation.h"
#include "script/OpenScript.h"
#include "script/SaveScript.h"
#include "script/ScriptOwnFiles.h"
#include "script/ScriptRecovery.h"

#include <QApplication>
#include <QPointer>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace Module1 {

void AppendEndMarker() { script::appendEndMarker(frmPrompt::instance().RichTextBox1()); }

namespace {

// What Ctrl+N emptied, for as long as nothing else has changed the script since.
struct Emptying {
    QPointer<QTextDocument> document;
    int undoSteps = -1; // the document's undo steps right after the emptying
    QPoint view;        // where the view stood
    int caret = 0;
    QString dialogFileName;
    QString copyPath; // the recovery copy that holds the script emptied, if it needed one
};

Emptying& lastEmptying()
{
    static Emptying emptying;
    return emptying;
}

} // namespace

void EmptyScriptUndoably()
{
    frmPrompt& prompt = frmPrompt::instance();
    platform::RichTextBox& box = prompt.RichTextBox1();
    Emptying before{box.document(), -1, box.scrollPos(), box.textCursor().position(), prompt.CommonDialog1.FileName, {}};
    prompt.CommonDialog1.FileName.clear();
    before.copyPath = script::recovery::keepBeforeReplacing();
    script::forgetScriptFiles();
    QTextCursor cursor(box.document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    cursor.setBlockFormat(QTextBlockFormat());
    cursor.endEditBlock();
    cursor.setCharFormat(QTextCharFormat());
    box.setTextCursor(cursor);
    box.setCurrentCharFormat(QTextCharFormat());
    before.undoSteps = box.document()->availableUndoSteps();
    lastEmptying() = before;
}

bool TakeBackEmptying()
{
    frmPrompt& prompt = frmPrompt::instance();
    platform::RichTextBox& box = prompt.RichTextBox1();
    Emptying& emptying = lastEmptying();
    QTextDocument* document = box.document();
    // Anything since (a letter typed, a script opened) makes Ctrl+Z the script's own undo again.
    if (!emptying.document || emptying.document != document || document->availableUndoSteps() != emptying.undoSteps ||
        !document->isEmpty())
        return false;
    emptying.document = nullptr;
    // The document's own step back: the text returns with its formats, and the script's undo
    // history goes on from there. The control's undo would move the view to the restored text's
    // end; the view returns to where the reader was instead.
    QTextCursor restored(document);
    document->undo(&restored);
    QTextCursor caret(document);
    caret.setPosition(std::min(emptying.caret, document->characterCount() - 1));
    box.setTextCursor(caret);
    box.setScrollPos(emptying.view);
    prompt.readScrollPoint();
    prompt.CommonDialog1.FileName = emptying.dialogFileName;
    // The script is back as it was kept when it was emptied: it goes on in that copy rather than
    // being kept again as a script of its own.
    script::recovery::scriptLoaded(emptying.copyPath);
    return true;
}

void SaveScript()
{
    frmPrompt& prompt = frmPrompt::instance();
    script::runFileOperation(
        [&prompt] { script::saveScript(prompt.RichTextBox1(), prompt.CommonDialog1, QApplication::activeWindow()); });
}

} // namespace Module1

void frmPrompt::cmdOpen_Click()
{
    // The prompt stops first, whatever the operator then does in the dialog.
    stopScrollDirectly();
    script::runFileOperation([this] {
        if (!script::openScript(RichTextBox1(), CommonDialog1, &form()))
            return;
        readyAfterOpen();
    });
}

void frmPrompt::RichTextBox1_FileDropped(const QString& path)
{
    stopScrollDirectly();
    script::runFileOperation([this, &path] {
        script::openScriptFile(RichTextBox1(), CommonDialog1, path);
        readyAfterOpen();
    });
}

void frmPrompt::readyAfterOpen()
{
    cmdScroll().setEnabled(true);
    cmdScroll().setText(startScrollCaption);
    cmdTop().setEnabled(true);
    cmdEnd().setEnabled(true);
    ScrollPoint.y = 0;
    sendScrollPoint();
}

void frmPrompt::cmdSave_Click() { Module1::SaveScript(); }
