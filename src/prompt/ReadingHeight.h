#pragma once

namespace platform {
class RichTextBox;
}

namespace prompt {

// The height, below the script's top edge, level with the middle of the reader cue.
double readingHeight();

// The paragraph (0-based) that stands level with the middle of the reader cue.
int paragraphAtReadingHeight(platform::RichTextBox& script);

} // namespace prompt
