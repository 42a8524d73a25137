#pragma once

#include <QJsonObject>

namespace prompt {

class PromptView;

// The state of `prompt` (see PromptState) as the remote and the show-control inputs send it: the
// edge where the typed state becomes JSON. None reads as a prompt that is not loaded.
QJsonObject promptSnapshot(PromptView* prompt);
// Whether `prompt` scrolls now: the one field those who steer it ask for at every message.
bool promptScrolling(PromptView* prompt);

} // namespace prompt
