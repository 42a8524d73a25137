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
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>

namespace Module1 {

void AppendEndMarker() { script::appendEndMarker(frmPrompt::instance().RichTextBox1()); }

void EmptyScriptUndoably()
{
    platform::RichTextBox& box = frmPrompt::instance().RichTextBox1();
    script::recovery::keepBeforeReplacing();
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
