#pragma once

#include <QFont>
#include <QStringList>

namespace platform {

// The font families installed for the screen, each once by the name a font is asked for by
// ("C059", never "C059 [urw]"), sorted without regard to case as a sorted list shows them.
QStringList screenFontNames();

// An 8.25-point sans-serif face of the named family, as the dialogs' captions and links were laid
// out in; a machine without the family shows another sans-serif face of that size.
QFont dialogFont(const QString& family);

} // namespace platform
