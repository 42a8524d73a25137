#include "prompt/Rig.h"

#include "platform/Screen.h"
#include "prefs/AppState.h"
#include "prefs/Preferences.h"
#include "prompt/Display.h"
#include "prompt/ReadingArea.h"
#include "prompt/frmPrompt.h"

#include <QScreen>
#include <QWidget>

using Module1::AppState;

namespace Module1 {

void SetMirrorText(bool on)
{
    AppState.MirrorOn = on;
    WritePreference(QStringLiteral("Mirror"), on ? QStringLiteral("True") : QStringLiteral("False"));
    frmPrompt& p = frmPrompt::instance();
    if (p.isLoaded())
        LayOutReadingArea();
    emit p.MirrorChanged(on);
}

void ChoosePromptScreen(const QString& name)
{
    platform::setPromptScreenName(name);
    WritePreference(QStringLiteral("PromptScreen"), name);
    if (frmPrompt::instance().isVisible())
        PlacePromptWindow();
}

void PlacePromptWindow()
{
    frmPrompt& p = frmPrompt::instance();
    QWidget& window = p.form();
    ReadScreenSize();
    const QRect area = platform::promptScreenGeometry();
    const Qt::WindowStates state = window.windowState();
    window.setWindowState(state & ~Qt::WindowMaximized);
    if (QScreen* screen = platform::promptScreen())
        window.setScreen(screen);
    window.setGeometry(area);
    window.setWindowState(state | Qt::WindowMaximized);
    p.Form_Activate();
    // Activation brings the slider back on screen; a hidden toolbar keeps it just off the screen.
    if (AppState.ToolbarHidden)
        p.Slider().move(AppState.ScreenWidth + 44, p.Slider().y());
    LayOutReadingArea();
}

} // namespace Module1
