#pragma once

#include "script/RecoveryKeeper.h"
#include "script/ScriptOwnFiles.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <functional>

class QTextDocument;
class QWidget;

namespace platform {
class CommonDialog;
class RichTextBox;
} // namespace platform

namespace script {

// The one owner of the script's life cycle: the files it belongs to, its recovery copies, and
// every flow that replaces or writes it (New File, Open, a dropped file, Save, the demonstration,
// a recovered copy, Ctrl+N and taking that back, the end marker, the program's end). The script
// itself stays where it always is, in the one rich-text control and with the one file dialog it
// is handed; no window is known here. A flow does the script's part, reports its own failure to
// the operator, and tells by its result whether the script came in, so that the window that
// started it does the rest (showing the prompt, offering the commands a script needs).
class ScriptSession : public QObject {
    Q_OBJECT
public:
    struct Controls {
        // The script control; reaching it may make it (the prompt window loads, hidden).
        std::function<platform::RichTextBox&()> script;
        // The file dialog all script flows share; its file name carries over between them.
        platform::CommonDialog& dialog;
    };
    // Recovery copies go to `recoveryFolder`; empty: the user's data folder.
    explicit ScriptSession(Controls controls, const QString& recoveryFolder = QString());
    ~ScriptSession() override;

    // The script control as it is now, made when it was not; a new one must be watched.
    platform::RichTextBox& control() const;
    // A script control was made: its changes are the script's from now on.
    void watch(platform::RichTextBox& script);

    // New File and Clear Prompt: the script's unsaved changes are kept, then it is emptied, with
    // no file name anywhere, and what is typed next comes out in Times New Roman at 64 points.
    void startNew();
    // Open: the dialog over `owner`, then the chosen file loaded with its end marker. False when
    // no file was chosen or the file could not be loaded (the operator was told why).
    bool open(QWidget* owner);
    // Opens `path` as an Open that chose it would, without showing the dialog: the command line's
    // file, a file dropped on the script. False when it could not be loaded (the operator was told).
    bool openFile(const QString& path);
    // Save: the dialog over `owner` with the name proposed from the file last loaded, a question
    // before replacing a file the script does not belong to, then the script written as RTF in a
    // way that never leaves the file half written. A failure is reported to the operator.
    void save(QWidget* owner);
    // The built-in demonstration in place of the script, with no file name. False when it could
    // not be loaded (the operator was told, as "Error loading" the demonstration's file).
    bool loadDemonstration();
    // The recovery copy at `copyPath` as an unsaved script with no file name, after keeping the
    // current script's own unsaved changes. False when it could not be read (the operator was told).
    bool recover(const QString& copyPath);
    // Ctrl+N: empties the script as one step that Ctrl+Z takes back, after keeping its unsaved
    // changes for recovery. What is typed next takes the control's own font.
    void emptyUndoably();
    // Ctrl+Z right after Ctrl+N: the emptied script comes back with the dialog's file name, and
    // the view returns to where it stood. False, with nothing done, once anything else has changed
    // the script since.
    bool takeBackEmptying();
    // Adds the end-marker block unless the script's RTF already holds the marker word; the
    // program's change, not one of the operator's.
    void appendEndMarker();
    // The program is about to end: the script's unsaved changes are kept for the next start.
    void programEnding();

    RecoveryKeeper& recovery() { return m_recovery; }
    const ScriptOwnFiles& ownFiles() const { return m_ownFiles; }

private:
    // What every Open does with the chosen file: keep the script that goes, load the file with its
    // end marker (onto the script as it loads, off the user-interface thread), note its file.
    void loadChosenFile(const QString& path);
    void prepareOpenDialog();
    void saveChosen(QWidget* owner);

    // What Ctrl+N emptied, for as long as nothing else has changed the script since.
    struct Emptying {
        QPointer<QTextDocument> document;
        int undoSteps = -1; // the document's undo steps right after the emptying
        QPoint view;        // where the view stood
        int caret = 0;
        QString dialogFileName;
        QString copyPath; // the recovery copy that holds the script emptied, if it needed one
    };

    Controls m_controls;
    RecoveryKeeper m_recovery;
    ScriptOwnFiles m_ownFiles;
    Emptying m_emptying;
};

} // namespace script
