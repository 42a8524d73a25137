#include "platform/Settings.h"

#include <QSettings>
#include <memory>

namespace platform::settings {

namespace {

QString& testFile()
{
    static QString path;
    return path;
}

std::unique_ptr<QSettings> open(const QString& application)
{
    if (!testFile().isEmpty())
        return std::make_unique<QSettings>(testFile(), QSettings::IniFormat);
#ifdef Q_OS_WIN
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Lectavo"), application);
#else
    // QSettings replaces the INI file through a temporary file, so a failed write leaves the old one.
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Lectavo"), application);
#endif
}

QString qualified(const QString& section, const QString& key) { return section + QLatin1Char('/') + key; }

} // namespace

QString read(const QString& application, const QString& section, const QString& key, const QString& defaultValue)
{
    const auto store = open(application);
    if (store->status() != QSettings::NoError)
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
    store->setValue(qualified(section, key), value);
    store->sync();
}

void setFileForTesting(const QString& iniPath) { testFile() = iniPath; }

} // namespace platform::settings
