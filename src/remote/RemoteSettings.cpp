/*
 * Keeps the remote's switches, port and pairing token as text under one application and section,
 * through platform::settings. Reading replaces text that cannot be used with a default, so callers
 * get a port in range whatever was stored. The token differs: pairingToken() also writes, because
 * a stored token that fails the check is replaced at once.
 */
#include "remote/RemoteSettings.h"

#include "platform/Settings.h"
#include "remote/PairingToken.h"

namespace remote {

namespace {

const QString application = QStringLiteral("Lecta2.0");
const QString section = QStringLiteral("Remote");

QString read(const QString& key, const QString& fallback)
{
    return platform::settings::read(application, section, key, fallback);
}
void write(const QString& key, const QString& value) { platform::settings::write(application, section, key, value); }
QString trueFalse(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }
// Whatever is not "True" counts as false: " true " is on, "1" and "yes" are off.
bool isTrue(const QString& text) { return text.trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0; }

// A token someone typed by hand, or a damaged file, must not leave the remote with a weak secret.
bool strongEnough(const QString& token)
{
    if (token.size() < 32)
        return false;
    // isLetterOrNumber() also accepts letters and digits outside ASCII; the second test keeps
    // those out.
    for (const QChar c : token)
        if (!c.isLetterOrNumber() || c.unicode() > 127)
            return false;
    return true;
}

} // namespace

RemoteSettings readRemoteSettings()
{
    RemoteSettings s;
    s.enabled = isTrue(read(QStringLiteral("Enabled"), QStringLiteral("False")));
    bool ok = false;
    const uint port = read(QStringLiteral("Port"), QString::number(defaultPort)).trimmed().toUInt(&ok);
    // The range is tested on the uint, because the cast alone would turn 65537 into port 1.
    s.port = ok && port >= 1 && port <= 65535 ? quint16(port) : defaultPort;
    s.network = isTrue(read(QStringLiteral("Network"), QStringLiteral("False")));
    return s;
}

void writeRemoteEnabled(bool enabled) { write(QStringLiteral("Enabled"), trueFalse(enabled)); }
void writeRemotePort(quint16 port) { write(QStringLiteral("Port"), QString::number(port)); }
void writeRemoteNetwork(bool network) { write(QStringLiteral("Network"), trueFalse(network)); }

QString pairingToken()
{
    const QString stored = read(QStringLiteral("Token"), QString());
    return strongEnough(stored) ? stored : renewPairingToken();
}

QString renewPairingToken()
{
    const QString token = newPairingToken();
    write(QStringLiteral("Token"), token);
    return token;
}

} // namespace remote
