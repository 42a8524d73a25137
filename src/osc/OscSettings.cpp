/*
 * Turns the text settings stored for OSC into typed values, and writes the enabled flag back in
 * the "True"/"False" form that the reading side recognises. Unusable text raises no error: a flag
 * becomes false, the port its default.
 */
#include "osc/OscSettings.h"

#include "platform/Settings.h"

#include <QStringList>

namespace osc {

namespace {

const QString application = QStringLiteral("Lecta2.0");
const QString section = QStringLiteral("OSC");

QString read(const QString& key, const QString& fallback)
{
    return platform::settings::read(application, section, key, fallback);
}
// Blanks and case don't matter, so " true " counts; other text, "1" and "yes" included, means
// false.
bool isTrue(const QString& text) { return text.trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0; }

} // namespace

QList<QHostAddress> parseAllowed(const QString& text)
{
    QList<QHostAddress> addresses;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QHostAddress address(part.trimmed());
        // QHostAddress looks up no names, so a host name gives a null address and is skipped.
        if (!address.isNull())
            addresses << address;
    }
    return addresses;
}

OscSettings readOscSettings()
{
    OscSettings s;
    s.enabled = isTrue(read(QStringLiteral("Enabled"), QStringLiteral("False")));
    bool ok = false;
    const uint port = read(QStringLiteral("Port"), QString::number(defaultPort)).trimmed().toUInt(&ok);
    // Checked before narrowing: quint16 would turn 70000 into 4464. "0", "70000" and "abc" all
    // give defaultPort.
    s.port = ok && port >= 1 && port <= 65535 ? quint16(port) : defaultPort;
    s.network = isTrue(read(QStringLiteral("Network"), QStringLiteral("False")));
    s.allowed = parseAllowed(read(QStringLiteral("Allowed"), QString()));
    return s;
}

void writeOscEnabled(bool enabled)
{
    platform::settings::write(application, section, QStringLiteral("Enabled"),
                              enabled ? QStringLiteral("True") : QStringLiteral("False"));
}

} // namespace osc
