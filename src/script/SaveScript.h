#pragma once

#include <QString>

namespace Module1 {

// Asks for a name (proposed from the file last loaded) and writes the script there as RTF.
void SaveScript();

} // namespace Module1

namespace script {

// The proposed save name: the loaded path with everything from its last ".txt" replaced by ".rtf".
QString proposedSaveName(const QString& loadedPath);

} // namespace script
