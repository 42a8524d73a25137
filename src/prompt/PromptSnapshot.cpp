/*
 * Serves the prompt's typed state as JSON and its running flag, without loading a window that is
 * unloaded.
 */
#include "prompt/PromptSnapshot.h"

#include "prompt/PromptState.h"
#include "prompt/PromptView.h"
#include "prompt/ScrollEngine.h"

namespace prompt {

QJsonObject promptSnapshot(PromptView* prompt) { return promptState(prompt).toJson(); }

bool promptScrolling(PromptView* prompt) { return prompt && prompt->isLoaded() && prompt->engine().running(); }

} // namespace prompt
