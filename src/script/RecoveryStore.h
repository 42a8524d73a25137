#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

namespace script {

// The folder of recovery copies: scripts with changes that were never saved, each kept as RTF in
// a file of its own, so that an exit, a crash or a replaced script loses nothing. At most
// `maxCopies` are kept; making one more drops the oldest.
class RecoveryStore {
public:
    static constexpr int maxCopies = 5;
    // No copy is larger than the largest script the program opens: a bigger file at a copy's
    // name is not one of ours, and is refused before a byte of it is read.
    static const qint64 maxCopyBytes;

    struct Copy {
        QString path;
        QDateTime kept; // when it was last written
        qint64 bytes = 0;
    };

    explicit RecoveryStore(QString folder);
    // The user's data folder for the program, "recovery" in it.
    static QString defaultFolder();
    QString folder() const { return m_folder; }

    // The store's own copies, newest first, at most maxCopies: regular files named as the store
    // names them, no larger than maxCopyBytes. Whatever else the folder holds is not listed and
    // never touched.
    QList<Copy> copies() const;
    // Whether `fileName` (no folder) is a name the store gives its copies.
    static bool isCopyName(const QString& fileName);

    // A name for a new copy, unique in the folder; nothing is written yet.
    QString newCopyPath() const;
    // Writes `rtf` to the copy at `path` atomically (the old content stays whole on failure),
    // then drops the oldest copies beyond maxCopies, never `path` itself. Throws AppError.
    void write(const QString& path, const QByteArray& rtf);
    // The RTF of the copy at `path`. Throws AppError when it cannot be read, is larger than
    // maxCopyBytes or is no RTF; nothing is read of a file refused for its size.
    QByteArray read(const QString& path) const;
    void remove(const QString& path);

    // The first words of the copy's script, for a reader to tell copies apart; empty when it has
    // no text, cannot be read or is too long to read at once. Worked out once per version of the
    // file.
    QString firstWords(const Copy& copy) const;

private:
    QList<Copy> allCopies() const;
    void dropOldest(const QString& keep);
    QString m_folder;
    struct Summary {
        QDateTime kept;
        qint64 bytes = 0;
        QString words;
    };
    mutable QHash<QString, Summary> m_summaries;
};

} // namespace script
