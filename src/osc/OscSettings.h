#pragma once

#include <QHostAddress>
#include <QList>
#include <QtGlobal>

namespace osc {

inline constexpr quint16 defaultPort = 7421;

// OSC's settings: application "Lecta2.0", section "OSC", as text. OSC has no secret of its own, so
// it listens on the loopback address unless the operator allows the network, and then takes
// packets only from the sender addresses the operator named.
struct OscSettings {
    bool enabled = false;
    quint16 port = defaultPort;
    bool network = false;
    QList<QHostAddress> allowed; // "Allowed": comma-separated; unreadable entries are left out
};

OscSettings readOscSettings();
void writeOscEnabled(bool enabled);

// "192.168.1.20, 10.0.0.5" as addresses; anything that is no address is left out.
QList<QHostAddress> parseAllowed(const QString& text);

} // namespace osc
