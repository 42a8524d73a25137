#pragma once

#include "osc/OscPacket.h"
#include "prompt/Actions.h"

#include <QJsonObject>
#include <optional>
#include <vector>

// OSC addresses as actions: "/lectavo/<action>" with the action's own parameter as its argument
// ("/lectavo/speed 20", "/lectavo/mirror T", "/lectavo/forward"), "/lectavo/speed/delta 5" for
// a step. Nothing for an address that names no action, or arguments of the wrong number or type;
// ranges are the action's to check.
std::optional<prompt::ActionRequest> oscActionRequest(const osc::Message& message);

// The prompt's state as OSC messages, "/lectavo/state/<field>": flags and counts as integers
// (0 or 1 for flags), positions and times as floats, nil where there is none (no time left at
// speed 0), and "/lectavo/state/story" with the name of the story at the reading height ("" for
// none). Only the fields of `state` that differ from `before` (all when `before` is empty).
std::vector<osc::Message> oscStateMessages(const QJsonObject& state, const QJsonObject& before = {});
