#pragma once

#include <QObject>

class QAction;
class QActionGroup;
class QMenu;
namespace prompt {
class PromptView;
} // namespace prompt

// The Prompt menu's items for prompting rigs: "&Mirror Text", the "Prompt &Screen" submenu,
// "&Clicker Keys", "&Remote Control…", "Co&ntrols…" and "&Operator View".
class RigMenu : public QObject {
    Q_OBJECT
public:
    // Adds the items to the end of `promptMenu`, after a separator; the mirror item follows the
    // mirror as `prompt` switches it too (Ctrl+M).
    RigMenu(QMenu& promptMenu, prompt::PromptView& prompt);

    QAction* mnuMirrorText = nullptr;
    QMenu* mnuPromptScreen = nullptr;
    QAction* mnuOperatorView = nullptr;
    QAction* mnuClickerKeys = nullptr;
    QAction* mnuRemoteControl = nullptr;
    QAction* mnuControls = nullptr;

    // Shows the stored state: the mirror, and the screens of the desktop with the chosen one (or
    // the primary) checked.
    void refresh();
    void refreshScreens();

private:
    void mnuMirrorText_Click(bool checked);
    void mnuOperatorView_Click(bool checked);
    void mnuClickerKeys_Click(bool checked);
    void mnuRemoteControl_Click();
    void mnuControls_Click();
    QActionGroup* m_screenGroup = nullptr;
};
