#pragma once

#include <QJsonObject>

namespace prompt {

// The prompt as those who steer it from elsewhere see it: shown, scrolling, speed, mirrored,
// toolbarHidden, position (0 to 1 of the scroll range), paragraph (0-based, the one at the
// reading height), paragraphs, the reading time: elapsed and left (seconds) and wpm, and the
// running order: marker (the index of the story at the reading height, or null) and markers
// (each story's name, paragraph, read time in seconds at this speed and target in seconds). One
// object, built afresh from the prompt each time; new fields
// go here.
QJsonObject promptSnapshot();
// Whether the prompt scrolls now: the one field those who steer it ask for at every message.
bool promptScrolling();

} // namespace prompt
