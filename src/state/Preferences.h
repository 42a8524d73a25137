#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace Module1 {

// The display preferences (and, for prompting rigs, the mirror and the prompt's screen) live under
// application "Lecta2.0", section "Prefs", as text.
QString ReadPreference(const QString& key, const QString& defaultValue);
void WritePreference(const QString& key, const QString& value);

} // namespace Module1

namespace prefs {

// How stored texts read. Texts the program never writes fall back or clamp; nothing throws.
// A boolean word ("true"/"false" in any case) or a number (0 false, anything else true).
std::optional<bool> booleanFromText(const QString& text);
// A decimal integer, clamped to [low, high]; nothing when the text is no number at all.
std::optional<std::int32_t> integerFromText(const QString& text, std::int32_t low, std::int32_t high);

// The stored preferences: each key, its default and its range, written once. The sliders take
// their ranges from here too.
inline const QString readerCueOnKey = QStringLiteral("ReaderPos");
inline constexpr bool defaultReaderCueOn = true;

inline const QString cueHeightKey = QStringLiteral("ReaderCueHeight");
inline constexpr std::int16_t defaultCueHeight = 5;
inline constexpr std::int16_t cueHeightMinimum = 0;
inline constexpr std::int16_t cueHeightMaximum = 15;

inline const QString backColorKey = QStringLiteral("BackColor");
inline constexpr std::int32_t defaultBackColor = 4194304;

inline const QString scrollSpeedKey = QStringLiteral("ScrollSpeed");
inline constexpr std::int32_t defaultScrollSpeed = 10;
inline constexpr std::int32_t scrollSpeedMinimum = -53;
inline constexpr std::int32_t scrollSpeedMaximum = 53;

// For prompting rigs: the script drawn mirrored, and the name of the screen the prompt uses ("" or
// a screen that is not there: the primary).
inline const QString mirrorKey = QStringLiteral("Mirror");
inline constexpr bool defaultMirror = false;
inline const QString promptScreenKey = QStringLiteral("PromptScreen");
// The operator's own view of the prompt, shown beside it.
inline const QString operatorViewKey = QStringLiteral("OperatorView");
inline constexpr bool defaultOperatorView = false;
// Presenter clickers and pedals steer the prompt with their keys ("True"/"False", absent: off).
inline const QString clickerKey = QStringLiteral("Clicker");
inline constexpr bool defaultClicker = false;
// Text in square brackets is a direction for the talent, not words to be read ("True"/"False",
// absent: on); off for scripts whose brackets are meant to be read.
inline const QString cueBracketsKey = QStringLiteral("CueBrackets");
inline constexpr bool defaultCueBrackets = true;

// Following the presenter's voice, and the microphone it listens to ("" the system's default).
inline const QString followVoiceKey = QStringLiteral("FollowVoice");
inline constexpr bool defaultFollowVoice = false;
inline const QString microphoneKey = QStringLiteral("Microphone");

// Each preference read with its conversion: a stored text that is no value of its kind gives the
// default, a number out of range the nearer end. The background colour stays text, as stored.
bool readReaderCueOn();
std::int16_t readCueHeight();
QString readBackColor();
std::int32_t readScrollSpeed();
bool readMirror();
QString readPromptScreen();
bool readOperatorView();
bool readFollowVoice();
QString readMicrophone();
bool readClicker();
bool readCueBrackets();

// Each preference written as the program has always stored it ("True"/"False", decimal numbers).
void writeReaderCueOn(bool on);
void writeCueHeight(std::int32_t height);
void writeBackColor(const QString& colour);
void writeScrollSpeed(std::int32_t speed);
void writeMirror(bool on);
void writePromptScreen(const QString& name);
void writeOperatorView(bool on);
void writeFollowVoice(bool on);
void writeMicrophone(const QString& id);
void writeClicker(bool on);
void writeCueBrackets(bool on);

} // namespace prefs
