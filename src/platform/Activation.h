#pragma once

class QDialog;
class QWidget;

namespace platform {

// Where the keyboard goes when a dialog closes is the window manager's choice, and some choose no
// window at all: the operator's keys then do nothing until a click. The program takes that
// choice back: whenever one of its dialogs or small windows closes, the window of the program
// that had the keyboard last, and is still shown, is made the active window again.

// Starts following which window of the program has the keyboard. Called by every showing through
// bringToFront; calling it again changes nothing.
void followActiveWindows();

// The program's window that had the keyboard most recently and is still shown (popups and tool
// tips aside); null when none is shown.
QWidget* keyboardReturnWindow();

// Hands the keyboard back to keyboardReturnWindow. Does nothing when none is shown.
void returnKeyboard();

// Runs a modal dialog to its end, then hands the keyboard back as returnKeyboard does.
int execDialog(QDialog& dialog);

// Raises a shown window and asks the desktop to make it the active one.
void activate(QWidget& window);

} // namespace platform
