#pragma once

#include <QJsonObject>

namespace prompt {

// The prompt's state (see PromptState) as the remote and the show-control inputs send it: the
// edge where the typed state becomes JSON.
QJsonObject promptSnapshot();
// Whether the prompt scrolls now: the one field those who steer it ask for at every message.
bool promptScrolling();

} // namespace prompt
