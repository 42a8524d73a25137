#pragma once

#include <QString>
#include <QStringList>

namespace platform::settings {

// Per-user text values addressed by application, section and key. On Linux an INI file per
// application under the user's configuration folder; elsewhere the platform's native store.
// Neither call throws: an unreadable store reads as empty, a failed write is dropped, so a
// broken settings file can never take the program down. Only a regular file is read or written
// (through a link, the file it names); a device, FIFO or folder at the name reads as empty, takes
// no writes and stays as it is.
QString read(const QString& application, const QString& section, const QString& key, const QString& defaultValue);
void write(const QString& application, const QString& section, const QString& key, const QString& value);
// The keys a section holds ("a/b" for nested ones), and removing one key or the whole section.
QStringList keys(const QString& application, const QString& section);
void remove(const QString& application, const QString& section, const QString& key);
void removeSection(const QString& application, const QString& section);

// Test seam: keep every application's values in this one INI file instead of the user's store.
// An empty path returns to the real store.
void setFileForTesting(const QString& iniPath);

} // namespace platform::settings
