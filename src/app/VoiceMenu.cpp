#include "app/VoiceMenu.h"

#include "follow/AudioInput.h"
#include "prompt/VoiceFollowing.h"
#include "state/Preferences.h"

#include <QActionGroup>
#include <QLabel>
#include <QMenu>

VoiceMenu::VoiceMenu(QMenu& promptMenu, QLabel& line) : QObject(&promptMenu)
{
    const auto sayProblem = [&line] {
        const QString problem = VoiceFollowing::instance().problem();
        line.setText(QStringLiteral("Follow Voice: ") + problem);
        line.setVisible(!problem.isEmpty());
    };
    connect(&VoiceFollowing::instance(), &VoiceFollowing::stateChanged, &line, sayProblem);
    connect(&VoiceFollowing::instance(), &VoiceFollowing::followingChanged, &line, sayProblem);

    promptMenu.addSeparator();
    mnuFollowVoice = promptMenu.addAction(QStringLiteral("&Follow Voice"));
    mnuFollowVoice->setObjectName(QStringLiteral("mnuFollowVoice"));
    mnuFollowVoice->setCheckable(true);
    connect(mnuFollowVoice, &QAction::triggered, this, [](bool checked) { VoiceFollowing::instance().setFollowVoice(checked); });
    // F4 and manual input in the prompt change the same state.
    connect(&VoiceFollowing::instance(), &VoiceFollowing::followingChanged, mnuFollowVoice, &QAction::setChecked);

    mnuMicrophone = promptMenu.addMenu(QStringLiteral("Microphone"));
    mnuMicrophone->setObjectName(QStringLiteral("mnuMicrophone"));
    m_inputs = new QActionGroup(this);
    m_inputs->setExclusive(true);
    // The inputs come and go (a headset plugged in): listed afresh each time the menu opens.
    connect(&promptMenu, &QMenu::aboutToShow, this, &VoiceMenu::refresh);
    refresh();
}

void VoiceMenu::refresh()
{
    VoiceFollowing& following = VoiceFollowing::instance();
    // Outside a prompt's showing, the check tells what the next showing does.
    mnuFollowVoice->setChecked(following.isListening() ? following.isFollowing() : prefs::readFollowVoice());
    for (QAction* item : m_inputs->actions())
        delete item;
    const QList<follow::Microphone> inputs = follow::microphones();
    if (inputs.isEmpty()) {
        QAction* none = mnuMicrophone->addAction(QStringLiteral("(no microphone)"));
        none->setEnabled(false);
        m_inputs->addAction(none);
        return;
    }
    const QByteArray chosen = following.microphone();
    bool anyChecked = false;
    for (const follow::Microphone& input : inputs) {
        QAction* item = mnuMicrophone->addAction(input.description);
        item->setCheckable(true);
        item->setChecked(input.id == chosen);
        anyChecked = anyChecked || item->isChecked();
        m_inputs->addAction(item);
        connect(item, &QAction::triggered, this, [id = input.id] { VoiceFollowing::instance().setMicrophone(id); });
    }
    // No choice stored, or a device that is gone: the system's default (listed first) is used.
    if (!anyChecked)
        m_inputs->actions().first()->setChecked(true);
}
