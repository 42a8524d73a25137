/*
 * Encodes text with libqrencode and paints the resulting square of modules into an image.
 */
#include "remote/QrCode.h"

#include <qrencode.h>

#include <memory>

namespace remote {

QImage qrCode(const QString& text, int scale)
{
    const QByteArray utf8 = text.toUtf8();
    // Version 0 lets the library pick the smallest symbol that fits; a null result means failure.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(QRcode_encodeString8bit(utf8.constData(), 0, QR_ECLEVEL_M),
                                                               &QRcode_free);
    if (!code || scale < 1)
        return {};
    constexpr int quietZone = 4;
    // A symbol 21 modules wide at scale 4 gives (21 + 8) * 4 = 116 pixels a side.
    const int modules = code->width + 2 * quietZone;
    QImage image(modules * scale, modules * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Only the lowest bit of each module's byte says whether it is black.
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1)
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx)
                        image.setPixel((x + quietZone) * scale + dx, (y + quietZone) * scale + dy, qRgb(0, 0, 0));
    return image;
}

} // namespace remote
