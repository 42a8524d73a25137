#include "app/frmMain.h"
#include "script/RecoverySeen.h"
#include "script/ScriptSession.h"

namespace {

QString keptAt(const QDateTime& time) { return time.toString(QStringLiteral("d MMM yyyy HH:mm:ss")); }

QString sizeOf(qint64 bytes)
{
    if (bytes < 1024)
        return bytes == 1 ? QStringLiteral("1 byte") : QStringLiteral("%1 bytes").arg(bytes);
    if (bytes < 1024 * 1024)
        return QStringLiteral("%1 KB").arg((bytes + 1023) / 1024);
    return QStringLiteral("%1 MB").arg(double(bytes) / (1024 * 1024), 0, 'f', 1);
}

// A menu reads "&" as the mark of its access key.
QString asMenuText(QString text) { return text.replace(QLatin1Char('&'), QStringLiteral("&&")); }

} // namespace

void frmMain::offerRecovery()
{
    const QList<script::RecoveryStore::Copy> copies = m_script.recovery().store().copies();
    // Told once of each copy: a copy the operator has heard of and left is not news at every start.
    const QList<script::RecoveryStore::Copy> fresh = script::recovery::unseenCopies(copies);
    QLabel& notice = lblRecovery();
    if (fresh.isEmpty()) {
        notice.hide();
        return;
    }
    notice.setText(QStringLiteral("An unsaved script was kept %1: File > Recover Unsaved Script brings it back.")
                       .arg(keptAt(fresh.constFirst().kept)));
    notice.show();
    notice.raise();
    script::recovery::markSeen(copies);
}

void frmMain::showProtection()
{
    const script::RecoveryKeeper& protection = m_script.recovery();
    QLabel& line = lblProtection();
    if (protection.isProtected()) {
        line.hide();
        return;
    }
    line.setText(QStringLiteral("Unsaved changes are not protected: no recovery copy could be written. %1 Trying again.")
                     .arg(protection.problem()));
    QPalette warning = line.palette();
    warning.setColor(QPalette::Window, QColor(255, 224, 224));
    warning.setColor(QPalette::WindowText, QColor(128, 0, 0));
    line.setPalette(warning);
    line.show();
    line.raise();
}

void frmMain::listRecoveryCopies()
{
    QMenu& menu = mnuRecover();
    menu.clear();
    const QList<script::RecoveryStore::Copy> copies = m_script.recovery().store().copies();
    if (copies.isEmpty()) {
        menu.addAction(QStringLiteral("No unsaved script is kept"))->setEnabled(false);
        return;
    }
    // Newest first, each by the time it was kept, its first words and its size: two scripts kept
    // a minute apart are told apart by what they say.
    for (const script::RecoveryStore::Copy& copy : copies) {
        const QString words = m_script.recovery().store().firstWords(copy);
        const QString text =
            words.isEmpty() ? QStringLiteral("Kept %1 (%2)").arg(keptAt(copy.kept), sizeOf(copy.bytes))
                            : QStringLiteral("Kept %1: \u201C%2\u201D (%3)").arg(keptAt(copy.kept), words, sizeOf(copy.bytes));
        QAction* entry = menu.addAction(asMenuText(text));
        connect(entry, &QAction::triggered, this, [this, path = copy.path] { RecoverScript(path); });
    }
}

void frmMain::RecoverScript(const QString& copyPath)
{
    if (!m_script.recover(copyPath))
        return;
    lblRecovery().hide();
    enableScriptCommands();
    // Save File, then the prompt in place of this window.
    ShowPrompt();
}
