/*
 * Works out the layout from AppState in one step and applies it to the script, the cue and its
 * background, so the three agree.
 */
#include "prompt/ReadingArea.h"

#include "prompt/PromptLayout.h"
#include "prompt/frmPrompt.h"
#include "state/AppState.h"

using Module1::AppState;

namespace Module1 {

void LayOutReadingArea()
{
    frmPrompt& p = frmPrompt::instance();
    const prompt::PromptLayout l =
        prompt::promptLayout({QSize(AppState.ScreenWidth, AppState.ScreenHeight), AppState.ToolbarHidden, AppState.ReaderCueOn,
                              AppState.CueHeight, AppState.MirrorOn});
    // Reaching the widgets loads an unloaded window, which is why SetMirrorText asks isLoaded()
    // first.
    platform::RichTextBox& script = p.RichTextBox1();
    script.setMirrored(AppState.MirrorOn);
    script.setGeometry(l.script);
    p.cueBackground().setGeometry(l.cueBackground);
    p.readerCue().setGeometry(l.readerCue);
    p.readerCue().setVisible(l.cueVisible);
    p.cueBackground().setVisible(l.cueVisible);
}

} // namespace Module1
