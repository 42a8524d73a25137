#pragma once

#include <QHash>
#include <QHostAddress>
#include <QString>

namespace remote {

// Slows down guessing: after a few wrong tokens from one address, that address is turned away
// unheard for a while, twice as long after each further failure.
class AuthThrottle {
public:
    static constexpr int freeFailures = 5;
    static constexpr qint64 firstPauseMs = 1000;
    static constexpr qint64 longestPauseMs = 60000;

    // Whether a request from this address may try a token at time `nowMs`.
    bool mayTry(const QHostAddress& address, qint64 nowMs) const;
    void failed(const QHostAddress& address, qint64 nowMs);
    void succeeded(const QHostAddress& address);
    // Remembered addresses are few; those whose pause is long over are forgotten.
    void forgetOld(qint64 nowMs);

private:
    struct Record {
        int failures = 0;
        qint64 blockedUntilMs = 0;
        qint64 lastFailureMs = 0;
    };
    QHash<QString, Record> m_records;
};

} // namespace remote
