/*
 * Estimates how tall a document is when wrapped to a given width, without laying it out. It walks
 * the blocks, guesses each one's line count from its character count and an average character
 * width, and adds up line heights and block margins.
 */
#include "platform/LayoutEstimate.h"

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

double estimatedLayoutHeight(const QTextDocument& document, double width)
{
    const QFont base = document.defaultFont();
    // The margin comes off both sides; the floor of 1 keeps the division below valid for a very
    // narrow width.
    const double available = std::max(1.0, width - 2 * document.documentMargin());
    // A script uses a handful of formats: each is measured once.
    QHash<int, Measure> measures;
    const auto measureOf = [&](const QTextFormat& format, int index) {
        auto it = measures.constFind(index);
        if (it != measures.constEnd())
            return *it;
        // Properties the format leaves unset come from the document's default font.
        const QFontMetricsF metrics(format.toCharFormat().font().resolve(base));
        const Measure m{metrics.averageCharWidth(), metrics.lineSpacing()};
        measures.insert(index, m);
        return m;
    };

    double height = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // The block's largest font sets its line height and, roughly, the width of its characters.
        Measure largest = measureOf(block.charFormat(), block.charFormatIndex());
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const Measure m = measureOf(fragment.charFormat(), fragment.charFormatIndex());
            largest.charWidth = std::max(largest.charWidth, m.charWidth);
            largest.lineHeight = std::max(largest.lineHeight, m.lineHeight);
        }
        // length() counts the block separator, hence the 1 taken off. 100 characters of width 7 in
        // 300 give 700 / 300, rounded up to 3 lines; an empty block still counts as one.
        const double textWidth = double(block.length() - 1) * largest.charWidth;
        const double lines = std::max(1.0, std::ceil(textWidth / available));
        const QTextBlockFormat format = block.blockFormat();
        height += lines * largest.lineHeight + format.topMargin() + format.bottomMargin();
    }
    return height;
}

} // namespace platform
