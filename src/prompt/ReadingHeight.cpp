/*
 * Finds the paragraph beside the reader cue by hit-testing the laid-out document at the cue's
 * height.
 */
#include "prompt/ReadingHeight.h"

#include "platform/RichTextBox.h"
#include "prompt/PromptLayout.h"
#include "state/AppState.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

using Module1::AppState;

namespace prompt {

double readingHeight()
{
    return double(AppState.ScreenHeight) / cueHeightSteps * AppState.CueHeight + cueMarkerSize.height() / 2.0;
}

int paragraphAtReadingHeight(platform::RichTextBox& script)
{
    QTextDocument* document = script.document();
    // Adding the scroll offset turns a view height into a document one: scrolled by 500, a reading
    // height of 300 tests y 800.
    const QPointF point(document->documentMargin() + 1, script.scrollPos().y() + readingHeight());
    int position = document->documentLayout()->hitTest(point, Qt::FuzzyHit);
    // A miss counts as the document's last position, hence its last paragraph.
    if (position < 0)
        position = std::max(0, document->characterCount() - 1);
    return std::max(0, document->findBlock(position).blockNumber());
}

} // namespace prompt
