#include "document/LayoutEstimate.h"

#include <QFontMetricsF>
#include <QHash>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

struct Measure {
    double charWidth = 0;
    double lineHeight = 0;
};

} // namespace

namespace {

MergedLayoutHeight estimate(const QTextDocument& document, double width, const FormatMerge* merge)
{
    const QFont base = document.defaultFont();
    const double available = std::max(1.0, width - 2 * document.documentMargin());
    // A script uses a handful of formats: each is measured once, and once more as the merge
    // would change it.
    QHash<int, Measure> measures;
    QHash<int, Measure> mergedMeasures;
    const auto measureOf = [&](int index, bool merged, const auto& formatOf) {
        QHash<int, Measure>& cache = merged ? mergedMeasures : measures;
        auto it = cache.constFind(index);
        if (it != cache.constEnd())
            return *it;
        QTextCharFormat charFormat = formatOf();
        if (merged)
            charFormat.merge(merge->format);
        const QFontMetricsF metrics(charFormat.font().resolve(base));
        const Measure m{metrics.averageCharWidth(), metrics.lineSpacing()};
        cache.insert(index, m);
        return m;
    };
    // A fragment the merge reaches only in part counts as merged throughout: the estimate errs
    // on the tall side. Without a merge no position is looked up: each lookup walks the
    // document's fragment tree, and a long script has hundreds of thousands of fragments.
    const auto merges = [merge](const auto& part) {
        if (!merge)
            return false;
        const int from = part.position();
        return from < merge->to && from + std::max(part.length(), 1) > merge->from;
    };

    MergedLayoutHeight height;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const bool changed = merges(block);
        // The block's largest font sets its line height and, roughly, the width of its characters.
        Measure largest = measureOf(block.charFormatIndex(), changed, [&block] { return block.charFormat(); });
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const Measure m =
                measureOf(fragment.charFormatIndex(), merges(fragment), [&fragment] { return fragment.charFormat(); });
            largest.charWidth = std::max(largest.charWidth, m.charWidth);
            largest.lineHeight = std::max(largest.lineHeight, m.lineHeight);
        }
        const double textWidth = double(block.length() - 1) * largest.charWidth;
        const double lines = std::max(1.0, std::ceil(textWidth / available));
        const QTextBlockFormat format = block.blockFormat();
        const double blockHeight = lines * largest.lineHeight + format.topMargin() + format.bottomMargin();
        height.whole += blockHeight;
        if (changed)
            height.changed += blockHeight;
    }
    return height;
}

} // namespace

double estimatedLayoutHeight(const QTextDocument& document, double width) { return estimate(document, width, nullptr).whole; }

MergedLayoutHeight estimatedLayoutHeight(const QTextDocument& document, double width, const FormatMerge& merge)
{
    return estimate(document, width, &merge);
}

} // namespace platform
