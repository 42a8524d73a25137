#pragma once

#include <QString>
#include <QtGlobal>

namespace remote {

// The remote's settings: application "Lecta2.0", section "Remote", as text.
struct RemoteSettings {
    bool enabled = false;
    quint16 port = 7420;
    bool network = false; // false: this computer only (the loopback address)
};

inline constexpr quint16 defaultPort = 7420;

RemoteSettings readRemoteSettings();
void writeRemoteEnabled(bool enabled);
void writeRemotePort(quint16 port);
void writeRemoteNetwork(bool network);

// The pairing token, made when first needed; renewPairingToken replaces it.
QString pairingToken();
QString renewPairingToken();

} // namespace remote
