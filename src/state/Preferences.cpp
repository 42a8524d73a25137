/*
 * Turns stored preference texts into typed values and back. A read hands its key, and its default
 * written as text, to Module1::ReadPreference, then converts the answer with booleanFromText or
 * integerFromText and falls back to the same default when the text does not convert; the colour,
 * the screen name and the microphone stay text. The writes go through Module1::WritePreference,
 * and both directions meet in platform::settings under one application and one section. No value
 * is kept here, so each read asks the settings again.
 */
#include "state/Preferences.h"

#include "platform/Settings.h"
#include "state/AppState.h"

#include <QtGlobal>
#include <cmath>

namespace {
// Together with the section these words fix where the preferences lie; another spelling would
// leave the values already stored behind.
const QString application = QStringLiteral("Lecta2.0");
const QString section = QStringLiteral("Prefs");
} // namespace

namespace prefs {

// The two words are tried before the number, so " TRUE " and "-1" give true, "0.0" gives false,
// and "yes" or an empty text gives nothing.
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

// Needs low <= high. With -53 to 53, "12" gives 12, "80" gives 53 and "fast" gives nothing.
std::optional<std::int32_t> integerFromText(const QString& text, std::int32_t low, std::int32_t high)
{
    bool ok = false;
    // Read as a double so that a number too large for 32 bits still reaches the clamp:
    // "99999999999" gives high, where an integer conversion would fail and the caller would take
    // the default.
    double n = text.trimmed().toDouble(&ok);
    if (!ok || std::isnan(n))
        return std::nullopt;
    // Whole numbers are what the program writes; a hand-edited fraction rounds half to even.
    n = std::nearbyint(n);
    // The range is tested while n is still a double, since casting one that does not fit the
    // integer type is undefined. Rounding has come first, so 53.5 becomes 54 and is then clamped
    // to 53.
    if (n < low)
        return low;
    if (n > high)
        return high;
    return static_cast<std::int32_t>(n);
}

bool readReaderCueOn()
{
    const QString text =
        Module1::ReadPreference(readerCueOnKey, defaultReaderCueOn ? QStringLiteral("true") : QStringLiteral("false"));
    return booleanFromText(text).value_or(defaultReaderCueOn);
}

std::int16_t readCueHeight()
{
    const QString text = Module1::ReadPreference(cueHeightKey, QString::number(defaultCueHeight));
    // The narrowing loses nothing, because the clamp leaves 0 to 15: "40" gives 15, "-3" gives 0
    // and "tall" gives the default 5.
    return static_cast<std::int16_t>(integerFromText(text, cueHeightMinimum, cueHeightMaximum).value_or(defaultCueHeight));
}

// No conversion checks this text, so a stored word that is no colour reaches the caller as it
// stands.
QString readBackColor() { return Module1::ReadPreference(backColorKey, QString::number(defaultBackColor)); }

std::int32_t readScrollSpeed()
{
    const QString text = Module1::ReadPreference(scrollSpeedKey, QString::number(defaultScrollSpeed));
    return integerFromText(text, scrollSpeedMinimum, scrollSpeedMaximum).value_or(defaultScrollSpeed);
}

namespace {

// The default serves twice: as text when the key is absent, and as a value when the stored text is
// neither a boolean word nor a number.
bool readSwitch(const QString& key, bool defaultValue)
{
    const QString text = Module1::ReadPreference(key, defaultValue ? QStringLiteral("True") : QStringLiteral("False"));
    return booleanFromText(text).value_or(defaultValue);
}

void writeSwitch(const QString& key, bool on)
{
    Module1::WritePreference(key, on ? QStringLiteral("True") : QStringLiteral("False"));
}

} // namespace

bool readMirror() { return readSwitch(mirrorKey, defaultMirror); }
bool readOperatorView() { return readSwitch(operatorViewKey, defaultOperatorView); }

QString readPromptScreen() { return Module1::ReadPreference(promptScreenKey, QString()); }

bool readFollowVoice()
{
    const QString text =
        Module1::ReadPreference(followVoiceKey, defaultFollowVoice ? QStringLiteral("True") : QStringLiteral("False"));
    return booleanFromText(text).value_or(defaultFollowVoice);
}

QString readMicrophone() { return Module1::ReadPreference(microphoneKey, QString()); }

bool readClicker()
{
    const QString text = Module1::ReadPreference(clickerKey, defaultClicker ? QStringLiteral("True") : QStringLiteral("False"));
    return booleanFromText(text).value_or(defaultClicker);
}

bool readCueBrackets()
{
    const QString text =
        Module1::ReadPreference(cueBracketsKey, defaultCueBrackets ? QStringLiteral("True") : QStringLiteral("False"));
    return booleanFromText(text).value_or(defaultCueBrackets);
}

void writeReaderCueOn(bool on)
{
    Module1::WritePreference(readerCueOnKey, on ? QStringLiteral("True") : QStringLiteral("False"));
}
// Numbers are stored as given and only the read applies the range: a height of 40 is written as
// "40" and comes back as 15.
void writeCueHeight(std::int32_t height) { Module1::WritePreference(cueHeightKey, QString::number(height)); }
void writeBackColor(const QString& colour) { Module1::WritePreference(backColorKey, colour); }
void writeScrollSpeed(std::int32_t speed) { Module1::WritePreference(scrollSpeedKey, QString::number(speed)); }
void writeMirror(bool on) { writeSwitch(mirrorKey, on); }
void writeOperatorView(bool on) { writeSwitch(operatorViewKey, on); }
void writePromptScreen(const QString& name) { Module1::WritePreference(promptScreenKey, name); }
void writeFollowVoice(bool on)
{
    Module1::WritePreference(followVoiceKey, on ? QStringLiteral("True") : QStringLiteral("False"));
}
void writeMicrophone(const QString& id) { Module1::WritePreference(microphoneKey, id); }
void writeCueBrackets(bool on) { writeSwitch(cueBracketsKey, on); }
void writeClicker(bool on) { Module1::WritePreference(clickerKey, on ? QStringLiteral("True") : QStringLiteral("False")); }

} // namespace prefs

namespace Module1 {

QString ReadPreference(const QString& key, const QString& defaultValue)
{
    return platform::settings::read(application, section, key, defaultValue);
}

void WritePreference(const QString& key, const QString& value) { platform::settings::write(application, section, key, value); }

} // namespace Module1
