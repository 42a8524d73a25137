#pragma once

#include <QImage>
#include <QString>

namespace remote {

// The text as a QR code, black modules on white with the quiet zone the standard asks for, each
// module `scale` pixels wide. A null image when the text does not fit in a QR code.
QImage qrCode(const QString& text, int scale);

} // namespace remote
