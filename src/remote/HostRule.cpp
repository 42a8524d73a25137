/*
 * Decides whether a request is addressed to this machine: hostOfHeader strips the port from the
 * Host header, hostAllowed judges the name that remains, and originAllowed compares a page's
 * origin with the whole header.
 */
#include "remote/HostRule.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QUrl>

namespace remote {

QString hostOfHeader(const QByteArray& header)
{
    QString host = QString::fromLatin1(header).trimmed();
    if (host.startsWith(QLatin1Char('['))) {
        // An IPv6 host such as "[::1]:8080" gives "::1"; without the closing bracket the result is
        // empty, which hostAllowed refuses.
        const qsizetype close = host.indexOf(QLatin1Char(']'));
        return close > 0 ? host.mid(1, close - 1) : QString();
    }
    const qsizetype colon = host.lastIndexOf(QLatin1Char(':'));
    return colon >= 0 ? host.left(colon) : host;
}

bool hostAllowed(const QString& host)
{
    if (host.isEmpty())
        return false;
    // This only parses the text as an address literal, so no name lookup takes place.
    if (!QHostAddress(host).isNull())
        return true;
    const QString local = QHostInfo::localHostName();
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
           (!local.isEmpty() && (host.compare(local, Qt::CaseInsensitive) == 0 ||
                                 host.compare(local + QLatin1String(".local"), Qt::CaseInsensitive) == 0));
}

bool originAllowed(const QByteArray& origin, const QByteArray& hostHeader)
{
    if (origin.isEmpty())
        return true;
    const QString host = hostOfHeader(hostHeader);
    const QUrl from(QString::fromLatin1(origin), QUrl::StrictMode);
    const QUrl self(QStringLiteral("http://") + QString::fromLatin1(hostHeader).trimmed(), QUrl::StrictMode);
    return !host.isEmpty() && from.isValid() && self.isValid() && from.scheme() == QLatin1String("http") &&
           from.host().compare(host, Qt::CaseInsensitive) == 0 && from.port(80) == self.port(80);
}

} // namespace remote
