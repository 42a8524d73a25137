// Guards that keep every layout the script control starts one that can finish (see
// MaxScriptLayoutHeight and MaxInsertLayoutHeight): a paste or drop too tall to lay out as it goes
// in, or that would make the script too tall, is refused before anything changes, so is a change of
// font or size that would, and a width too narrow for the script keeps the last width that fits.
#include "document/LayoutEstimate.h"
#include "document/ScriptLayout.h"
#include "platform/RichTextBox.h"
#include "platform/Shell.h"

#include <QFontMetricsF>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace platform {

namespace {

// No line of a script is taller than this, so a document of fewer characters than the limit
// allows at this height each fits at any width, without estimating.
constexpr double TallestLine = 400;

bool shortEnoughForAnyWidth(const QTextDocument& document, double limit, double tallestLine = TallestLine)
{
    return double(document.characterCount()) * std::max(tallestLine, TallestLine) <= limit;
}

} // namespace

int RichTextBox::wrapWidth() const
{
    // Hidden, the control wraps at the width it will be shown at, whatever it wrapped at before.
    if (!isVisible())
        return hiddenWrapWidth();
    if (lineWrapMode() == QTextEdit::FixedPixelWidth)
        return lineWrapColumnOrWidth();
    return viewport()->width();
}

bool RichTextBox::pasteFitsTheLayout(QTextDocument& pasted) const
{
    pasted.setDefaultFont(font());
    if (shortEnoughForAnyWidth(pasted, MaxInsertLayoutHeight) && shortEnoughForAnyWidth(*document(), MaxScriptLayoutHeight))
        return true;
    const double width = wrapWidth();
    const double added = estimatedLayoutHeight(pasted, width);
    return added <= MaxInsertLayoutHeight && estimatedLayoutHeight(*document(), width) + added <= MaxScriptLayoutHeight;
}

bool RichTextBox::formatFitsTheLayout(const QTextCharFormat& format) const
{
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return true;
    // The largest sizes make lines taller than a script otherwise has.
    const double newLine = QFontMetricsF(format.font().resolve(document()->defaultFont())).lineSpacing();
    if (shortEnoughForAnyWidth(*document(), MaxInsertLayoutHeight, newLine))
        return true;
    // The paragraphs the change reaches are laid out again as it is made, as a paste's are.
    const FormatMerge merge{cursor.selectionStart(), cursor.selectionEnd(), format};
    const MergedLayoutHeight height = estimatedLayoutHeight(*document(), wrapWidth(), merge);
    return height.changed <= MaxInsertLayoutHeight && height.whole <= MaxScriptLayoutHeight;
}

void RichTextBox::refuseTooTallLayout()
{
    messageBox(QStringLiteral("The script is too long for the prompt to show."), MessageIcon::Stop, QStringLiteral("Error"));
}

void RichTextBox::keepWrapWidthWithinLayout(int oldWidth, int newWidth)
{
    if (!isVisible() || shortEnoughForAnyWidth(*document(), MaxScriptLayoutHeight))
        return;
    // A script laid out in full at the new width fits there: its layout finished. Its first
    // showing finds it so, and would otherwise estimate a long script through.
    const bool fits =
        isLaidOutCompletelyAt(*document(), newWidth) || estimatedLayoutHeight(*document(), newWidth) <= MaxScriptLayoutHeight;
    if (lineWrapMode() == QTextEdit::WidgetWidth) {
        if (fits)
            return;
        // Narrower than the script can be laid out at: the lines keep the width they have, and
        // what passes the right edge waits for a wider window.
        setLineWrapColumnOrWidth(std::max(oldWidth, 1));
        setLineWrapMode(QTextEdit::FixedPixelWidth);
    } else if (fits) {
        setLineWrapMode(QTextEdit::WidgetWidth);
    }
}

} // namespace platform
