#pragma once

#include "script/RecoveryStore.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <memory>

namespace platform {
class RichTextBox;
}

namespace script {

// Keeps the watched script's unsaved changes in a recovery copy of its own: a moment after the
// last change (never on every key), and at once before the script is replaced or the program
// ends. A script that is saved has its copy removed. The program's own changes (loading a file,
// adding the end marker) are not unsaved changes. Nothing here ever interrupts the operator: a
// copy that cannot be written (a full or read-only disk) is tried again every few seconds until
// it is written, and isProtected() says meanwhile that the changes are not protected.
class RecoveryKeeper : public QObject {
    Q_OBJECT
public:
    // How long after the last change a copy is written, and after a failed copy it is tried again.
    static constexpr int keepDelayMs = 2000;
    static constexpr int retryDelayMs = 2000;

    // Copies go to `folder`; empty: the user's data folder (RecoveryStore::defaultFolder()).
    explicit RecoveryKeeper(QString folder = QString());
    ~RecoveryKeeper() override;

    // The script control to watch; its changes start the countdown to the next copy.
    void watch(platform::RichTextBox& script);

    // The script is about to be replaced (New File, Open, Demonstration, Clear Prompt, Ctrl+N,
    // recovering another copy) or the program is about to end: its unsaved changes are kept now,
    // and whatever comes next starts a copy of its own. Returns the copy that holds the script as
    // it goes (empty when it needs none: saved, or unchanged since it was loaded).
    QString keepBeforeReplacing();

    // The script now in the control was just loaded, or its copy recovered from `copyPath` (empty
    // for a loaded file): it holds no unsaved changes.
    void scriptLoaded(const QString& copyPath = QString());

    // The script was saved: its copy goes.
    void scriptSaved();

    // Within its scope, changes to the script are the program's own, not the operator's.
    class ProgramChange {
    public:
        explicit ProgramChange(RecoveryKeeper& keeper);
        ~ProgramChange();
        ProgramChange(const ProgramChange&) = delete;
        ProgramChange& operator=(const ProgramChange&) = delete;

    private:
        RecoveryKeeper& m_keeper;
        bool m_outer;
    };

    RecoveryStore& store();

    // Whether every unsaved change made so far is in a recovery copy. Not while a copy could not
    // be written: then problem() says why, and the copy is being tried again.
    bool isProtected() const { return m_problem.isEmpty(); }
    QString problem() const { return m_problem; }

    // Test seam: keep copies in `folder` from now on (empty: the user's data folder again), and
    // forget the current script's copy.
    void setFolderForTesting(const QString& folder);

signals:
    // isProtected() or problem() changed.
    void protectionChanged();

private:
    bool writePending();
    void reportProtection(bool failed);
    bool writeCurrent(QByteArray* attempted = nullptr);
    void keepNow();
    void retryLater();
    void scriptChanged();
    void setProblem(const QString& problem);

    QString m_folder;
    std::unique_ptr<RecoveryStore> m_store;
    QPointer<platform::RichTextBox> m_script;
    QTimer m_countdown;
    QString m_copyPath;     // the current script's copy; empty until it has one
    bool m_unsaved = false; // changes since it was loaded, saved or last kept
    bool m_programChange = false;
    // Copies of scripts replaced since, which could not be written when they were replaced: by
    // path, the RTF they are to hold.
    QMap<QString, QByteArray> m_pending;
    QTimer m_retry;
    QString m_lastProblem; // of the last write that failed, until a later one succeeds
    QString m_problem;     // as last told
};

} // namespace script
