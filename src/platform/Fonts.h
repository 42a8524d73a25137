#pragma once

#include <QStringList>

namespace platform {

// The font families installed for the screen, each once by the name a font is asked for by
// ("C059", never "C059 [urw]"), sorted without regard to case as a sorted list shows them.
QStringList screenFontNames();

} // namespace platform
