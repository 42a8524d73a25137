#pragma once

#include <QJsonObject>

namespace prompt {

// The prompt's state (see PromptState) as the remote and the show-control inputs send it: the
// edge where the typed state becomes JSON.
QJsonObject promptSnapshot();

} // namespace prompt
