#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace script {

// The folder of recovery copies: scripts with changes that were never saved, each kept as RTF in
// a file of its own, so that an exit, a crash or a replaced script loses nothing. At most
// `maxCopies` are kept; making one more drops the oldest.
class RecoveryStore {
public:
    static constexpr int maxCopies = 5;

    struct Copy {
        QString path;
        QDateTime kept; // when it was last written
    };

    explicit RecoveryStore(QString folder);
    // The user's data folder for the program, "recovery" in it.
    static QString defaultFolder();
    QString folder() const { return m_folder; }

    // The copies there, newest first. Only regular files of the store's own naming count.
    QList<Copy> copies() const;

    // A name for a new copy, unique in the folder; nothing is written yet.
    QString newCopyPath() const;
    // Writes `rtf` to the copy at `path` atomically (the old content stays whole on failure),
    // then drops the oldest copies beyond maxCopies, never `path` itself. Throws AppError.
    void write(const QString& path, const QByteArray& rtf);
    // The RTF of the copy at `path`. Throws AppError when it cannot be read.
    QByteArray read(const QString& path) const;
    void remove(const QString& path);

private:
    void dropOldest(const QString& keep);
    QString m_folder;
};

} // namespace script
