/*
 * Finds directions by counting bracket depth and blanks them without moving any other character.
 * The spans come out sorted and never overlap, which the binary search in inCue needs.
 * withoutCueText scans each paragraph apart, so an unclosed bracket cannot reach into the next.
 */
#include "script/CueText.h"

#include <algorithm>

namespace script {

std::vector<TextSpan> cueSpans(QStringView paragraph)
{
    std::vector<TextSpan> spans;
    qsizetype open = -1;
    int depth = 0;
    for (qsizetype i = 0; i < paragraph.size(); ++i) {
        const QChar c = paragraph[i];
        if (c == QLatin1Char('[')) {
            if (depth++ == 0)
                open = i;
        } else if (c == QLatin1Char(']') && depth > 0 && --depth == 0) {
            // Both brackets count: "a [b [c]] d" gives start 2, length 7.
            spans.push_back({open, i + 1 - open});
        }
    }
    return spans;
}

bool inCue(const std::vector<TextSpan>& spans, qsizetype position)
{
    // Only the span before the first one starting past the position can hold it.
    const auto after =
        std::upper_bound(spans.begin(), spans.end(), position, [](qsizetype p, const TextSpan& s) { return p < s.start; });
    return after != spans.begin() && position < std::prev(after)->start + std::prev(after)->length;
}

QString withoutCueText(const QString& plainText)
{
    QString out = plainText;
    qsizetype start = 0;
    while (start <= out.size()) {
        qsizetype end = start;
        while (end < out.size() && out[end] != QLatin1Char('\n') && out[end] != QChar::ParagraphSeparator)
            ++end;
        for (const TextSpan& span : cueSpans(QStringView(plainText).mid(start, end - start)))
            std::fill(out.begin() + start + span.start, out.begin() + start + span.start + span.length, QLatin1Char(' '));
        start = end + 1;
    }
    return out;
}

} // namespace script
