/*
 * Brings back unsaved scripts from the recovery store, through the main window. One method shows
 * or hides a notice about the newest copy, one lists the copies in a menu, and a click on an entry
 * hands that copy's path to RecoverScript, which loads it into the prompt's text box.
 */
#include "app/frmMain.h"
#include "prompt/Display.h"
#include "prompt/frmPrompt.h"
#include "script/FileOperation.h"
#include "script/ScriptOwnFiles.h"
#include "script/ScriptRecovery.h"

namespace {

QString keptAt(const QDateTime& time) { return time.toString(QStringLiteral("d MMM yyyy HH:mm:ss")); }

} // namespace

void frmMain::offerRecovery()
{
    const QList<script::RecoveryStore::Copy> copies = script::recovery::store().copies();
    QLabel& notice = lblRecovery();
    if (copies.isEmpty()) {
        notice.hide();
        return;
    }
    // The list holds at least one copy here, which constFirst needs; being newest first, it gives
    // the latest.
    notice.setText(QStringLiteral("An unsaved script was kept %1: File > Recover Unsaved Script brings it back.")
                       .arg(keptAt(copies.constFirst().kept)));
    notice.show();
    notice.raise();
}

void frmMain::listRecoveryCopies()
{
    QMenu& menu = mnuRecover();
    menu.clear();
    const QList<script::RecoveryStore::Copy> copies = script::recovery::store().copies();
    if (copies.isEmpty()) {
        menu.addAction(QStringLiteral("No unsaved script is kept"))->setEnabled(false);
        return;
    }
    // Newest first, each by the time it was kept.
    for (const script::RecoveryStore::Copy& copy : copies) {
        QAction* entry = menu.addAction(QStringLiteral("Kept %1").arg(keptAt(copy.kept)));
        // The path is captured by value, since `copy` refers into a list that is gone by the time
        // the entry is clicked.
        connect(entry, &QAction::triggered, this, [this, path = copy.path] { RecoverScript(path); });
    }
}

void frmMain::RecoverScript(const QString& copyPath)
{
    script::runFileOperation([this, &copyPath] {
        frmPrompt& prompt = frmPrompt::instance();
        platform::RichTextBox& box = prompt.RichTextBox1();
        // Kept first: the copy asked for may be the current script's own, now brought up to date.
        script::recovery::keepBeforeReplacing();
        script::forgetScriptFiles();
        const QByteArray rtf = script::recovery::store().read(copyPath);
        {
            // The inner braces end the life of `own` before scriptLoaded runs, so it spans just
            // the two changes to the box.
            const script::recovery::ProgramChange own;
            // Latin-1 turns each byte into one character, 0xE9 into U+00E9, so no byte of the RTF
            // is lost or merged.
            box.setTextRTF(QString::fromLatin1(rtf));
            box.setFileName(QString());
        }
        prompt.CommonDialog1.FileName.clear();
        script::recovery::scriptLoaded(copyPath);
        lblRecovery().hide();
        cmdSave().setEnabled(true);
        enableScriptCommands();
        Hide();
        Module1::ApplyDisplaySettings(true);
        prompt.Show();
    });
}
