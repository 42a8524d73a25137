#include "prompt/Display.h"

#include "platform/Color.h"
#include "platform/Screen.h"
#include "prompt/PromptLayout.h"
#include "prompt/ProtectionMark.h"
#include "prompt/ReadingArea.h"
#include "prompt/frmPrompt.h"
#include "state/AppState.h"
#include "state/Preferences.h"

using Module1::AppState;

namespace Module1 {

void ReadScreenSize()
{
    const QSize size = platform::screenSize();
    AppState.ScreenWidth = size.width();
    // Screens taller than a 16-bit height are laid out as if they were 32767 pixels tall.
    AppState.ScreenHeight = static_cast<std::int16_t>(std::min(size.height(), 32767));
}

namespace {

prompt::PromptLayout currentLayout()
{
    return prompt::promptLayout({QSize(AppState.ScreenWidth, AppState.ScreenHeight), AppState.ToolbarHidden, AppState.ReaderCueOn,
                                 AppState.CueHeight, AppState.MirrorOn});
}

} // namespace

void SetToolbarHidden(bool hidden)
{
    ReadScreenSize();
    AppState.ToolbarHidden = hidden;
    const prompt::PromptLayout l = currentLayout();
    frmPrompt& p = frmPrompt::instance();
    QPushButton* buttons[] = {&p.cmdScroll(), &p.cmdTop(),   &p.cmdEnd(),  &p.cmdSetup(), &p.cmdOpen(),
                              &p.cmdSave(),   &p.cmdClose(), &p.cmdHide(), &p.cmdAll()};
    for (QPushButton* b : buttons)
        b->setVisible(l.toolbarVisible);
    // Hidden, the slider stays enabled just off the screen, so its keys and the wheel still work.
    p.moveSlider(l.slider.topLeft());
    p.lblReverse().setVisible(l.toolbarVisible);
    p.lblForward().setVisible(l.toolbarVisible);
    platform::RichTextBox& script = p.RichTextBox1();
    script.resize(l.script.width(), script.height());
    if (hidden)
        p.Slider().setFocus();
    if (AppState.MirrorOn)
        LayOutReadingArea();
    prompt::updateProtectionMark();
    FocusSpeedSlider();
}

void ApplyDisplaySettings(bool applyColour)
{
    ReadScreenSize();
    const prompt::PromptLayout l = currentLayout();
    frmPrompt& p = frmPrompt::instance();
    platform::RichTextBox& script = p.RichTextBox1();
    p.readerCue().setVisible(l.cueVisible);
    p.cueBackground().setVisible(l.cueVisible);
    script.move(l.script.x(), script.y());
    // With the toolbar hidden the width stays as hiding it set it.
    if (!AppState.ToolbarHidden)
        script.resize(l.script.width(), script.height());
    if (l.cueVisible) {
        p.readerCue().move(l.readerCue.topLeft());
        p.readerCue().raise();
    }
    if (applyColour)
        ShowBackColor(platform::colorValueFromText(AppState.PromptBackColor, prefs::defaultBackColor));
    if (AppState.MirrorOn)
        LayOutReadingArea();
    prompt::updateProtectionMark();
}

void ShowBackColor(std::int32_t colour)
{
    frmPrompt& p = frmPrompt::instance();
    p.RichTextBox1().setBackColor(colour);
    p.cueBackground().setFillColor(platform::colorFromValue(colour));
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
