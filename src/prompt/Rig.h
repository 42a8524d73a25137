#pragma once

#include <QString>

class QWidget;

// For prompting rigs: the mirrored script and the screen the prompt uses.
namespace Module1 {

// Switches mirroring, stores it under "Mirror" and redraws the prompt window at once.
void SetMirrorText(bool on);
// Chooses the prompt's screen by name, stores it under "PromptScreen" and, when the prompt is
// shown, moves it there.
void ChoosePromptScreen(const QString& name);
// Puts a window full screen on the prompt's chosen screen (the primary when that one is missing).
void PlaceOnPromptScreen(QWidget& window);
// Moves the shown prompt window to the chosen screen and lays it out for that screen's size.
void PlacePromptWindow();

} // namespace Module1
