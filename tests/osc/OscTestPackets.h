#pragma once

// OSC packets written byte by byte, as another program's encoder would lay them out, so that the
// parser is not only checked against its own encoder.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QtEndian>
#include <cstring>

namespace osctest {

inline QByteArray padded(const QByteArray& text)
{
    QByteArray out = text;
    out += '\0';
    while (out.size() % 4)
        out += '\0';
    return out;
}

inline QByteArray int32(std::int32_t v)
{
    char b[4];
    qToBigEndian(v, b);
    return QByteArray(b, 4);
}

inline QByteArray float32(float f)
{
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    char b[4];
    qToBigEndian(bits, b);
    return QByteArray(b, 4);
}

inline QByteArray bundle(const QList<QByteArray>& elements)
{
    QByteArray out = padded("#bundle") + QByteArray(7, '\0') + QByteArray(1, '\1');
    for (const QByteArray& e : elements)
        out += int32(std::int32_t(e.size())) + e;
    return out;
}

} // namespace osctest
