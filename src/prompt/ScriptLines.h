#pragma once

#include "prompt/Timing.h"

#include <vector>

class QTextDocument;

namespace prompt {

// The lines of a laid-out document, top to bottom, in document pixels, with the words that begin
// on each. The document's layout must be complete (the script control keeps it so). With
// `cueBrackets`, words of directions in square brackets are not counted: they are not read.
std::vector<LaidOutLine> laidOutLines(const QTextDocument& document, bool cueBrackets = false);

} // namespace prompt
