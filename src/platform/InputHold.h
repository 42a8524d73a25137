#pragma once

#include <QPointer>
#include <QWidget>

namespace platform {

// While one lives, the operator's clicks, drops and close requests on the program's windows are
// dropped, and keys are kept and delivered in their order when it ends, as if pressed then (a
// menu's shortcut acts then, not meanwhile): work that runs an event loop of its own (a script
// loading) must not be interrupted by a second Open, an edit or a closed window, and an F6, F12
// or Escape pressed meanwhile must not be lost. One dialog can be let through (the work's own
// progress and Cancel): clicks on it act, and Escape, its Cancel; the other keys pressed while it
// has the keyboard are kept for the window that gets the keyboard back after it. Only one hold is
// in force at a time.
class InputHold {
public:
    InputHold();
    ~InputHold();
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;

    void allow(QWidget* dialog);
};

// Whether the operator's input is being held now. Other application-wide event filters that act
// on the operator's input leave it alone meanwhile: it is acted on once it is delivered.
bool operatorInputHeld();

} // namespace platform
