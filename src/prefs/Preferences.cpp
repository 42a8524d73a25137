#include "prefs/Preferences.h"

#include "platform/Screen.h"
#include "platform/Settings.h"
#include "prefs/AppState.h"
#include "prompt/frmPrompt.h"

#include <QtGlobal>
#include <cmath>

namespace {
const QString application = QStringLiteral("Lecta2.0");
const QString section = QStringLiteral("Prefs");
} // namespace

namespace prefs {

std::optional<bool> booleanFromText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double n = t.toDouble(&ok);
    if (!ok || !std::isfinite(n))
        return std::nullopt;
    return n != 0.0;
}

std::optional<std::int32_t> integerFromText(const QString& text, std::int32_t low, std::int32_t high)
{
    bool ok = false;
    double n = text.trimmed().toDouble(&ok);
    if (!ok || std::isnan(n))
        return std::nullopt;
    // Whole numbers are what the program writes; a hand-edited fraction rounds half to even.
    n = std::nearbyint(n);
    if (n < low)
        return low;
    if (n > high)
        return high;
    return static_cast<std::int32_t>(n);
}

} // namespace prefs

namespace Module1 {

QString ReadPreference(const QString& key, const QString& defaultValue)
{
    return platform::settings::read(application, section, key, defaultValue);
}

void WritePreference(const QString& key, const QString& value) { platform::settings::write(application, section, key, value); }

void LoadPreferences()
{
    AppState.ReaderCueOn =
        prefs::booleanFromText(ReadPreference(QStringLiteral("ReaderPos"), QStringLiteral("true"))).value_or(true);
    AppState.CueHeight = static_cast<std::int16_t>(
        prefs::integerFromText(ReadPreference(QStringLiteral("ReaderCueHeight"), QStringLiteral("5")), 0, 15)
            .value_or(prefs::defaultCueHeight));
    AppState.PromptBackColor = ReadPreference(QStringLiteral("BackColor"), QStringLiteral("4194304"));
    AppState.MirrorOn =
        prefs::booleanFromText(ReadPreference(QStringLiteral("Mirror"), QStringLiteral("False"))).value_or(false);
    // A screen that is not there when the prompt is shown means the primary one.
    platform::setPromptScreenName(ReadPreference(QStringLiteral("PromptScreen"), QString()));
    const std::int32_t speed =
        prefs::integerFromText(ReadPreference(QStringLiteral("ScrollSpeed"), QStringLiteral("10")), -53, 53)
            .value_or(prefs::defaultScrollSpeed);
    // Reaching the slider loads the prompt window; its change event then applies the speed.
    frmPrompt::instance().Slider().setValue(speed);
}

} // namespace Module1
