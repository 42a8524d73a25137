// The prompt window's script commands, each a call into the script's owner.
#include "prompt/ScriptOperations.h"

#include "prompt/frmPrompt.h"
#include "script/ScriptSession.h"

#include <QApplication>

namespace Module1 {

namespace {

script::ScriptSession& theScript() { return frmPrompt::instance().scriptSession(); }

} // namespace

void AppendEndMarker() { theScript().appendEndMarker(); }

void EmptyScriptUndoably() { theScript().emptyUndoably(); }

bool TakeBackEmptying()
{
    if (!theScript().takeBackEmptying())
        return false;
    // The view moved back to where the reader was: the engine goes on from there.
    frmPrompt::instance().readScrollPoint();
    return true;
}

void SaveScript() { theScript().save(QApplication::activeWindow()); }

} // namespace Module1

void frmPrompt::cmdOpen_Click()
{
    // The prompt stops first, whatever the operator then does in the dialog.
    stopScrollDirectly();
    if (m_script.open(&form()))
        readyAfterOpen();
}

void frmPrompt::RichTextBox1_FileDropped(const QString& path)
{
    stopScrollDirectly();
    if (m_script.openFile(path))
        readyAfterOpen();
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
