#pragma once

#include <QObject>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;

// The Prompt menu's items for following the presenter's voice: "&Follow Voice" and the
// "Microphone" submenu of the system's audio inputs.
class VoiceMenu : public QObject {
    Q_OBJECT
public:
    // Adds the items to the end of `promptMenu`, after a separator. `line`, a line of the main
    // window, says why following cannot listen while that is so.
    VoiceMenu(QMenu& promptMenu, QLabel& line);

    QAction* mnuFollowVoice = nullptr;
    QMenu* mnuMicrophone = nullptr;

    // Shows the state: following or not, the inputs there are now with the chosen one checked.
    void refresh();

private:
    QActionGroup* m_inputs = nullptr;
};
