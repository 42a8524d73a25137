#include "prompt/PromptSnapshot.h"

#include "prompt/PromptState.h"
#include "prompt/frmPrompt.h"

namespace prompt {

QJsonObject promptSnapshot() { return promptState().toJson(); }

bool promptScrolling()
{
    frmPrompt& p = frmPrompt::instance();
    return p.isLoaded() && p.engine().running();
}

} // namespace prompt
