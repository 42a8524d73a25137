#include "script/ScriptSession.h"

#include "platform/CommonDialog.h"
#include "platform/RichTextBox.h"
#include "platform/Shell.h"
#include "platform/WaitCursor.h"
#include "script/DemoScript.h"
#include "script/EndMarker.h"
#include "script/FileOperation.h"
#include "script/SaveName.h"
#include "script/ScriptFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace script {

namespace {

// RTF and text first, as they always stood; the other formats a script is read from after them:
// all of them at once, then each on its own.
const QString openFilter = QStringLiteral("RTF Files|*.rtf|Text Files|*.txt"
                                          "|All Scripts|*.rtf;*.txt;*.docx;*.odt;*.html;*.htm;*.md;*.markdown"
                                          "|Word Documents|*.docx|OpenDocument Text|*.odt|Web Pages|*.html;*.htm"
                                          "|Markdown|*.md;*.markdown");

} // namespace

ScriptSession::ScriptSession(Controls controls, const QString& recoveryFolder)
    : m_controls(std::move(controls)), m_recovery(recoveryFolder)
{}

ScriptSession::~ScriptSession() = default;

platform::RichTextBox& ScriptSession::control() const { return m_controls.script(); }

void ScriptSession::watch(platform::RichTextBox& script) { m_recovery.watch(script); }

void ScriptSession::startNew()
{
    m_recovery.keepBeforeReplacing();
    m_ownFiles.forget();
    platform::RichTextBox& script = control();
    m_controls.dialog.FileName = QString();
    script.setFileName(QString());
    // The font goes onto the whole text before it is deleted, so that what is typed next takes it.
    script.setSelStart(0);
    script.setSelLength(static_cast<int>(script.Text().size()));
    script.setSelFontSize(64);
    script.setSelFontName(QStringLiteral("Times New Roman"));
    script.setSelText(QString());
}

void ScriptSession::prepareOpenDialog()
{
    m_controls.dialog.CancelError = true;
    m_controls.dialog.Filter = openFilter;
}

void ScriptSession::loadChosenFile(const QString& path)
{
    const platform::WaitCursor busy; // a long script takes seconds to read
    m_recovery.keepBeforeReplacing();
    // The marker goes onto the script as it loads, as the rule on the script's RTF puts it there.
    loadScriptFile(control(), path, [](std::unique_ptr<QTextDocument> document) { return withEndMarker(std::move(document)); });
    m_ownFiles.noteLoaded(path);
    m_recovery.scriptLoaded();
}

bool ScriptSession::open(QWidget* owner)
{
    bool opened = false;
    runFileOperation([&] {
        prepareOpenDialog();
        m_controls.dialog.ShowOpen(owner);
        const QString path = m_controls.dialog.FileName;
        if (path.isEmpty())
            return;
        loadChosenFile(path);
        opened = true;
    });
    return opened;
}

bool ScriptSession::openFile(const QString& path)
{
    bool opened = false;
    runFileOperation([&] {
        // The dialog is left as an Open that chose this file would leave it, so the next Open
        // starts from it.
        prepareOpenDialog();
        m_controls.dialog.FileName = QFileInfo(path).absoluteFilePath();
        loadChosenFile(m_controls.dialog.FileName);
        opened = true;
    });
    return opened;
}

void ScriptSession::save(QWidget* owner)
{
    runFileOperation([&] { saveChosen(owner); });
}

void ScriptSession::saveChosen(QWidget* owner)
{
    platform::CommonDialog& dialog = m_controls.dialog;
    platform::RichTextBox& script = control();
    dialog.CancelError = true;
    dialog.Filter = QStringLiteral("RTF Files|*.rtf");
    dialog.DefaultExt = QStringLiteral("rtf");
    dialog.FileName = proposedSaveName(script.FileName());
    dialog.ShowSave(owner);
    const QString path = dialog.FileName;
    if (path.isEmpty() || !replacingIsConfirmed(path, m_ownFiles.saveTargetOf(path)))
        return;
    {
        const platform::WaitCursor busy; // a long script takes seconds to turn into RTF and write
        // The control's RTF is plain ASCII: its characters are the file's bytes.
        writeFileReplacing(path, script.TextRTF().toLatin1());
    }
    m_ownFiles.noteSaved(path);
    m_recovery.scriptSaved();
}

bool ScriptSession::loadDemonstration()
{
    const QString document = demonstrationRtf();
    try {
        m_recovery.keepBeforeReplacing();
        m_ownFiles.forget();
        platform::RichTextBox& script = control();
        script.setFileName(QString());
        script.setTextRTF(document);
        appendEndMarker();
        m_recovery.scriptLoaded();
        return true;
    } catch (...) {
        // The message names a Demo.rtf beside the program, though the document is built in and no
        // such file is read: operators and support know the failure by that name.
        const QString place = QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QStringLiteral("/Demo.rtf"));
        platform::messageBox(QStringLiteral("Error loading ") + place, platform::MessageIcon::None,
                             QStringLiteral("Lectavo 2.0"));
        return false;
    }
}

bool ScriptSession::recover(const QString& copyPath)
{
    bool recovered = false;
    runFileOperation([&] {
        // Kept first: the copy asked for may be the current script's own, now brought up to date.
        m_recovery.keepBeforeReplacing();
        m_ownFiles.forget();
        const QByteArray rtf = m_recovery.store().read(copyPath);
        platform::RichTextBox& script = control();
        {
            const RecoveryKeeper::ProgramChange own(m_recovery);
            script.setTextRTF(QString::fromLatin1(rtf));
            script.setFileName(QString());
        }
        m_controls.dialog.FileName.clear();
        m_recovery.scriptLoaded(copyPath);
        recovered = true;
    });
    return recovered;
}

void ScriptSession::emptyUndoably()
{
    platform::RichTextBox& box = control();
    Emptying before{box.document(), -1, box.scrollPos(), box.textCursor().position(), m_controls.dialog.FileName, {}};
    m_controls.dialog.FileName.clear();
    before.copyPath = m_recovery.keepBeforeReplacing();
    m_ownFiles.forget();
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
    m_emptying = before;
}

bool ScriptSession::takeBackEmptying()
{
    platform::RichTextBox& box = control();
    QTextDocument* document = box.document();
    // Anything since (a letter typed, a script opened) makes Ctrl+Z the script's own undo again.
    if (!m_emptying.document || m_emptying.document != document || document->availableUndoSteps() != m_emptying.undoSteps ||
        !document->isEmpty())
        return false;
    m_emptying.document = nullptr;
    // The document's own step back: the text returns with its formats, and the script's undo
    // history goes on from there. The control's undo would move the view to the restored text's
    // end; the view returns to where the reader was instead.
    QTextCursor restored(document);
    document->undo(&restored);
    QTextCursor caret(document);
    caret.setPosition(std::min(m_emptying.caret, document->characterCount() - 1));
    box.setTextCursor(caret);
    box.setScrollPos(m_emptying.view);
    m_controls.dialog.FileName = m_emptying.dialogFileName;
    // The script is back as it was kept when it was emptied: it goes on in that copy rather than
    // being kept again as a script of its own.
    m_recovery.scriptLoaded(m_emptying.copyPath);
    return true;
}

void ScriptSession::appendEndMarker()
{
    // The marker is the program's, not a change of the operator's to keep for recovery.
    const RecoveryKeeper::ProgramChange own(m_recovery);
    script::appendEndMarker(control());
}

void ScriptSession::programEnding() { m_recovery.keepBeforeReplacing(); }

} // namespace script
