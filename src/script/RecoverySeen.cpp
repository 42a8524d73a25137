/*
 * Keeps in one settings value the recovery copies already told of, and filters a list of copies
 * against it. Both functions build their entries with identity(), so a copy written again gets a
 * new time, matches no stored entry and comes back as unseen.
 */
#include "script/RecoverySeen.h"

#include "platform/Settings.h"

#include <QFileInfo>
#include <QSet>

namespace script::recovery {

namespace {

const QString application = QStringLiteral("Lecta2.0");
const QString section = QStringLiteral("Recovery");
const QString key = QStringLiteral("Seen");
const QLatin1Char separator('|');

// A copy as it stands: its name and when it was last written. Names hold no separator.
QString identity(const RecoveryStore::Copy& copy)
{
    return QFileInfo(copy.path).fileName() + QLatin1Char('@') + QString::number(copy.kept.toMSecsSinceEpoch());
}

QSet<QString> seen()
{
    // An empty value splits into no entries, so every copy then counts as unseen.
    const QStringList entries =
        platform::settings::read(application, section, key, QString()).split(separator, Qt::SkipEmptyParts);
    return QSet<QString>(entries.cbegin(), entries.cend());
}

} // namespace

QList<RecoveryStore::Copy> unseenCopies(const QList<RecoveryStore::Copy>& copies)
{
    const QSet<QString> told = seen();
    QList<RecoveryStore::Copy> fresh;
    for (const RecoveryStore::Copy& copy : copies)
        if (!told.contains(identity(copy)))
            fresh.append(copy);
    return fresh;
}

void markSeen(const QList<RecoveryStore::Copy>& copies)
{
    QStringList entries;
    for (const RecoveryStore::Copy& copy : copies)
        entries << identity(copy);
    const QString value = entries.join(separator);
    // The joined text is compared as a whole, so the same copies in another order are written
    // again.
    if (value != platform::settings::read(application, section, key, QString()))
        platform::settings::write(application, section, key, value);
}

} // namespace script::recovery
