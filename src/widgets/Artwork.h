#pragma once

#include <QIcon>
#include <QPixmap>

// The program's own artwork: the window icon, rendered from the icon artwork in resources/icons,
// and the product banner, drawn.
namespace artwork {

QIcon icon();     // 32 x 32, the same on every window
QPixmap banner(); // 550 x 218, product name and version

} // namespace artwork
