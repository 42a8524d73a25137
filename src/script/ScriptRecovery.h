#pragma once

#include "script/RecoveryStore.h"

#include <QObject>

namespace platform {
class RichTextBox;
}

namespace script::recovery {

// Keeps the watched script's unsaved changes in a recovery copy of its own: a moment after the
// last change (never on every key), and at once before the script is replaced or the program
// ends. A script that is saved has its copy removed. The program's own changes (loading a file,
// adding the end marker) are not unsaved changes. Nothing here ever interrupts the operator: a
// copy that cannot be written (a full or read-only disk) is tried again every few seconds until
// it is written, and protection() says meanwhile that the changes are not protected.

// The script control to watch; its changes start the countdown to the next copy.
void watch(platform::RichTextBox& script);

// The script is about to be replaced (New File, Open, Demonstration, Clear Prompt, Ctrl+N,
// recovering another copy) or the program is about to end: its unsaved changes are kept now, and
// whatever comes next starts a copy of its own. Returns the copy that holds the script as it
// goes (empty when it needs none: saved, or unchanged since it was loaded).
QString keepBeforeReplacing();

// The script now in the control was just loaded, or its copy recovered from `copyPath` (empty
// for a loaded file): it holds no unsaved changes.
void scriptLoaded(const QString& copyPath = QString());

// The script was saved: its copy goes.
void scriptSaved();

// Within its scope, changes to the script are the program's own, not the operator's.
class ProgramChange {
public:
    ProgramChange();
    ~ProgramChange();
    ProgramChange(const ProgramChange&) = delete;
    ProgramChange& operator=(const ProgramChange&) = delete;

private:
    bool m_outer;
};

RecoveryStore& store();

// Whether every unsaved change made so far is in a recovery copy. Not while a copy could not be
// written: then problem() says why, and the copy is being tried again.
class Protection : public QObject {
    Q_OBJECT
public:
    bool isProtected() const { return m_problem.isEmpty(); }
    QString problem() const { return m_problem; }
    void setProblem(const QString& problem);

signals:
    void changed();

private:
    QString m_problem;
};
Protection& protection();

// How long after a failed copy it is tried again.
inline constexpr int retryDelayMs = 2000;

// How long after the last change a copy is written.
inline constexpr int keepDelayMs = 2000;

// Test seam: keep copies in `folder` from now on (empty: the user's data folder again), and forget
// the current script's copy.
void setFolderForTesting(const QString& folder);

} // namespace script::recovery
