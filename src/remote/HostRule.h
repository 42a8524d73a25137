#pragma once

#include <QByteArray>
#include <QString>

namespace remote {

// The host part of a Host header, without the port; "" when there is none.
QString hostOfHeader(const QByteArray& header);
// Only addresses and this computer's own names: a page on some other name that happens to lead
// here (DNS rebinding) is not the remote's page.
bool hostAllowed(const QString& host);
// Whether a page from `origin` may open a WebSocket to the host and port the Host header names:
// browsers always say where a page came from, and only the remote's own page may connect.
// Programs that send no Origin may, like everyone else, with the token.
bool originAllowed(const QByteArray& origin, const QByteArray& hostHeader);

} // namespace remote
