#pragma once

namespace Module1 {

// Adds the end-marker block to the prompt's script unless its RTF already holds "__END__".
void AppendEndMarker();

// Empties the prompt's script as one step that Ctrl+Z takes back, after keeping its unsaved
// changes for recovery. What is typed next takes the control's own font.
void EmptyScriptUndoably();
// Ctrl+Z right after Ctrl+N, wherever the focus is: the emptied script comes back with its file
// name, and the view returns to where it stood. False, with nothing done, once anything else has
// changed the script since.
bool TakeBackEmptying();

// Asks for a name (proposed from the file last loaded) and writes the prompt's script there as
// RTF; a failure is reported to the operator.
void SaveScript();

} // namespace Module1
