#include "script/ScriptRecovery.h"

#include "document/AppError.h"
#include "platform/RichTextBox.h"
#include "script/EndMarker.h"

#include <QMap>
#include <QPointer>
#include <QTimer>
#include <memory>

namespace script::recovery {

namespace {

struct Keeper {
    std::unique_ptr<RecoveryStore> store;
    QPointer<platform::RichTextBox> script;
    std::unique_ptr<QTimer> countdown;
    QString copyPath;     // the current script's copy; empty until it has one
    bool unsaved = false; // changes since it was loaded, saved or last kept
    bool programChange = false;
    QString testFolder;
    // Copies of scripts replaced since, which could not be written when they were replaced: by
    // path, the RTF they are to hold.
    QMap<QString, QByteArray> pending;
    std::unique_ptr<QTimer> retry;
    QString lastProblem; // of the last write that failed, until a later one succeeds
};

Keeper& keeper()
{
    static Keeper k;
    return k;
}

void retryLater();

// Writes the copies of replaced scripts that could not be written before. False while any fails.
bool writePending()
{
    Keeper& k = keeper();
    for (auto it = k.pending.begin(); it != k.pending.end();) {
        try {
            store().write(it.key(), it.value());
            it = k.pending.erase(it);
        } catch (const platform::AppError& e) {
            k.lastProblem = e.description;
            return false;
        }
    }
    return true;
}

// Says whether all unsaved changes are in copies, and keeps trying while they are not.
void reportProtection(bool failed)
{
    Keeper& k = keeper();
    if (!failed && k.pending.isEmpty())
        k.lastProblem.clear();
    protection().setProblem(k.lastProblem);
    if (!k.lastProblem.isEmpty())
        retryLater();
    else if (k.retry)
        k.retry->stop();
}

// Writes the watched script's copy now. False when it could not be written: the changes stay
// unsaved, to be tried again, and `attempted` (when given) receives the RTF that was not written.
bool writeCurrent(QByteArray* attempted = nullptr)
{
    Keeper& k = keeper();
    if (k.countdown)
        k.countdown->stop();
    if (!k.unsaved || !k.script)
        return true;
    k.unsaved = false;
    // An emptied script has nothing to lose; its earlier copy, if any, stays as it was. The prompt
    // gives even an emptied script its end mark, which is no words of the operator's.
    if (QString(k.script->document()->toPlainText()).remove(endMarkerWord).trimmed().isEmpty())
        return true;
    QByteArray rtf;
    try {
        if (k.copyPath.isEmpty())
            k.copyPath = store().newCopyPath();
        rtf = k.script->TextRTF().toLatin1();
        store().write(k.copyPath, rtf);
        k.pending.remove(k.copyPath);
        return true;
    } catch (const platform::AppError& e) {
        // A full disk or an unwritable data folder must not stop the operator: the copy is tried
        // again, with whatever the script holds by then.
        k.lastProblem = e.description;
        k.unsaved = true;
        if (attempted)
            *attempted = rtf;
        return false;
    }
}

void keepNow()
{
    const bool written = writePending() && writeCurrent();
    reportProtection(!written);
}

void retryLater()
{
    Keeper& k = keeper();
    if (!k.retry) {
        k.retry = std::make_unique<QTimer>();
        k.retry->setSingleShot(true);
        k.retry->setInterval(retryDelayMs);
        QObject::connect(k.retry.get(), &QTimer::timeout, [] {
            // The script itself may be unchanged since the failure; it is still unsaved.
            keepNow();
        });
    }
    if (!k.retry->isActive())
        k.retry->start();
}

void scriptChanged()
{
    Keeper& k = keeper();
    if (k.programChange)
        return;
    k.unsaved = true;
    if (!k.countdown) {
        k.countdown = std::make_unique<QTimer>();
        k.countdown->setSingleShot(true);
        k.countdown->setInterval(keepDelayMs);
        QObject::connect(k.countdown.get(), &QTimer::timeout, [] { keepNow(); });
    }
    k.countdown->start();
}

} // namespace

RecoveryStore& store()
{
    Keeper& k = keeper();
    if (!k.store)
        k.store = std::make_unique<RecoveryStore>(k.testFolder.isEmpty() ? RecoveryStore::defaultFolder() : k.testFolder);
    return *k.store;
}

void watch(platform::RichTextBox& script)
{
    Keeper& k = keeper();
    if (k.script == &script)
        return;
    k.script = &script;
    k.unsaved = false;
    k.copyPath.clear();
    QObject::connect(&script, &QTextEdit::textChanged, &script, [] { scriptChanged(); });
}

QString keepBeforeReplacing()
{
    Keeper& k = keeper();
    const bool pendingWritten = writePending();
    QByteArray rtf;
    const bool written = writeCurrent(&rtf);
    // The script goes; what could not be written of it waits in memory for the disk.
    if (!written && !rtf.isEmpty())
        k.pending.insert(k.copyPath, rtf);
    const QString kept = k.copyPath;
    k.copyPath.clear();
    k.unsaved = false;
    reportProtection(!pendingWritten || !written);
    return kept;
}

void scriptLoaded(const QString& copyPath)
{
    Keeper& k = keeper();
    if (k.countdown)
        k.countdown->stop();
    k.copyPath = copyPath;
    k.unsaved = false;
    reportProtection(false);
}

void scriptSaved()
{
    Keeper& k = keeper();
    if (k.countdown)
        k.countdown->stop();
    if (!k.copyPath.isEmpty()) {
        store().remove(k.copyPath);
        k.pending.remove(k.copyPath);
    }
    k.copyPath.clear();
    k.unsaved = false;
    reportProtection(false);
}

ProgramChange::ProgramChange() : m_outer(keeper().programChange) { keeper().programChange = true; }
ProgramChange::~ProgramChange() { keeper().programChange = m_outer; }

void setFolderForTesting(const QString& folder)
{
    Keeper& k = keeper();
    if (k.countdown)
        k.countdown->stop();
    if (k.retry)
        k.retry->stop();
    k.testFolder = folder;
    k.store.reset();
    k.copyPath.clear();
    k.unsaved = false;
    k.pending.clear();
    k.lastProblem.clear();
    protection().setProblem(QString());
}

void Protection::setProblem(const QString& problem)
{
    if (problem == m_problem)
        return;
    m_problem = problem;
    emit changed();
}

Protection& protection()
{
    static Protection* watch = new Protection; // lives for the whole run
    return *watch;
}

} // namespace script::recovery
