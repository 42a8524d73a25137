/*
 * Runs the launcher window: a lasting frmMain object owns a MainForm that is built on demand and
 * dropped on unloading. The accessors go through Load, so touching a control builds the window,
 * and code that must not do so tests m_form or isLoaded first. Load builds the form, connects it,
 * then loads the preferences and starts the remote services. Showing the prompt hides this window,
 * and the prompt's Closed signal brings it back. The "show" command passes through the shared
 * action table into a callback set in the constructor, and Exit takes the windows down in a set
 * order.
 */
#include "app/frmMain.h"

#include "app/MidiControl.h"
#include "app/OscControl.h"
#include "app/PromptWatchers.h"
#include "app/RemoteControl.h"
#include "app/RigMenu.h"
#include "app/VoiceMenu.h"
#include "app/frmAbout.h"
#include "app/frmRemote.h"
#include "format/frmFont.h"
#include "operator/frmOperator.h"
#include "prefs/frmSetup.h"
#include "prompt/Actions.h"
#include "prompt/Bindings.h"
#include "prompt/Display.h"
#include "prompt/PromptPreferences.h"
#include "prompt/ScriptOperations.h"
#include "prompt/frmPrompt.h"
#include "script/ScriptSession.h"
#include "state/AppState.h"
#include "state/Preferences.h"
#include "widgets/Artwork.h"
#include "widgets/FormLifetime.h"

#include "platform/Screen.h"
#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>

// The window's widgets while it is loaded.
class MainForm : public QMainWindow {
public:
    // Lays out the window at fixed pixel positions and builds the menus; frmMain::wireEvents
    // connects the buttons and most menu entries afterwards, once m_form is set.
    MainForm(frmMain& owner, prompt::PromptView& promptWindow) : m_owner(owner)
    {
        setObjectName(QStringLiteral("frmMain"));
        setWindowTitle(QStringLiteral("Lectavo 2.0"));
        setWindowIcon(artwork::icon());
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowCloseButtonHint);

        client.setFixedSize(645, 226);
        setCentralWidget(&client);

        Picture1.setParent(&client);
        Picture1.setGeometry(8, 0, 545, 219);
        Picture1.setPixmap(artwork::banner());
        Picture1.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        Picture1.setAccessibleName(QStringLiteral("Lectavo 2.0"));

        // One line along the foot of the banner, shown while an unsaved script waits for recovery.
        lblRecovery.setParent(&client);
        lblRecovery.setGeometry(8, 203, 545, 20);
        lblRecovery.setObjectName(QStringLiteral("lblRecovery"));
        lblRecovery.setAutoFillBackground(true);
        lblRecovery.setIndent(4);
        lblRecovery.setTextFormat(Qt::PlainText);
        lblRecovery.hide();

        // At the banner's top, while following the voice is on and cannot listen.
        lblVoice.setParent(&client);
        lblVoice.setGeometry(8, 0, 545, 20);
        lblVoice.setObjectName(QStringLiteral("lblVoice"));
        lblVoice.setAutoFillBackground(true);
        lblVoice.setIndent(4);
        lblVoice.setTextFormat(Qt::PlainText);
        lblVoice.hide();

        // Above it, while the script's unsaved changes cannot be kept: the operator must know.
        lblProtection.setParent(&client);
        lblProtection.setGeometry(8, 161, 545, 40);
        lblProtection.setObjectName(QStringLiteral("lblProtection"));
        lblProtection.setAutoFillBackground(true);
        lblProtection.setIndent(4);
        lblProtection.setWordWrap(true);
        lblProtection.setTextFormat(Qt::PlainText);
        lblProtection.hide();

        struct ButtonPlace {
            QPushButton* button;
            const char* caption;
            int top;
            bool enabled;
        };
        // The table order is also the Tab order. Tops step by 32 with a height of 25, leaving 7
        // between buttons; the last ends at 217, within the client's 226. Show Prompt starts
        // disabled, and the "show" callback reads that state as no script loaded.
        const ButtonPlace buttons[] = {
            {&cmdOpen, "Open File", 0, true},   {&cmdPrompt, "Show Prompt", 32, false}, {&cmdNew, "New File", 64, true},
            {&cmdSave, "Save File", 96, false}, {&cmdDemo, "Demonstration", 128, true}, {&cmdSetup, "Setup", 160, true},
            {&cmdExit, "Exit", 192, true},
        };
        QWidget* previous = nullptr;
        for (const ButtonPlace& s : buttons) {
            s.button->setParent(&client);
            s.button->setText(QString::fromLatin1(s.caption));
            s.button->setGeometry(560, s.top, 81, 25);
            s.button->setEnabled(s.enabled);
            s.button->setAutoDefault(false);
            if (previous)
                QWidget::setTabOrder(previous, s.button);
            previous = s.button;
        }

        QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
        file->setObjectName(QStringLiteral("mnuFile"));
        mnuNew = file->addAction(QStringLiteral("&New..."));
        mnuNew->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
        mnuOpen = file->addAction(QStringLiteral("&Open..."));
        mnuOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
        mnuSave = file->addAction(QStringLiteral("&Save..."));
        mnuSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
        file->addSeparator();
        mnuRecover = file->addMenu(QStringLiteral("&Recover Unsaved Script"));
        mnuRecover->setObjectName(QStringLiteral("mnuRecover"));
        file->addSeparator();
        mnuExit = file->addAction(QStringLiteral("E&xit"));
        QMenu* prompt = menuBar()->addMenu(QStringLiteral("&Prompt"));
        prompt->setObjectName(QStringLiteral("mnuPrompt"));
        mnuShowPrompt = prompt->addAction(QStringLiteral("Show &Prompt"));
        mnuShowPrompt->setEnabled(false);
        mnuClearPrompt = prompt->addAction(QStringLiteral("&Clear Prompt"));
        mnuClearPrompt->setEnabled(false);
        rig = new RigMenu(*prompt, promptWindow);
        voice = new VoiceMenu(*prompt, lblVoice);
        QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
        help->setObjectName(QStringLiteral("mnuHelp"));
        mnuDemo = help->addAction(QStringLiteral("Demonstration..."));
        mnuAbout = help->addAction(QStringLiteral("About Lectavo 2.0"));

        // Comes after the menus are added, since the size hint counts the menu bar on top of the
        // 645 by 226 client area.
        adjustSize();
        setFixedSize(sizeHint());
    }

    // The widgets are members, though Qt also sees them as children of client or of the window.
    // Members are destroyed in reverse order before the QMainWindow part, so the labels and
    // buttons leave client before it goes. Declared after them, client would be destroyed first
    // and try to delete children that were not allocated with new.
    QWidget client;
    QLabel Picture1;
    QLabel lblRecovery;
    QLabel lblProtection;
    QLabel lblVoice;
    QPushButton cmdOpen, cmdPrompt, cmdNew, cmdSave, cmdDemo, cmdSetup, cmdExit;
    QAction* mnuNew = nullptr;
    QAction* mnuOpen = nullptr;
    QAction* mnuSave = nullptr;
    QAction* mnuExit = nullptr;
    QMenu* mnuRecover = nullptr;
    QAction* mnuShowPrompt = nullptr;
    QAction* mnuClearPrompt = nullptr;
    QAction* mnuDemo = nullptr;
    QAction* mnuAbout = nullptr;
    RigMenu* rig = nullptr;
    VoiceMenu* voice = nullptr;

protected:
    // Ignoring the event stops Qt from closing the window itself, so Exit can keep unsaved changes
    // and close the other windows in its own order.
    void closeEvent(QCloseEvent* event) override
    {
        // The close box ends the program as Exit does.
        event->ignore();
        m_owner.Exit();
    }

private:
    frmMain& m_owner;
};

// m_script is taken from m_prompt, so m_prompt must stay declared before it in the class. What is
// connected here lasts for the whole run while the form comes and goes, so the callbacks must cope
// with there being no form.
frmMain::frmMain() : m_prompt(frmPrompt::instance()), m_script(m_prompt.scriptSession())
{
    handThePromptToItsWatchers(m_prompt);
    answerPromptRequests();
    // Asks isLoaded first because form() would build the window merely to name its screen.
    frmOperator::setOperatorScreen([this]() -> QScreen* { return isLoaded() ? form().screen() : nullptr; });
    connect(&m_script.recovery(), &script::RecoveryKeeper::protectionChanged, this, [this] {
        if (m_form)
            showProtection();
    });
    // "show" from the keys' action table or the remote is this window's Show Prompt, which is
    // offered once there is a script to show.
    prompt::Actions::instance().setShowPrompt([this] {
        // The button's enabled state serves as the record that a script is loaded. Without this
        // test a key or the remote could show the prompt when the button does not offer it.
        if (!cmdPrompt().isEnabled())
            return prompt::ActionResult::refused(QStringLiteral("no script is loaded"));
        ShowPrompt();
        return prompt::ActionResult::done();
    });
}

// The prompt window knows nothing of the windows above it; the main window, which exists for the
// whole run, opens what it asks for.
void frmMain::answerPromptRequests()
{
    connect(&m_prompt, &frmPrompt::SetupRequested, this, [] { frmSetup::instance().Show(); });
    connect(&m_prompt, &frmPrompt::EditSelectedTextRequested, this, [] { frmFont::instance().ShowModal(); });
    connect(&m_prompt, &frmPrompt::Closed, this, &frmMain::Show);
}

frmMain& frmMain::instance()
{
    static frmMain* main = new frmMain; // lives for the whole run
    return *main;
}

// m_form is set before wireEvents and Form_Load run, so an accessor used during them finds it and
// returns at once instead of building a second form.
void frmMain::Load()
{
    if (m_form)
        return;
    m_form = std::make_unique<MainForm>(*this, m_prompt);
    wireEvents();
    Form_Load();
}

// The prompt closes while m_form still exists, so if that emits Closed, Show finds this form and
// does not build another.
void frmMain::Unload()
{
    if (!m_form)
        return;
    Form_Unload();
    widgets::unloadForm(m_form, *this);
}

void frmMain::Show()
{
    // Noted before Load, which sets m_form. A newly built window is centred; later showings leave
    // it where the operator moved it.
    const bool first = !m_form;
    Load();
    if (first)
        platform::centreOnScreen(*m_form);
    platform::bringToFront(*m_form);
}

// Does not go through Load: an unloaded window has nothing to hide.
void frmMain::Hide()
{
    if (m_form)
        m_form->hide();
}

QWidget& frmMain::form()
{
    Load();
    return *m_form;
}

// The comma runs Load first and then yields the control. The reference is good only as long as the
// present form exists; after an Unload, ask again.
QLabel& frmMain::Picture1() { return Load(), m_form->Picture1; }
QPushButton& frmMain::cmdOpen() { return Load(), m_form->cmdOpen; }
QPushButton& frmMain::cmdPrompt() { return Load(), m_form->cmdPrompt; }
QPushButton& frmMain::cmdNew() { return Load(), m_form->cmdNew; }
QPushButton& frmMain::cmdSave() { return Load(), m_form->cmdSave; }
QPushButton& frmMain::cmdDemo() { return Load(), m_form->cmdDemo; }
QPushButton& frmMain::cmdSetup() { return Load(), m_form->cmdSetup; }
QPushButton& frmMain::cmdExit() { return Load(), m_form->cmdExit; }
QAction& frmMain::mnuNew() { return Load(), *m_form->mnuNew; }
QAction& frmMain::mnuOpen() { return Load(), *m_form->mnuOpen; }
QAction& frmMain::mnuSave() { return Load(), *m_form->mnuSave; }
QAction& frmMain::mnuExit() { return Load(), *m_form->mnuExit; }
QMenu& frmMain::mnuRecover() { return Load(), *m_form->mnuRecover; }
QLabel& frmMain::lblRecovery() { return Load(), m_form->lblRecovery; }
QLabel& frmMain::lblProtection() { return Load(), m_form->lblProtection; }
QLabel& frmMain::lblVoice() { return Load(), m_form->lblVoice; }
QAction& frmMain::mnuShowPrompt() { return Load(), *m_form->mnuShowPrompt; }
QAction& frmMain::mnuClearPrompt() { return Load(), *m_form->mnuClearPrompt; }
QAction& frmMain::mnuDemo() { return Load(), *m_form->mnuDemo; }
QAction& frmMain::mnuAbout() { return Load(), *m_form->mnuAbout; }
QAction& frmMain::mnuMirrorText() { return Load(), *m_form->rig->mnuMirrorText; }
QMenu& frmMain::mnuPromptScreen() { return Load(), *m_form->rig->mnuPromptScreen; }
QAction& frmMain::mnuOperatorView() { return Load(), *m_form->rig->mnuOperatorView; }
QAction& frmMain::mnuClickerKeys() { return Load(), *m_form->rig->mnuClickerKeys; }
QAction& frmMain::mnuRemoteControl() { return Load(), *m_form->rig->mnuRemoteControl; }
QAction& frmMain::mnuControls() { return Load(), *m_form->rig->mnuControls; }

// Runs once for every new form. These connections end with the widgets that send the signals, so a
// form built later needs its own.
void frmMain::wireEvents()
{
    MainForm& f = *m_form;
    connect(&f.cmdOpen, &QPushButton::clicked, this, &frmMain::cmdOpen_Click);
    connect(&f.cmdPrompt, &QPushButton::clicked, this, &frmMain::cmdPrompt_Click);
    connect(&f.cmdNew, &QPushButton::clicked, this, &frmMain::cmdNew_Click);
    connect(&f.cmdSave, &QPushButton::clicked, this, &frmMain::cmdSave_Click);
    connect(&f.cmdDemo, &QPushButton::clicked, this, &frmMain::cmdDemo_Click);
    connect(&f.cmdSetup, &QPushButton::clicked, this, &frmMain::cmdSetup_Click);
    connect(&f.cmdExit, &QPushButton::clicked, this, &frmMain::cmdExit_Click);
    connect(f.mnuNew, &QAction::triggered, this, &frmMain::mnuNew_Click);
    connect(f.mnuOpen, &QAction::triggered, this, &frmMain::mnuOpen_Click);
    connect(f.mnuSave, &QAction::triggered, this, &frmMain::mnuSave_Click);
    connect(f.mnuExit, &QAction::triggered, this, &frmMain::mnuExit_Click);
    connect(f.mnuRecover, &QMenu::aboutToShow, this, &frmMain::listRecoveryCopies);
    connect(f.mnuShowPrompt, &QAction::triggered, this, &frmMain::mnuShowPrompt_Click);
    connect(f.mnuClearPrompt, &QAction::triggered, this, &frmMain::mnuClearPrompt_Click);
    connect(f.mnuDemo, &QAction::triggered, this, &frmMain::mnuDemo_Click);
    connect(f.mnuAbout, &QAction::triggered, this, &frmMain::mnuAbout_Click);
}

// Runs for each new form, not once per run. The services do not belong to the form, hence the
// listening and isOpen tests: after an Unload and a second Load, those still running are left
// alone.
void frmMain::Form_Load()
{
    Module1::LoadPreferences();
    // The operator's own controls, over the default keys.
    prompt::Bindings::instance().load();
    m_form->rig->refresh();
    // The remote comes up with the program when it was left on.
    if (!RemoteControl::instance().listening())
        RemoteControl::instance().startFromSettings();
    // OSC likewise, when the operator switched it on.
    if (!OscControl::instance().listening())
        OscControl::instance().startFromSettings();
    // The MIDI device the operator chose, if any.
    if (!MidiControl::instance().isOpen())
        MidiControl::instance().startFromSettings();
    offerRecovery();
    // protectionChanged is ignored while no form is loaded, so the present state is shown here.
    showProtection();
}

void frmMain::Form_Unload()
{
    // Closing the main window in any way closes the prompt window first.
    m_prompt.Unload();
}

// Enables Save File, which starts disabled, then hides this window until the prompt's Closed
// signal shows it again. The display settings are applied before the prompt appears, so it does
// not come up with old ones.
void frmMain::ShowPrompt()
{
    cmdSave().setEnabled(true);
    Hide();
    Module1::ApplyDisplaySettings(true);
    m_prompt.Show();
}

void frmMain::Exit()
{
    // Unsaved changes are kept for the next start before the script goes with its window.
    m_script.programEnding();
    m_prompt.Unload();
    frmOperator::instance().Unload();
    // This reaches m_prompt.Unload a second time through Form_Unload, so unloading a prompt that
    // is already closed must stay harmless.
    Unload();
    // A Setup or About window still open would otherwise keep a program without its main window.
    frmSetup::instance().Unload();
    frmAbout::instance().Unload();
    frmRemote::instance().Unload();
    QCoreApplication::quit();
}

// Goes through the action table rather than calling ShowPrompt, so the button and the menu take
// the same enabled check as the keys and the remote.
void frmMain::cmdPrompt_Click() { prompt::Actions::instance().invoke(QStringLiteral("show"), prompt::ActionSource::Menu); }
void frmMain::mnuShowPrompt_Click() { prompt::Actions::instance().invoke(QStringLiteral("show"), prompt::ActionSource::Menu); }
void frmMain::cmdSave_Click() { Module1::SaveScript(); }
void frmMain::mnuSave_Click() { Module1::SaveScript(); }
void frmMain::cmdSetup_Click() { frmSetup::instance().Show(); }
void frmMain::mnuAbout_Click() { frmAbout::instance().Show(); }

// Defined here because unique_ptr needs the complete MainForm to delete it, and the header only
// declares that class.
frmMain::~frmMain() = default;
