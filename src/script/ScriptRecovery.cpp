#include "script/ScriptRecovery.h"

#include "document/AppError.h"
#include "platform/RichTextBox.h"

#include <QPointer>
#include <QTimer>
#include <memory>

namespace script::recovery {

namespace {

struct Keeper {
    std::unique_ptr<RecoveryStore> store;
    QPointer<platform::RichTextBox> script;
    std::unique_ptr<QTimer> countdown;
    QString copyPath;      // the current script's copy; empty until it has one
    bool unsaved = false;  // changes since it was loaded, saved or last kept
    bool programChange = false;
    QString testFolder;
};

Keeper& keeper()
{
    static Keeper k;
    return k;
}

void keepNow()
{
    Keeper& k = keeper();
    if (k.countdown)
        k.countdown->stop();
    if (!k.unsaved || !k.script)
        return;
    k.unsaved = false;
    // An emptied script has nothing to lose; its earlier copy, if any, stays as it was.
    if (k.script->document()->isEmpty())
        return;
    try {
        if (k.copyPath.isEmpty())
            k.copyPath = store().newCopyPath();
        store().write(k.copyPath, k.script->TextRTF().toLatin1());
    } catch (const platform::AppError&) {
        // A full disk or an unwritable data folder must not stop the operator; the next change
        // tries again.
        k.unsaved = true;
    }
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

void keepBeforeReplacing()
{
    keepNow();
    Keeper& k = keeper();
    k.copyPath.clear();
    k.unsaved = false;
}

void scriptLoaded(const QString& copyPath)
{
    Keeper& k = keeper();
    if (k.countdown)
        k.countdown->stop();
    k.copyPath = copyPath;
    k.unsaved = false;
}

void scriptSaved()
{
    Keeper& k = keeper();
    if (k.countdown)
        k.countdown->stop();
    if (!k.copyPath.isEmpty())
        store().remove(k.copyPath);
    k.copyPath.clear();
    k.unsaved = false;
}

ProgramChange::ProgramChange() : m_outer(keeper().programChange) { keeper().programChange = true; }
ProgramChange::~ProgramChange() { keeper().programChange = m_outer; }

void setFolderForTesting(const QString& folder)
{
    Keeper& k = keeper();
    if (k.countdown)
        k.countdown->stop();
    k.testFolder = folder;
    k.store.reset();
    k.copyPath.clear();
    k.unsaved = false;
}

} // namespace script::recovery
