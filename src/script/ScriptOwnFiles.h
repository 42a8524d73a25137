#pragma once

#include <QString>

namespace script {

enum class SaveTarget {
    NothingToReplace,     // no file there yet, or no regular file (the write refuses that itself)
    OwnFile,              // the script's own file, as it was left
    OwnFileChangedOnDisk, // the script's own file, since changed by another program
    OtherFile,            // a file the script does not belong to
};

// The files the script in the prompt belongs to: the one it was loaded from and the one it was
// last saved to, each as it stood on disk then. A new script (New File, Ctrl+N, a demonstration, a
// recovered copy) belongs to none; another file opened belongs to that file alone.
class ScriptOwnFiles {
public:
    void noteLoaded(const QString& path);
    void noteSaved(const QString& path);
    void forget();

    SaveTarget saveTargetOf(const QString& path) const;

private:
    // How a file stood on disk: another program that writes it changes at least its time or size.
    struct Stamp {
        qint64 size = -1;
        qint64 modified = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct KnownFile {
        QString key;
        Stamp stamp;
    };
    static KnownFile knownFile(const QString& path);

    KnownFile m_loaded;
    KnownFile m_saved;
};

} // namespace script
