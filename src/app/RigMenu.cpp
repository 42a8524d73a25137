#include "app/RigMenu.h"

#include "app/frmControls.h"
#include "app/frmRemote.h"
#include "operator/frmOperator.h"
#include "state/Preferences.h"

#include "platform/Screen.h"
#include "prompt/Actions.h"
#include "prompt/PromptView.h"
#include "prompt/Rig.h"
#include "state/AppState.h"

#include <QActionGroup>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

using Module1::AppState;

namespace {

// "HDMI-1 (1920 x 1080, primary)": the name the desktop gives the screen, its size in pixels;
// where two screens share the name, where each stands: "DP-1 (1920 x 1080 at 1920, 0)".
QString screenCaption(const platform::ScreenInfo& screen)
{
    QString caption = QStringLiteral("%1 (%2 x %3").arg(screen.name).arg(screen.size.width()).arg(screen.size.height());
    if (screen.namesakes)
        caption += QStringLiteral(" at %1, %2").arg(screen.position.x()).arg(screen.position.y());
    if (screen.primary)
        caption += QStringLiteral(", primary");
    return caption + QLatin1Char(')');
}

} // namespace

RigMenu::RigMenu(QMenu& promptMenu, prompt::PromptView& prompt) : QObject(&promptMenu)
{
    promptMenu.addSeparator();
    mnuMirrorText = promptMenu.addAction(QStringLiteral("&Mirror Text"));
    mnuMirrorText->setObjectName(QStringLiteral("mnuMirrorText"));
    mnuMirrorText->setCheckable(true);
    mnuMirrorText->setChecked(AppState.MirrorOn);
    connect(mnuMirrorText, &QAction::triggered, this, &RigMenu::mnuMirrorText_Click);
    // Ctrl+M in the prompt window switches the same state.
    connect(&prompt, &prompt::PromptView::MirrorChanged, mnuMirrorText, &QAction::setChecked);

    mnuPromptScreen = promptMenu.addMenu(QStringLiteral("Prompt &Screen"));
    mnuPromptScreen->setObjectName(QStringLiteral("mnuPromptScreen"));
    m_screenGroup = new QActionGroup(this);
    m_screenGroup->setExclusive(true);

    mnuClickerKeys = promptMenu.addAction(QStringLiteral("&Clicker Keys"));
    mnuClickerKeys->setObjectName(QStringLiteral("mnuClickerKeys"));
    mnuClickerKeys->setCheckable(true);
    connect(mnuClickerKeys, &QAction::triggered, this, &RigMenu::mnuClickerKeys_Click);
    mnuRemoteControl = promptMenu.addAction(QStringLiteral("&Remote Control…"));
    mnuRemoteControl->setObjectName(QStringLiteral("mnuRemoteControl"));
    connect(mnuRemoteControl, &QAction::triggered, this, &RigMenu::mnuRemoteControl_Click);
    mnuControls = promptMenu.addAction(QStringLiteral("Co&ntrols…"));
    mnuControls->setObjectName(QStringLiteral("mnuControls"));
    connect(mnuControls, &QAction::triggered, this, &RigMenu::mnuControls_Click);

    // The stored state is read after the menu is built, and the desktop's screens come and go.
    connect(&promptMenu, &QMenu::aboutToShow, this, &RigMenu::refresh);
    mnuOperatorView = promptMenu.addAction(QStringLiteral("&Operator View"));
    mnuOperatorView->setObjectName(QStringLiteral("mnuOperatorView"));
    mnuOperatorView->setCheckable(true);
    connect(mnuOperatorView, &QAction::triggered, this, &RigMenu::mnuOperatorView_Click);
    // Closing the view's window switches it off as well.
    connect(&frmOperator::instance(), &frmOperator::WantedChanged, mnuOperatorView, &QAction::setChecked);
    connect(&frmOperator::instance(), &frmOperator::ScreensChanged, this, &RigMenu::refreshScreens, Qt::QueuedConnection);

    connect(qGuiApp, &QGuiApplication::screenAdded, this, &RigMenu::refreshScreens);
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &RigMenu::refreshScreens, Qt::QueuedConnection);
    refresh();
}

void RigMenu::refresh()
{
    mnuMirrorText->setChecked(AppState.MirrorOn);
    mnuOperatorView->setChecked(frmOperator::Wanted());
    mnuClickerKeys->setChecked(AppState.ClickerKeysOn);
    refreshScreens();
}

void RigMenu::refreshScreens()
{
    // On one screen the view has nowhere to stand but under the full-screen prompt: the item says
    // so, and stays to be switched on for when a second screen comes.
    mnuOperatorView->setText(frmOperator::hasScreen() ? QStringLiteral("&Operator View")
                                                      : QStringLiteral("&Operator View (needs a second screen)"));
    for (QAction* item : m_screenGroup->actions())
        delete item;
    const QScreen* chosen = platform::promptScreen();
    bool ticked = false;
    for (const platform::ScreenInfo& screen : platform::screens()) {
        QAction* item = mnuPromptScreen->addAction(screenCaption(screen));
        item->setCheckable(true);
        // Told apart by place and size as well as name; of two screens alike in all three (a
        // mirrored pair), the first.
        const bool isChosen =
            !ticked && chosen && chosen->name() == screen.name && chosen->geometry() == QRect(screen.position, screen.size);
        item->setChecked(isChosen);
        ticked = ticked || isChosen;
        item->setData(screen.choice);
        m_screenGroup->addAction(item);
        connect(item, &QAction::triggered, this, [choice = screen.choice] {
            Module1::ChoosePromptScreen(choice);
            // The prompt may now fill the view's screen, or have left one free for it.
            frmOperator::instance().followScreens();
        });
    }
}

// Sends the state wanted, not a request to flip it, so the action's outcome does not depend on
// what the mirror was before.
void RigMenu::mnuMirrorText_Click(bool checked)
{
    prompt::ActionParameters mirrored;
    mirrored.on = checked;
    prompt::Actions::instance().invoke(QStringLiteral("mirror"), prompt::ActionSource::Menu, mirrored);
}

void RigMenu::mnuOperatorView_Click(bool checked) { frmOperator::instance().setWanted(checked); }
void RigMenu::mnuClickerKeys_Click(bool checked)
{
    // Both are written: refresh takes the check from AppState, so without this line the next
    // opening would show the old state.
    AppState.ClickerKeysOn = checked;
    prefs::writeClicker(checked);
}

void RigMenu::mnuRemoteControl_Click() { frmRemote::instance().Show(); }
void RigMenu::mnuControls_Click() { frmControls::showModal(); }
