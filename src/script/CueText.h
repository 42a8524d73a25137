#pragma once

#include <QString>
#include <QStringView>
#include <vector>

// Directions in a script: text in square brackets ("[PAUSE]", "[ROLL VT]") is there for the
// talent to see, not to say. It shows as written; it is not read aloud, so the voice follower does
// not wait for it and the words per minute do not count it.
namespace script {

struct TextSpan {
    qsizetype start = 0;
    qsizetype length = 0;
};

// The directions of one paragraph's text, brackets included, in order. A direction ends at the
// bracket that closes the first "[" (brackets inside it nest); a "[" that nothing closes before
// the paragraph ends is text, so a stray bracket never hides the rest of the script.
std::vector<TextSpan> cueSpans(QStringView paragraph);

// Whether the character at `position` of the paragraph is part of one of its directions.
bool inCue(const std::vector<TextSpan>& spans, qsizetype position);

// The plain text of a script (paragraphs separated by '\n' or U+2029) with every direction
// replaced by spaces: the same length, so every other character keeps its place.
QString withoutCueText(const QString& plainText);

} // namespace script
