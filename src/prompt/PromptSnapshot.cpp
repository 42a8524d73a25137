#include "prompt/PromptSnapshot.h"

#include "prompt/PromptState.h"

namespace prompt {

QJsonObject promptSnapshot() { return promptState().toJson(); }

} // namespace prompt
