#include "prompt/PromptPreferences.h"

#include "platform/Screen.h"
#include "prompt/frmPrompt.h"
#include "state/AppState.h"
#include "state/Preferences.h"

namespace Module1 {

void LoadPreferences()
{
    AppState.ReaderCueOn = prefs::readReaderCueOn();
    AppState.CueHeight = prefs::readCueHeight();
    AppState.PromptBackColor = prefs::readBackColor();
    AppState.MirrorOn = prefs::readMirror();
    AppState.ClickerKeysOn = prefs::readClicker();
    // A screen that is not there when the prompt is shown means the primary one.
    platform::setPromptScreenName(prefs::readPromptScreen());
    // Reaching the slider loads the prompt window; its change event then applies the speed.
    frmPrompt::instance().Slider().setValue(prefs::readScrollSpeed());
}

} // namespace Module1
