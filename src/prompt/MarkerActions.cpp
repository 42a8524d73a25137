/*
 * Moves the prompt between the script's markers and edits the marker at the reading height. Every
 * action starts from what PromptMarkers reports, the marker list or the paragraph at the reading
 * height, and answers with done or with a refusal that gives the reason. The moves end in
 * jumpToMarker, which turns a marker's paragraph into a scroll position. Setting and removing
 * change the document instead, and PromptMarkers learns of it from the document's own signal.
 */
#include "prompt/MarkerActions.h"

#include "prompt/PromptMarkers.h"
#include "prompt/frmPrompt.h"
#include "script/Markers.h"

#include <QTextBlock>
#include <QTextDocument>

namespace prompt {

namespace {

PromptMarkers& theMarkers() { return PromptMarkers::instance(); }

const ActionResult noMarkers = ActionResult::refused(QStringLiteral("the script has no markers"));

} // namespace

void jumpToMarker(int index)
{
    const std::vector<script::Marker>& markers = theMarkers().markers();
    // An index outside the list is dropped without a word; goToMarker checks it beforehand so that
    // it can refuse with a reason.
    if (index < 0 || std::size_t(index) >= markers.size())
        return;
    frmPrompt::instance().jumpTo(theMarkers().readingPosition(markers[std::size_t(index)].paragraph));
}

ActionResult nextMarker(const ActionParameters&)
{
    const std::vector<script::Marker>& markers = theMarkers().markers();
    if (markers.empty())
        return noMarkers;
    const int here = theMarkers().paragraphAtReadingHeight();
    for (std::size_t i = 0; i < markers.size(); ++i) {
        // Strictly after, or a marker already at the reading height would be chosen again. With
        // markers at paragraphs 0, 5 and 9 and paragraph 5 being read, this goes to 9. The first
        // match is the nearest because the list runs in document order.
        if (markers[i].paragraph > here) {
            jumpToMarker(int(i));
            return ActionResult::done();
        }
    }
    return ActionResult::refused(QStringLiteral("no marker follows the reading height"));
}

ActionResult previousMarker(const ActionParameters&)
{
    const std::vector<script::Marker>& markers = theMarkers().markers();
    if (markers.empty())
        return noMarkers;
    const int here = theMarkers().paragraphAtReadingHeight();
    for (std::size_t i = markers.size(); i-- > 0;) {
        // From paragraph 7, with markers at 0, 5 and 9, this goes to 5, the start of the story
        // being read; from 5 itself it goes to 0.
        if (markers[i].paragraph < here) {
            jumpToMarker(int(i));
            return ActionResult::done();
        }
    }
    return ActionResult::refused(QStringLiteral("no marker comes before the reading height"));
}

ActionResult goToMarker(const ActionParameters& parameters)
{
    const std::vector<script::Marker>& markers = theMarkers().markers();
    if (markers.empty())
        return noMarkers;
    std::optional<int> index = parameters.index;
    // A name overrides an index given with it, and an unknown name clears the index rather than
    // falling back on it.
    if (parameters.name)
        index = script::findMarkerByName(markers, *parameters.name);
    if (!index)
        return ActionResult::refused(QStringLiteral("no marker has that name"));
    if (*index < 0 || std::size_t(*index) >= markers.size())
        return ActionResult::refused(QStringLiteral("the script has %1 markers").arg(markers.size()));
    jumpToMarker(*index);
    return ActionResult::done();
}

ActionResult setMarker(const ActionParameters& parameters)
{
    QTextDocument& document = *frmPrompt::instance().RichTextBox1().document();
    const int paragraph = theMarkers().paragraphAtReadingHeight();
    const QTextBlock block = document.findBlockByNumber(paragraph);
    const std::vector<script::Marker>& markers = theMarkers().markers();
    const std::optional<int> story = script::storyAt(markers, paragraph);
    // storyAt can answer with a marker further up, whose story this paragraph belongs to, so the
    // paragraphs must be equal too.
    const bool marked = story && markers[std::size_t(*story)].paragraph == paragraph;
    // Without a name, a marker already there stays as it is: a second press must not rename it.
    if (marked && !parameters.name)
        return ActionResult::refused(QStringLiteral("a marker is there already"));
    const QString name = parameters.name ? *parameters.name : script::defaultMarkerName(block, markers);
    if (!script::setMarker(document, paragraph, name))
        return ActionResult::refused(QStringLiteral("there is no paragraph at the reading height"));
    return ActionResult::done();
}

ActionResult removeMarker(const ActionParameters&)
{
    QTextDocument& document = *frmPrompt::instance().RichTextBox1().document();
    if (!script::removeMarker(document, theMarkers().paragraphAtReadingHeight()))
        return ActionResult::refused(QStringLiteral("no marker is at the reading height"));
    return ActionResult::done();
}

} // namespace prompt
