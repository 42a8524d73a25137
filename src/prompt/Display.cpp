#include "prompt/Display.h"

#include "prefs/AppState.h"
#include "prompt/ReadingArea.h"
#include "prompt/frmPrompt.h"
#include "platform/Color.h"
#include "platform/Screen.h"
#include "prefs/Preferences.h"

#include <cmath>

using Module1::AppState;

namespace Module1 {

void ReadScreenSize()
{
    const QSize size = platform::screenSize();
    AppState.ScreenWidth = size.width();
    // Screens taller than a 16-bit height are laid out as if they were 32767 pixels tall.
    AppState.ScreenHeight = static_cast<std::int16_t>(std::min(size.height(), 32767));
}

void SetToolbarHidden(bool hidden)
{
    ReadScreenSize();
    frmPrompt& p = frmPrompt::instance();
    QPushButton* buttons[] = {&p.cmdScroll(), &p.cmdTop(), &p.cmdEnd(), &p.cmdSetup(), &p.cmdOpen(),
                              &p.cmdSave(),   &p.cmdClose(), &p.cmdHide(), &p.cmdAll()};
    platform::RichTextBox& script = p.RichTextBox1();
    if (hidden) {
        for (QPushButton* b : buttons)
            b->setVisible(false);
        // The slider stays enabled just off the screen, so its keys and the wheel still work.
        p.Slider().move(AppState.ScreenWidth + 44, p.Slider().y());
        p.lblReverse().setVisible(false);
        p.lblForward().setVisible(false);
        AppState.ToolbarHidden = true;
        script.resize(AppState.ReaderCueOn ? AppState.ScreenWidth : AppState.ScreenWidth + 17, script.height());
        p.Slider().setFocus();
    } else {
        for (QPushButton* b : buttons)
            b->setVisible(true);
        p.Slider().move(AppState.ScreenWidth - 64, p.Slider().y());
        p.lblReverse().setVisible(true);
        p.lblForward().setVisible(true);
        script.resize(AppState.ReaderCueOn ? AppState.ScreenWidth - 104 : AppState.ScreenWidth - 84, script.height());
        AppState.ToolbarHidden = false;
    }
    if (AppState.MirrorOn)
        LayOutReadingArea();
    FocusSpeedSlider();
}

void ApplyDisplaySettings(bool applyColour)
{
    ReadScreenSize();
    frmPrompt& p = frmPrompt::instance();
    platform::RichTextBox& script = p.RichTextBox1();
    if (AppState.ReaderCueOn) {
        p.readerCue().setVisible(true);
        p.cueBackground().setVisible(true);
        script.move(20, script.y());
        if (!AppState.ToolbarHidden)
            script.resize(AppState.ScreenWidth - 104, script.height());
        const double top = static_cast<double>(AppState.ScreenHeight) / 16.0 * AppState.CueHeight;
        p.readerCue().move(0, static_cast<int>(std::lround(top)));
        p.readerCue().raise();
    } else {
        p.readerCue().setVisible(false);
        p.cueBackground().setVisible(false);
        script.move(0, script.y());
        if (!AppState.ToolbarHidden)
            script.resize(AppState.ScreenWidth - 84, script.height());
    }
    if (applyColour) {
        const std::int32_t c = platform::colorValueFromText(AppState.PromptBackColor, prefs::defaultBackColor);
        script.setBackColor(c);
        p.cueBackground().setFillColor(platform::colorFromValue(c));
    }
    if (AppState.MirrorOn)
        LayOutReadingArea();
}

void FocusSpeedSlider()
{
    frmPrompt& p = frmPrompt::instance();
    // After the prompt window has been closed there is nothing to focus; that is not a failure.
    if (!p.isLoaded())
        return;
    p.Slider().setFocus();
}

} // namespace Module1
