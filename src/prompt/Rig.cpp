#include "prompt/Rig.h"

#include "platform/Screen.h"
#include "prompt/Display.h"
#include "prompt/PromptLayout.h"
#include "prompt/ReadingArea.h"
#include "prompt/frmPrompt.h"
#include "state/AppState.h"
#include "state/Preferences.h"

#include <QScreen>
#include <QWidget>

using Module1::AppState;

namespace Module1 {

void SetMirrorText(bool on)
{
    AppState.MirrorOn = on;
    prefs::writeMirror(on);
    frmPrompt& p = frmPrompt::instance();
    if (p.isLoaded())
        LayOutReadingArea();
    emit p.MirrorChanged(on);
}

void ChoosePromptScreen(const QString& name)
{
    platform::setPromptScreenName(name);
    prefs::writePromptScreen(name);
    if (frmPrompt::instance().isVisible())
        PlacePromptWindow();
}

void PlaceOnPromptScreen(QWidget& window)
{
    // The desktop's full-screen state fills the screen the window stands on, so the window leaves
    // it, moves, and takes it again there.
    const QRect area = platform::promptScreenGeometry();
    QScreen* screen = platform::promptScreen();
    if (window.geometry() == area && (!screen || window.screen() == screen))
        return;
    const Qt::WindowStates state = window.windowState();
    window.setWindowState(state & ~Qt::WindowFullScreen);
    if (screen)
        window.setScreen(screen);
    window.setGeometry(area);
    window.setWindowState(state | Qt::WindowFullScreen);
}

void PlacePromptWindow()
{
    frmPrompt& p = frmPrompt::instance();
    ReadScreenSize();
    PlaceOnPromptScreen(p.form());
    p.Form_Activate();
    // Activation brings the slider back on screen; a hidden toolbar keeps it just off the screen.
    if (AppState.ToolbarHidden)
        p.moveSlider(QPoint(AppState.ScreenWidth + prompt::hiddenSliderBeyondRight, p.sliderGeometry().y()));
    LayOutReadingArea();
}

} // namespace Module1
