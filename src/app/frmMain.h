#pragma once

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QObject>
#include <QPushButton>
#include <memory>

class MainForm;
class frmPrompt;
namespace script {
class ScriptSession;
}

// The launcher window. It lives for the whole run; its widgets exist while it is loaded.
class frmMain : public QObject {
    Q_OBJECT
public:
    static frmMain& instance();

    bool isLoaded() const { return m_form != nullptr; }
    void Load();
    void Unload();
    void Show();
    void Hide();
    QWidget& form();

    QLabel& Picture1();
    QPushButton& cmdOpen();
    QPushButton& cmdPrompt();
    QPushButton& cmdNew();
    QPushButton& cmdSave();
    QPushButton& cmdDemo();
    QPushButton& cmdSetup();
    QPushButton& cmdExit();
    QAction& mnuNew();
    QAction& mnuOpen();
    QAction& mnuSave();
    QAction& mnuExit();
    QMenu& mnuRecover();
    QLabel& lblRecovery();
    // Shown while unsaved changes cannot be kept in a recovery copy.
    QLabel& lblProtection();
    QLabel& lblVoice();
    QAction& mnuShowPrompt();
    QAction& mnuClearPrompt();
    QAction& mnuDemo();
    QAction& mnuAbout();
    QAction& mnuMirrorText();
    QMenu& mnuPromptScreen();
    QAction& mnuOperatorView();
    QAction& mnuClickerKeys();
    QAction& mnuRemoteControl();
    QAction& mnuControls();

    void Form_Load();
    void Form_Unload();

    // Operations
    void NewFile();
    void OpenScript();
    // Opens the file at path as OpenScript does once its dialog has chosen that file (the
    // command line's FILE, "Open With Lectavo").
    void OpenScriptFile(const QString& path);
    void LoadDemonstration();
    // Loads the recovery copy at copyPath into the prompt as an unsaved script with no file name,
    // after keeping the current script's own unsaved changes.
    void RecoverScript(const QString& copyPath);
    void ShowPrompt();
    void Exit();

    // Handlers: each starts one operation.
    void cmdOpen_Click() { OpenScript(); }
    void cmdPrompt_Click();
    void cmdNew_Click() { NewFile(); }
    void cmdSave_Click();
    void cmdDemo_Click() { LoadDemonstration(); }
    void cmdSetup_Click();
    void cmdExit_Click() { Exit(); }
    void mnuNew_Click() { NewFile(); }
    void mnuOpen_Click() { OpenScript(); }
    void mnuSave_Click();
    void mnuExit_Click() { Exit(); }
    void mnuShowPrompt_Click();
    void mnuClearPrompt_Click() { NewFile(); }
    void mnuDemo_Click() { LoadDemonstration(); }
    void mnuAbout_Click();

private:
    frmMain();
    ~frmMain() override;
    void wireEvents();
    // Show Prompt and Clear Prompt once a script is loaded.
    void enableScriptCommands();
    void answerPromptRequests();
    // The one-line notice of a script waiting for recovery, and the File menu's list of copies.
    void offerRecovery();
    void listRecoveryCopies();
    void showProtection();

    // The prompt window the main window shows and closes, and hands to those who watch it.
    frmPrompt& m_prompt;
    // The owner of the script in the prompt: the file operations are calls into it.
    script::ScriptSession& m_script;
    std::unique_ptr<MainForm> m_form;
};
