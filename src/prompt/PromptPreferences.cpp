#include "prompt/PromptPreferences.h"

#include "prompt/frmPrompt.h"
#include "state/AppState.h"
#include "state/Preferences.h"

namespace Module1 {

void LoadPreferences()
{
    AppState.ReaderCueOn =
        prefs::booleanFromText(ReadPreference(QStringLiteral("ReaderPos"), QStringLiteral("true"))).value_or(true);
    AppState.CueHeight = static_cast<std::int16_t>(
        prefs::integerFromText(ReadPreference(QStringLiteral("ReaderCueHeight"), QStringLiteral("5")), 0, 15)
            .value_or(prefs::defaultCueHeight));
    AppState.PromptBackColor = ReadPreference(QStringLiteral("BackColor"), QStringLiteral("4194304"));
    const std::int32_t speed =
        prefs::integerFromText(ReadPreference(QStringLiteral("ScrollSpeed"), QStringLiteral("10")), -53, 53)
            .value_or(prefs::defaultScrollSpeed);
    // Reaching the slider loads the prompt window; its change event then applies the speed.
    frmPrompt::instance().Slider().setValue(speed);
}

} // namespace Module1
