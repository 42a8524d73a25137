#pragma once

namespace Module1 {

// Adds the end-marker block to the prompt's script unless its RTF already holds "__END__".
void AppendEndMarker();

// Asks for a name (proposed from the file last loaded) and writes the prompt's script there as
// RTF; a failure is reported to the operator.
void SaveScript();

} // namespace Module1
