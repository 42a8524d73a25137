#include "app/PromptWatchers.h"

#include "app/MidiControl.h"
#include "app/OscControl.h"
#include "app/RemoteControl.h"
#include "format/frmFont.h"
#include "operator/frmOperator.h"
#include "prompt/PromptMarkers.h"
#include "prompt/PromptTiming.h"
#include "prompt/VoiceFollowing.h"

void handThePromptToItsWatchers(prompt::PromptView& prompt)
{
    // The timing before the markers, whose stories are timed: each follows a new script control
    // in this order.
    prompt::PromptTiming::instance().watch(prompt);
    prompt::PromptMarkers::instance().watch(prompt);
    // The follower watches the program's input for the whole run from here on, before any key
    // can be delivered: a filter put in place while a key is delivered would see that key twice.
    VoiceFollowing::instance().watch(prompt);
    frmOperator::instance().watch(prompt);
    frmFont::instance().setPrompt(prompt);
    // Those who steer the prompt from elsewhere read its state from it.
    RemoteControl::instance().watch(prompt);
    OscControl::instance().watch(prompt);
    MidiControl::instance().watch(prompt);
}
