#include "platform/Settings.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <memory>
#include <optional>

namespace platform::settings {

namespace {

QString& testFile()
{
    static QString path;
    return path;
}

// The INI file that holds an application's values, where the user's own settings live.
QString iniFileOf(const QString& application)
{
    if (!testFile().isEmpty())
        return testFile();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Lectavo/") + application +
           QStringLiteral(".ini");
}

// The file a store may read and replace: the INI file itself, or the regular file a link at its
// name leads to (replaced there, so the link stays). Anything else at the name (a device, a FIFO
// whose opening would block until a writer comes, a folder) gives nothing: the program starts
// with its defaults and leaves the thing untouched.
std::optional<QString> usableFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return info.isSymLink() ? std::nullopt : std::optional<QString>(path);
    if (!info.isFile())
        return std::nullopt;
    if (info.isSymLink())
        return info.canonicalFilePath();
    return path;
}

std::unique_ptr<QSettings> open(const QString& application)
{
#ifdef Q_OS_WIN
    if (testFile().isEmpty())
        return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Lectavo"), application);
#endif
    // QSettings replaces the INI file through a temporary file, so a failed write leaves the old one.
    const std::optional<QString> file = usableFile(iniFileOf(application));
    if (!file)
        return nullptr;
    return std::make_unique<QSettings>(*file, QSettings::IniFormat);
}

QString qualified(const QString& section, const QString& key) { return section + QLatin1Char('/') + key; }

} // namespace

QString read(const QString& application, const QString& section, const QString& key, const QString& defaultValue)
{
    const auto store = open(application);
    if (!store || store->status() != QSettings::NoError)
        return defaultValue;
    const QVariant value = store->value(qualified(section, key));
    if (!value.isValid())
        return defaultValue;
    // A hand-edited file may hold a list ("a, b"); the value is whatever text it stands for.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

void write(const QString& application, const QString& section, const QString& key, const QString& value)
{
    const auto store = open(application);
    if (!store)
        return;
    store->setValue(qualified(section, key), value);
    store->sync();
}

QStringList keys(const QString& application, const QString& section)
{
    const auto store = open(application);
    if (!store || store->status() != QSettings::NoError)
        return {};
    store->beginGroup(section);
    return store->allKeys();
}

void remove(const QString& application, const QString& section, const QString& key)
{
    const auto store = open(application);
    if (!store)
        return;
    store->remove(qualified(section, key));
    store->sync();
}

void removeSection(const QString& application, const QString& section)
{
    const auto store = open(application);
    if (!store)
        return;
    store->remove(section);
    store->sync();
}

void setFileForTesting(const QString& iniPath) { testFile() = iniPath; }

} // namespace platform::settings
