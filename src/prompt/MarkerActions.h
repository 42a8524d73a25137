#pragma once

#include "prompt/Actions.h"

// The actions on the script's markers: going to one without stopping a run, setting and removing
// one at the paragraph at the reading height. Rows of the action table (Actions.cpp).
namespace prompt {

ActionResult nextMarker(const ActionParameters& parameters);
ActionResult previousMarker(const ActionParameters& parameters);
// To the marker of the parameters' index (0 for the first) or name.
ActionResult goToMarker(const ActionParameters& parameters);
// The parameters' name, or the paragraph's first words.
ActionResult setMarker(const ActionParameters& parameters);
ActionResult removeMarker(const ActionParameters& parameters);

// Puts the marker's paragraph at the reading height; a run goes on from there at its speed.
void jumpToMarker(int index);

} // namespace prompt
