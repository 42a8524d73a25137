#pragma once

#include <QByteArray>

namespace rtfbench {

// An RTF script of about the given size, shaped like the scripts the program prompts: a font and
// colour table, then paragraphs of prose at a large size, accented letters as \'hh, and about one
// word in thirty bold, underlined, coloured or in another script (\'hh of another code page, \uN);
// an empty line after every five paragraphs.
QByteArray generateScript(qsizetype bytes);

} // namespace rtfbench
