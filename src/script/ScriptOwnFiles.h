#pragma once

class QString;

namespace script {

// The files the script in the prompt belongs to: the one it was loaded from and the one it was
// last saved to, each as it stood on disk then. A new script (New File, Ctrl+N, a demonstration, a
// recovered copy) belongs to none; another file opened belongs to that file alone.

void noteScriptLoaded(const QString& path);
void noteScriptSaved(const QString& path);
void forgetScriptFiles();

enum class SaveTarget {
    NothingToReplace,     // no file there yet, or no regular file (the write refuses that itself)
    OwnFile,              // the script's own file, as it was left
    OwnFileChangedOnDisk, // the script's own file, since changed by another program
    OtherFile,            // a file the script does not belong to
};
SaveTarget saveTargetOf(const QString& path);

} // namespace script
