#pragma once

#include <QIcon>
#include <QPixmap>

// The program's own artwork, drawn rather than shipped: the window icon and the product banner.
namespace artwork {

QIcon icon();        // 32 x 32, the same on every window
QPixmap banner();    // 550 x 218, product name and version

} // namespace artwork
