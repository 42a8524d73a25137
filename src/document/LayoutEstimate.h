#pragma once

// How tall a document will lay out at a given width, estimated from its characters and fonts
// without laying it out: a twentieth of the time a layout takes. For text it comes out a quarter
// to a half above the real height (a font's average character is wider than most letters), and
// below it only where early line ends waste much of each line.

#include <QTextCharFormat>

class QTextDocument;

namespace platform {

double estimatedLayoutHeight(const QTextDocument& document, double width);

// A character format about to be merged into the characters from `from` to `to`.
struct FormatMerge {
    int from = 0;
    int to = 0;
    QTextCharFormat format;
};

// The same estimate for the document as it will be once the merge is made, without making it: the
// whole document, and the paragraphs the merge reaches, which are laid out again as it is made.
struct MergedLayoutHeight {
    double whole = 0;
    double changed = 0;
};
MergedLayoutHeight estimatedLayoutHeight(const QTextDocument& document, double width, const FormatMerge& merge);

// Qt measures a laid-out document in 26.6 fixed point: past 2^25 pixels (about 33.5 million) its
// layout of the rest never ends. Scripts estimated taller than the limit below are refused; with the
// estimate's usual excess that leaves room for a window somewhat narrower than the one estimated
// for. A script read aloud for a whole day lays out under three million pixels tall.
inline constexpr double MaxScriptLayoutHeight = 28'000'000;

// An edit's text (a paste, a drop) is laid out as it goes in, where Qt gives up far earlier: a paste
// laid out past about 8.4 million pixels (2^23) never finishes. What one edit brings in is held
// well below that, with room for the estimate falling short of the real height.
inline constexpr double MaxInsertLayoutHeight = 6'000'000;

} // namespace platform
