#pragma once

#include "script/ScriptOwnFiles.h"

#include <QString>

namespace script {

// The proposed save name: the loaded path with a final ".txt" extension of its file name (in any
// case) replaced by ".rtf", as that of every other format a script is read from; any other name
// as it is.
QString proposedSaveName(const QString& loadedPath);

// Whether the operator lets a save replace what is at `path`, which is `target` to the script.
// The script's own file, as it was left, is replaced without a question: saving again is the
// common case and must stay quick. Another file, or the own file changed on disk since, is asked.
bool replacingIsConfirmed(const QString& path, SaveTarget target);

} // namespace script
