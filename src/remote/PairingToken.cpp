#include "remote/PairingToken.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QRandomGenerator>

namespace remote {

QString newPairingToken()
{
    // QRandomGenerator::system() draws from the operating system's cryptographic source.
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex());
}

bool tokensMatch(const QString& presented, const QString& expected)
{
    if (expected.isEmpty())
        return false;
    // Hashing first gives both sides the same length, so neither the length of the guess nor the
    // first differing byte shows in the time taken.
    const QByteArray a = QCryptographicHash::hash(presented.toUtf8(), QCryptographicHash::Sha256);
    const QByteArray b = QCryptographicHash::hash(expected.toUtf8(), QCryptographicHash::Sha256);
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

} // namespace remote
