#pragma once

#include <functional>

class QTextDocument;

namespace platform {

// The layout a script document is laid out with: Qt's own, except that a finished layout is kept
// when the document is asked to lay itself out again with nothing changed that the layout depends
// on (page width, default font, text option, margin). Giving a laid-out document to the control
// asks exactly that, and would otherwise lay a long script out a second time on the
// user-interface thread. Call on the document's own thread, before anything lays it out.
void useScriptLayout(QTextDocument& document);

// Lays the whole document out at its page width, a slice at a time: between slices
// `keepGoing(fraction done)` is asked whether to go on. Returns false when it said no; the layout
// is then unfinished. A document with the script layout remembers a finished layout as kept.
bool layOutCompletely(QTextDocument& document, const std::function<bool(double)>& keepGoing);

// Whether the document's layout is finished at page width `width` with nothing changed since that
// it depends on.
bool isLaidOutCompletelyAt(const QTextDocument& document, double width);

// A document laid out on one thread and shown on another must not keep the font engines the
// first thread looked up: they go with that thread. Forgets them; the lines stay as laid out.
void forgetThreadFonts(QTextDocument& document);

} // namespace platform
