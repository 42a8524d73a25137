#pragma once

namespace platform {

// A dialog whose window the desktop destroyed from outside (a window manager's kill of one
// window, a tool like xkill aimed at it) is closed as Escape would close it. Left alone, the
// toolkit would go on counting it open and modal: every key of the prompt and every remote action
// would be refused behind a dialog nobody can see or answer.

// Starts watching; calling it again changes nothing. Called by followActiveWindows().
void closeDialogsDestroyedFromOutside();

} // namespace platform
