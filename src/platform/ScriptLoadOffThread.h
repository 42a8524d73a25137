#pragma once

#include "document/ScriptLoad.h"

class QTextDocument;
#include <memory>

namespace platform {

// Runs buildLaidOutScript on a thread of its own while this thread's event loop keeps turning:
// the program repaints and its timers run, while the operator's input to its windows waits.
// From half a second on a progress dialog shows how far the load is, with a Cancel button. The
// document returned belongs to the calling thread; failures and a cancel throw as those of
// buildLaidOutScript do.
std::unique_ptr<QTextDocument> loadScriptOffThread(const ScriptLoadRequest& request);

} // namespace platform
