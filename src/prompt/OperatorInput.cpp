// The operator's keys and mouse on the prompt window, and the focus keeper.
#include "platform/Keys.h"
#include "prompt/Actions.h"
#include "prompt/Bindings.h"
#include "prompt/Display.h"
#include "prompt/Rig.h"
#include "prompt/frmPrompt.h"
#include "state/AppState.h"

#include <algorithm>
#include <cmath>

using Module1::AppState;

bool frmPrompt::Form_KeyDown(int KeyCode, int Shift)
{
    const auto key = prompt::Bindings::instance().forKey(KeyCode, Shift, AppState.ClickerKeysOn);
    if (!key)
        return false;
    const prompt::ActionResult result =
        prompt::Actions::instance().invoke(key->target.action, prompt::ActionSource::Key, key->target.parameters);
    // Ctrl+Z that brought back an emptied script goes no further: the script's own undo would take
    // back one more step of its history.
    return key->usedUp || (result.ok && key->target.action == QLatin1String("undoClear"));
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
        prompt::Actions::instance().invoke(QStringLiteral("toolbar"), prompt::ActionSource::Mouse);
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
    prompt::Actions& actions = prompt::Actions::instance();
    if (Timer().Enabled()) {
        actions.invoke(QStringLiteral("stop"), prompt::ActionSource::Mouse);
        Slider().setFocus();
    } else if (RichTextBox1().SelLength() < 1 && AppState.ToolbarHidden) {
        if (Slider().value() == 0)
            Slider().setValue(1);
        actions.invoke(QStringLiteral("scroll"), prompt::ActionSource::Mouse);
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
    // Selecting all is no reason to leave the reading place: the view stays where it was.
    const QPoint view = RichTextBox1().scrollPos();
    RichTextBox1().setSelStart(0);
    RichTextBox1().setSelLength(static_cast<int>(RichTextBox1().Text().size()));
    RichTextBox1().setScrollPos(view);
    RichTextBox1().setFocus();
}

void frmPrompt::cmdSetup_Click()
{
    stopScrollDirectly();
    emit SetupRequested();
}
