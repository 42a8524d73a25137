#pragma once

#include <QByteArray>

namespace rtfbench {

// An RTF script of about the given size, shaped like the scripts the program prompts: a font and
// colour table, then paragraphs of prose at a large size with a bold, underlined or coloured word
// now and then, some accented letters as \'hh, some other scripts as \uN, empty lines between.
QByteArray generateScript(qsizetype bytes);

} // namespace rtfbench
