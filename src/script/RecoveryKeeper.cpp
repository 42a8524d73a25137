#include "script/RecoveryKeeper.h"

#include "document/AppError.h"
#include "platform/RichTextBox.h"
#include "script/EndMarker.h"

namespace script {

RecoveryKeeper::RecoveryKeeper(QString folder) : m_folder(std::move(folder))
{
    m_countdown.setSingleShot(true);
    m_countdown.setInterval(keepDelayMs);
    connect(&m_countdown, &QTimer::timeout, this, &RecoveryKeeper::keepNow);
    m_retry.setSingleShot(true);
    m_retry.setInterval(retryDelayMs);
    // The script itself may be unchanged since the failure; it is still unsaved.
    connect(&m_retry, &QTimer::timeout, this, &RecoveryKeeper::keepNow);
}

RecoveryKeeper::~RecoveryKeeper() = default;

RecoveryStore& RecoveryKeeper::store()
{
    if (!m_store)
        m_store = std::make_unique<RecoveryStore>(m_folder.isEmpty() ? RecoveryStore::defaultFolder() : m_folder);
    return *m_store;
}

// Writes the copies of replaced scripts that could not be written before. False while any fails.
bool RecoveryKeeper::writePending()
{
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        try {
            store().write(it.key(), it.value());
            it = m_pending.erase(it);
        } catch (const platform::AppError& e) {
            m_lastProblem = e.description;
            return false;
        }
    }
    return true;
}

// Says whether all unsaved changes are in copies, and keeps trying while they are not.
void RecoveryKeeper::reportProtection(bool failed)
{
    if (!failed && m_pending.isEmpty())
        m_lastProblem.clear();
    setProblem(m_lastProblem);
    if (!m_lastProblem.isEmpty())
        retryLater();
    else
        m_retry.stop();
}

// Writes the watched script's copy now. False when it could not be written: the changes stay
// unsaved, to be tried again, and `attempted` (when given) receives the RTF that was not written.
bool RecoveryKeeper::writeCurrent(QByteArray* attempted)
{
    m_countdown.stop();
    if (!m_unsaved || !m_script)
        return true;
    m_unsaved = false;
    // An emptied script has nothing to lose; its earlier copy, if any, stays as it was. The prompt
    // gives even an emptied script its end mark, which is no words of the operator's.
    if (QString(m_script->document()->toPlainText()).remove(endMarkerWord).trimmed().isEmpty())
        return true;
    QByteArray rtf;
    try {
        if (m_copyPath.isEmpty())
            m_copyPath = store().newCopyPath();
        rtf = m_script->TextRTF().toLatin1();
        store().write(m_copyPath, rtf);
        m_pending.remove(m_copyPath);
        return true;
    } catch (const platform::AppError& e) {
        // A full disk or an unwritable data folder must not stop the operator: the copy is tried
        // again, with whatever the script holds by then.
        m_lastProblem = e.description;
        m_unsaved = true;
        if (attempted)
            *attempted = rtf;
        return false;
    }
}

void RecoveryKeeper::keepNow()
{
    const bool written = writePending() && writeCurrent();
    reportProtection(!written);
}

void RecoveryKeeper::retryLater()
{
    if (!m_retry.isActive())
        m_retry.start();
}

void RecoveryKeeper::scriptChanged()
{
    if (m_programChange)
        return;
    m_unsaved = true;
    m_countdown.start();
}

void RecoveryKeeper::watch(platform::RichTextBox& script)
{
    if (m_script == &script)
        return;
    // One script at a time: a control handed before stops counting as the script.
    if (m_script)
        disconnect(m_script, &QTextEdit::textChanged, this, &RecoveryKeeper::scriptChanged);
    m_script = &script;
    m_unsaved = false;
    m_copyPath.clear();
    connect(&script, &QTextEdit::textChanged, this, &RecoveryKeeper::scriptChanged);
}

QString RecoveryKeeper::keepBeforeReplacing()
{
    const bool pendingWritten = writePending();
    QByteArray rtf;
    const bool written = writeCurrent(&rtf);
    // The script goes; what could not be written of it waits in memory for the disk.
    if (!written && !rtf.isEmpty())
        m_pending.insert(m_copyPath, rtf);
    const QString kept = m_copyPath;
    m_copyPath.clear();
    m_unsaved = false;
    reportProtection(!pendingWritten || !written);
    return kept;
}

void RecoveryKeeper::scriptLoaded(const QString& copyPath)
{
    m_countdown.stop();
    m_copyPath = copyPath;
    m_unsaved = false;
    reportProtection(false);
}

void RecoveryKeeper::scriptSaved()
{
    m_countdown.stop();
    if (!m_copyPath.isEmpty()) {
        store().remove(m_copyPath);
        m_pending.remove(m_copyPath);
    }
    m_copyPath.clear();
    m_unsaved = false;
    reportProtection(false);
}

RecoveryKeeper::ProgramChange::ProgramChange(RecoveryKeeper& keeper) : m_keeper(keeper), m_outer(keeper.m_programChange)
{
    m_keeper.m_programChange = true;
}
RecoveryKeeper::ProgramChange::~ProgramChange() { m_keeper.m_programChange = m_outer; }

void RecoveryKeeper::setFolderForTesting(const QString& folder)
{
    m_countdown.stop();
    m_retry.stop();
    m_folder = folder;
    m_store.reset();
    m_copyPath.clear();
    m_unsaved = false;
    m_pending.clear();
    m_lastProblem.clear();
    setProblem(QString());
}

void RecoveryKeeper::setProblem(const QString& problem)
{
    if (problem == m_problem)
        return;
    m_problem = problem;
    emit protectionChanged();
}

} // namespace script
