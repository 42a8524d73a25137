#pragma once

#include <QString>

namespace remote {

// A new pairing secret: 128 bits from the system's secure random source, as 32 hex digits.
QString newPairingToken();
// Compares a presented token with the real one in time that does not depend on where they
// differ, so the secret cannot be guessed a character at a time by the clock.
bool tokensMatch(const QString& presented, const QString& expected);

} // namespace remote
