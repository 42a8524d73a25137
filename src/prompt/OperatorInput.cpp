// The operator's keys and mouse on the prompt window, and the focus keeper.
#include "platform/Keys.h"
#include "state/AppState.h"
#include "prompt/Display.h"
#include "prompt/Rig.h"
#include "prompt/frmPrompt.h"
#include "prompt/VoiceFollowing.h"

#include <algorithm>
#include <cmath>

using Module1::AppState;

namespace {

enum KeyCode : int {
    vbKeyEscape = 27,
    vbKeyH = 72,
    vbKeyM = 77,
    vbKeyN = 78,
    vbKeyO = 79,
    vbKeyS = 83,
    vbKeyShift = 16,
    vbKeyControl = 17,
    vbKeyMenu = 18,
    vbKeyF4 = 115,
    vbKeyF5 = 116,
    vbKeyF6,
    vbKeyF7,
    vbKeyF8,
    vbKeyF9,
    vbKeyF10,
    vbKeyF11,
    vbKeyF12,
};

// Speed keys stop at the ends of the slider's range rather than being ignored there.
void stepSlider(platform::Slider& slider, int delta)
{
    slider.setValue(std::clamp(slider.value() + delta, slider.minimum(), slider.maximum()));
}

} // namespace

void frmPrompt::Form_KeyDown(int KeyCode, int Shift)
{
    // F4 switches following the voice; any other key is the operator's and pauses it.
    if (KeyCode == vbKeyF4 && Shift == 0) {
        VoiceFollowing::instance().toggleFollowVoice();
        return;
    }
    if (KeyCode != vbKeyShift && KeyCode != vbKeyControl && KeyCode != vbKeyMenu)
        VoiceFollowing::instance().operatorTookOver();
    if (Shift == platform::vbCtrlMask) {
        switch (KeyCode) {
        case vbKeyS:
            cmdSave_Click();
            return;
        case vbKeyO:
            cmdOpen_Click();
            return;
        case vbKeyH:
            Module1::SetToolbarHidden(!AppState.ToolbarHidden);
            return;
        case vbKeyM:
            Module1::SetMirrorText(!AppState.MirrorOn);
            return;
        case vbKeyN:
            CommonDialog1.FileName.clear();
            RichTextBox1().setTextRTF(QString());
            return;
        default:
            break;
        }
    }
    switch (KeyCode) {
    case vbKeyEscape:
        cmdClose_Click();
        break;
    case vbKeyF5:
        if (cmdScroll().text() == startScrollCaption && Slider().value() >= 0)
            Slider().setValue(-1);
        cmdScroll_Click();
        break;
    case vbKeyF6:
        if (cmdScroll().text() == startScrollCaption && Slider().value() <= 0)
            Slider().setValue(1);
        cmdScroll_Click();
        break;
    case vbKeyF7:
        cmdTop_Click();
        break;
    case vbKeyF8:
        cmdEnd_Click();
        break;
    case vbKeyF9:
        stepSlider(Slider(), -10);
        break;
    case vbKeyF10:
        stepSlider(Slider(), 10);
        break;
    case vbKeyF11:
        stepSlider(Slider(), -1);
        break;
    case vbKeyF12:
        stepSlider(Slider(), 1);
        break;
    default:
        break;
    }
}

void frmPrompt::RichTextBox1_MouseDown(int Button, int, int, int)
{
    if (Button != platform::vbRightButton)
        return;
    if (!RichTextBox1().SelText().isEmpty()) {
        stopScrollDirectly();
        emit EditSelectedTextRequested();
        // The dialog took the button's release, so the release that hands the focus back to the
        // slider never reaches the script: the closing dialog does it in its place.
        if (isLoaded())
            TimerFocus().setEnabled(true);
    } else {
        Module1::SetToolbarHidden(!AppState.ToolbarHidden);
    }
}

void frmPrompt::RichTextBox1_MouseUp(int Button, int, int, int)
{
    if (Button == platform::vbRightButton) {
        TimerFocus().setEnabled(true);
        return;
    }
    if (Button != platform::vbLeftButton)
        return;
    if (Timer().Enabled()) {
        stopScrollDirectly();
        Slider().setFocus();
    } else if (RichTextBox1().SelLength() < 1 && AppState.ToolbarHidden) {
        if (Slider().value() == 0)
            Slider().setValue(1);
        cmdScroll_Click();
    }
}

void frmPrompt::TimerFocus_Timer()
{
    Module1::FocusSpeedSlider();
    TimerFocus().setEnabled(false);
}

void frmPrompt::RichTextBox1_SelChange()
{
    // A mixed attribute keeps the field's earlier value.
    const platform::RichTextBox& box = RichTextBox1();
    if (const auto name = box.SelFontName())
        AppState.SelFontName = *name;
    if (const auto size = box.SelFontSize()) {
        // Whole points, halves to even: 10.5 gives 10, 11.5 gives 12.
        const double rounded = std::nearbyint(std::clamp(*size, -32768.0, 32767.0));
        AppState.SelFontSize = static_cast<std::int16_t>(rounded);
    }
    if (const auto bold = box.SelBold())
        AppState.SelBold = *bold;
    if (const auto italic = box.SelItalic())
        AppState.SelItalic = *italic;
    if (const auto underline = box.SelUnderline())
        AppState.SelUnderline = *underline;
    if (const auto strike = box.SelStrikeThru())
        AppState.SelStrikeThru = *strike;
    if (const auto colour = box.SelColor())
        AppState.SelColor = *colour;
}

void frmPrompt::cmdAll_Click()
{
    RichTextBox1().setSelStart(0);
    RichTextBox1().setSelLength(static_cast<int>(RichTextBox1().Text().size()));
    RichTextBox1().setFocus();
}

void frmPrompt::cmdSetup_Click()
{
    stopScrollDirectly();
    emit SetupRequested();
}
