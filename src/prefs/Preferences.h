#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace Module1 {

// The display preferences (and the rig's mirror and prompt screen) live under application "Lecta2.0", section "Prefs", as text.
QString ReadPreference(const QString& key, const QString& defaultValue);
void WritePreference(const QString& key, const QString& value);

// Reads the preferences into AppState and the stored speed into the prompt window's slider, which
// creates the prompt window (hidden) on the way.
void LoadPreferences();

} // namespace Module1

namespace prefs {

// How stored texts read. Texts the program never writes fall back or clamp; nothing throws.
// A boolean word ("true"/"false" in any case) or a number (0 false, anything else true).
std::optional<bool> booleanFromText(const QString& text);
// A decimal integer, clamped to [low, high]; nothing when the text is no number at all.
std::optional<std::int32_t> integerFromText(const QString& text, std::int32_t low, std::int32_t high);

inline constexpr std::int16_t defaultCueHeight = 5;
inline constexpr std::int32_t defaultScrollSpeed = 10;
inline constexpr std::int32_t defaultBackColor = 4194304;

} // namespace prefs
